#!/usr/bin/env python3
"""The files a faulted or killed run of the hierarchy walk leaves.

  check_versions.py RUN_DIR VERSIONS_DIR

RUN_DIR/DEMO.kvv (228-byte records) and RUN_DIR/DEMO.kvh (340-byte
records) must be whole records, each record byte for byte one of the
versions that record has in VERSIONS_DIR (*.kvv and *.kvh: the files at
every stop of the clean walk); no two live nodes may share a key, and no
live item's reference_count may be below the number of live viewable item
nodes naming it (a count too high is what a kill between the new tree and
the count update leaves). Prints what is wrong and exits 1 otherwise.
"""
import glob
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
from hierarchy_files import node_key  # noqa: E402


def whole(path, size):
    data = open(path, "rb").read()
    if len(data) % size:
        return None
    return [data[i:i + size] for i in range(0, len(data), size)]


def main(run, versions):
    problems = []
    files = {}
    for ext, size in (("kvv", 228), ("kvh", 340)):
        recs = whole(os.path.join(run, "DEMO." + ext), size)
        if recs is None:
            print("DEMO.%s is not whole records" % ext)
            return 1
        known = {}
        for v in glob.glob(os.path.join(versions, "*." + ext)):
            for n, rec in enumerate(whole(v, size) or []):
                known.setdefault(n, set()).add(rec)
        for n, rec in enumerate(recs):
            if rec not in known.get(n, ()):
                problems.append("record %d of DEMO.%s is none of its versions" % (n + 1, ext))
        files[ext] = recs
    named = {}
    seen = set()
    for rec in files["kvh"]:
        key, is_node = node_key(rec[:102])
        if key is None or not is_node:
            continue
        if key in seen:
            problems.append("two live nodes have the key %r" % key)
        seen.add(key)
        ref = struct.unpack("<i", rec[102:106])[0]
        if ref >= 1:
            named[ref] = named.get(ref, 0) + 1
    for n, rec in enumerate(files["kvv"], 1):
        count = struct.unpack("<i", rec[222:226])[0]
        if not rec[226] & 0x40 and count < named.get(n, 0):
            problems.append("item %d: reference_count %d below the %d live nodes naming it"
                            % (n, count, named.get(n, 0)))
    # One line: the sweep shows it beside the run.
    if problems:
        print(problems[0] + ("" if len(problems) == 1 else " (and %d more)" % (len(problems) - 1)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
