#!/usr/bin/env python3
"""The power-cut test over a designer walk: every set of files a disk could
hold after a power cut at any point of one recorded run.

  power_cut.py BEFORE_DIR AFTER_DIR RECORD

BEFORE_DIR holds the files before the walk, AFTER_DIR those the walk left,
RECORD the system calls the run made on its files and its waits for input
(call_record.py). The record is replayed over the files before the walk.

For every cut point and every set a cut there can leave (call_record.py)
the files are built and checked as the crash test checks them
(check_versions.problems): whole records, each record one of the versions
it has at the waits of the walk, no two live nodes on one key, no count
below the nodes naming its item. And at every wait for input nothing
touching the application's files may be left uncovered: what the screen
confirmed is on the disk. The replay of the whole record must give the
files the walk left, byte for byte. Prints its figures; exits 1 on the
first problems found.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from call_record import changes, cut_sets, disk_after, read_folder, read_record, \
    relevant_changes  # noqa: E402
from check_versions import SIZES, add_version, problems  # noqa: E402

NAMES = ["DEMO." + ext for ext, _ in SIZES]


def by_extension(disk):
    files = disk.files()
    return {ext: files.get("DEMO." + ext, b"") for ext, _ in SIZES}


def main(before_dir, after_dir, record):
    before = read_folder(before_dir)
    ops = read_record(record)
    relevant = relevant_changes(ops, set(NAMES))

    # The versions: the files before the walk and at every wait.
    known = {}
    waits = 0
    for p in [i + 1 for i, op in enumerate(ops) if op[0] == "wait"] + [0, len(ops)]:
        now = by_extension(disk_after(before, ops, range(p)))
        for ext, size in SIZES:
            add_version(known, ext, size, now[ext])
    waits = sum(1 for op in ops if op[0] == "wait")
    end = by_extension(disk_after(before, ops, range(len(ops))))
    bad = []
    for ext, _ in SIZES:
        left = open(os.path.join(after_dir, "DEMO." + ext), "rb").read()
        if end[ext] != left:
            bad.append("the replayed record does not give the DEMO.%s the walk left" % ext)

    change_count = sum(1 for op in ops if changes(op))
    syncs = sum(1 for op in ops if op[0] in ("sync", "syncdir"))
    checked = {}
    sets = 0
    points = 0
    for p, cut, pending in cut_sets(ops):
        points += 1
        if p > 0 and ops[p - 1][0] == "wait":
            left_off = [i for i in pending if i in relevant]
            if left_off:
                bad.append("at wait %d, %d changes are not on the disk (first: %s of operation %d)"
                           % (sum(1 for o in ops[:p] if o[0] == "wait"), len(left_off),
                              ops[left_off[0]][0], left_off[0] + 1))
        for kept in cut:
            sets += 1
            files = by_extension(disk_after(before, ops, kept))
            key = (files["kvv"], files["kvh"])
            if key in checked:
                continue
            found = problems(files, known)
            checked[key] = found
            if found:
                bad.append("cut after operation %d, %d of %d pending changes kept: %s"
                           % (p, len(kept) - (len(cut[0])), len(pending), found[0]))
    print("power cut: %d recorded system calls and waits (%d changes, %d syncs, %d waits), "
          "%d cut points, %d file sets built, %d different ones checked"
          % (len(ops), change_count, syncs, waits, points, sets, len(checked)))
    if bad:
        for line in bad[:20]:
            print("  " + line)
        if len(bad) > 20:
            print("  (and %d more)" % (len(bad) - 20))
        return 1
    print("  every set whole records, each one of its versions; no two live nodes on one key; "
          "no count too low; nothing confirmed left off the disk at any wait")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3]))
