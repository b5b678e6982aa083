#!/usr/bin/env python3
"""The files a faulted or killed run of the hierarchy walk leaves.

  check_versions.py RUN_DIR VERSIONS_DIR

RUN_DIR/DEMO.kvv (228-byte records) and RUN_DIR/DEMO.kvh (340-byte
records) must be whole records, each record byte for byte one of the
versions that record has in VERSIONS_DIR (*.kvv and *.kvh: the files at
every stop of the clean walk), and no fewer records than any version
holds; no two live nodes may share a key, and no
live item's reference_count may be below the number of live viewable item
nodes naming it (a count too high is what a kill between the new tree and
the count update leaves). Prints what is wrong and exits 1 otherwise.

problems(files, known) is the same check on bytes in memory, for the
power-cut test (power_cut.py).
"""
import glob
import os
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
    if recs is None:
        return
    known.setdefault(ext + "#", set()).add(len(recs))
    for n, rec in enumerate(recs):
        known.setdefault(ext, {}).setdefault(n, set()).add(rec)


def problems(files, known):
    """What is wrong with files {ext: bytes}, given known[ext][n] (the
    versions of record n): a list of lines, empty when nothing is."""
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
            if rec not in known.get(ext, {}).get(n, ()):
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


def main(run, versions):
    known = {}
    for ext, size in SIZES:
        for v in glob.glob(os.path.join(versions, "*." + ext)):
            add_version(known, ext, size, open(v, "rb").read())
    files = {}
    for ext, _ in SIZES:
        files[ext] = open(os.path.join(run, "DEMO." + ext), "rb").read()
    found = problems(files, known)
    # One line: the sweep shows it beside the run.
    if found:
        print(found[0] + ("" if len(found) == 1 else " (and %d more)" % (len(found) - 1)))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
