#!/usr/bin/env python3
"""The files a faulted or killed run of a walk leaves.

  check_versions.py RUN_DIR VERSIONS_DIR
  check_versions.py --runs items|hierarchy TOP < RESULTS

The first form checks one run of the hierarchy walk:
RUN_DIR/DEMO.kvv (228-byte records) and RUN_DIR/DEMO.kvh (340-byte
records) must be whole records, each record byte for byte one of the
versions that record has in VERSIONS_DIR (*.kvv and *.kvh: the files at
every stop of the clean walk), and no fewer records than any version
holds; no two live nodes may share a key, and no
live item's reference_count may be below the number of live viewable item
nodes naming it (a count too high is what a kill between the new tree and
the count update leaves). Prints what is wrong and exits 1 otherwise.

The second form is the sweep's: it reads the sweep's result lines
("N STATUS STRUCK SEEN VERDICT"), checks the folder TOP/run.N of every line
whose verdict is "check", and prints each line again with the verdict "ok"
or what is wrong; the folders that pass are removed. One process checks a
whole batch, so that a run costs the designer's run and little else. The
items walk's file must be whole records, each the version of TOP/before.kvv
or of TOP/after.kvv; the hierarchy walk's files are checked against
TOP/versions as above.

problems(files, known) is the hierarchy check on bytes in memory, for the
power-cut test (power_cut.py); add_version builds its `known`.
"""
import glob
import os
import shutil
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
from hierarchy_files import node_key  # noqa: E402


SIZES = (("kvv", 228), ("kvh", 340))


def records(data, size):
    if len(data) % size:
        return None
    return [data[i:i + size] for i in range(0, len(data), size)]


def whole(path, size):
    return records(open(path, "rb").read(), size)


def add_version(known, ext, size, data):
    """Adds the records of one version of DEMO.ext to known[ext], and its
    number of records to known[ext + "#"]."""
    recs = records(data, size)
    known.setdefault(ext, {})
    if recs is None:
        return
    known.setdefault(ext + "#", set()).add(len(recs))
    for n, rec in enumerate(recs):
        known[ext].setdefault(n, set()).add(rec)


def known_versions(versions):
    """Every version of every record, by file kind and record index."""
    known = {}
    for ext, size in SIZES:
        known.setdefault(ext, {})
        for v in glob.glob(os.path.join(versions, "*." + ext)):
            add_version(known, ext, size, open(v, "rb").read())
    return known


def problems(files, known):
    """What is wrong with the files {ext: bytes} of the hierarchy walk: a
    list of lines, empty when nothing is."""
    found = []
    recs = {}
    for ext, size in SIZES:
        r = records(files[ext], size)
        if r is None:
            return ["DEMO.%s is not whole records" % ext]
        # No version holds fewer records: a file cut short lost some.
        fewest = min(known.get(ext + "#", {0}))
        if len(r) < fewest:
            found.append("DEMO.%s holds %d records, fewer than any version (%d)"
                         % (ext, len(r), fewest))
        for n, rec in enumerate(r):
            if rec not in known[ext].get(n, ()):
                found.append("record %d of DEMO.%s is none of its versions" % (n + 1, ext))
        recs[ext] = r
    named = {}
    seen = set()
    for rec in recs["kvh"]:
        key, is_node = node_key(rec[:102])
        if key is None or not is_node:
            continue
        if key in seen:
            found.append("two live nodes have the key %r" % key)
        seen.add(key)
        ref = struct.unpack("<i", rec[102:106])[0]
        if ref >= 1:
            named[ref] = named.get(ref, 0) + 1
    for n, rec in enumerate(recs["kvv"], 1):
        count = struct.unpack("<i", rec[222:226])[0]
        if not rec[226] & 0x40 and count < named.get(n, 0):
            found.append("item %d: reference_count %d below the %d live nodes naming it"
                         % (n, count, named.get(n, 0)))
    return found


def hierarchy_problem(run, known):
    """What is wrong with the files of one hierarchy walk run, or None."""
    files = {}
    for ext, _ in SIZES:
        files[ext] = open(os.path.join(run, "DEMO." + ext), "rb").read()
    found = problems(files, known)
    # One line: the sweep shows it beside the run.
    if found:
        return found[0] + ("" if len(found) == 1 else " (and %d more)" % (len(found) - 1))
    return None


def items_problem(run, before, after):
    """What is wrong with the item file of one items walk run, or None."""
    recs = whole(os.path.join(run, "DEMO.kvv"), 228)
    if recs is None:
        return "DEMO.kvv is %d bytes: not whole records" % os.path.getsize(
            os.path.join(run, "DEMO.kvv"))
    if not len(before) <= len(recs) <= len(after):
        return "DEMO.kvv holds %d records, not %d to %d" % (len(recs), len(before), len(after))
    for n, rec in enumerate(recs):
        if (n < len(before) and rec == before[n]) or rec == after[n]:
            continue
        return "record %d of DEMO.kvv is neither its old nor its new version" % (n + 1)
    return None


def check_runs(walk, top):
    if walk == "hierarchy":
        known = known_versions(os.path.join(top, "versions"))
        problem = lambda run: hierarchy_problem(run, known)  # noqa: E731
    else:
        before = whole(os.path.join(top, "before.kvv"), 228)
        after = whole(os.path.join(top, "after.kvv"), 228)
        problem = lambda run: items_problem(run, before, after)  # noqa: E731
    for line in sys.stdin:
        fields = line.split()
        if len(fields) == 5 and fields[4] == "check":
            run = os.path.join(top, "run." + fields[0])
            try:
                why = problem(run)
            except OSError as e:
                why = "unreadable: %s" % e.strerror
            fields[4] = "ok" if why is None else why.replace(" ", "_")
            if why is None:
                shutil.rmtree(run, ignore_errors=True)
        print(" ".join(fields))
    return 0


def main(argv):
    if len(argv) == 4 and argv[1] == "--runs":
        return check_runs(argv[2], argv[3])
    why = hierarchy_problem(argv[1], known_versions(argv[2]))
    if why is not None:
        print(why)
    return 1 if why else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
