#!/usr/bin/env python3
"""The power-cut test over one run of a program that changes named files
of a folder: kvtool's repair or load of a pair with its copies, or a
whole-file write.

  power_cut_files.py BEFORE_DIR AFTER_DIR RECORD NAME... [--settle RECORD_NAME]

BEFORE_DIR holds the folder before the run, AFTER_DIR the folder the run
left (which must be the replayed record), RECORD the system calls the run
made (call_record.py). For every cut point and every set a cut there can
leave, the files NAME... must be as they were before the run or as the run
left them, all of them together (a missing file counts as a version); once
the run has ended, as the run left them. With --settle, each set is first
settled as the next program to open the application settles it
(os/file_set_change.hpp): a whole intent record has its steps taken, a
damaged one none, and the temporaries are removed. Prints its figures;
exits 1 on the first problems found.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from call_record import changes, cut_sets, disk_after, read_folder, read_record  # noqa: E402

HEADER = "vod-file-set 1"


def steps_of(text):
    """The steps of a whole record; None for one that is not whole."""
    try:
        lines = text.decode("ascii").split("\n")
    except UnicodeDecodeError:
        return None
    if len(lines) < 3 or lines[0] != HEADER or lines[-1] != "" or lines[-2] != "end":
        return None
    steps = []
    for line in lines[1:-2]:
        words = line.split(" ")
        if len(words) == 3 and words[0] == "rename":
            steps.append(("rename", words[1], words[2]))
        elif len(words) == 2 and words[0] == "remove":
            steps.append(("remove", words[1]))
        else:
            return None
    return steps


def settle(files, record):
    files = dict(files)
    text = files.pop(record, None)
    if text is not None:
        for step in steps_of(text) or []:
            if step[0] == "rename":
                if step[1] in files:
                    files[step[2]] = files.pop(step[1])
            else:
                files.pop(step[1], None)
    return {n: b for n, b in files.items() if not (n.startswith(".") and ".new-" in n)}


def describe(state, names):
    return ", ".join("%s %s" % (n, "missing" if b is None else "%d bytes" % len(b))
                     for n, b in zip(names, state))


def main(argv):
    settle_record = None
    if "--settle" in argv:
        at = argv.index("--settle")
        settle_record = argv[at + 1]
        argv = argv[:at] + argv[at + 2:]
    before_dir, after_dir, record = argv[:3]
    names = argv[3:]
    before = read_folder(before_dir)
    after = read_folder(after_dir)
    ops = read_record(record)

    def state(files):
        if settle_record is not None:
            files = settle(files, settle_record)
        return tuple(files.get(n) for n in names)

    old = state(before)
    new = state(after)
    bad = []
    if old == new:
        bad.append("the run changed none of " + " ".join(names))
    if state(disk_after(before, ops, range(len(ops))).files()) != new:
        bad.append("the replayed record does not give the files the run left")
    sets = 0
    points = 0
    checked = set()
    for p, cut, pending in cut_sets(ops):
        points += 1
        ended = p == len(ops)
        for kept in cut:
            sets += 1
            got = state(disk_after(before, ops, kept).files())
            checked.add(got)
            if got == new or (got == old and not ended):
                continue
            bad.append("cut after operation %d%s, %d of %d pending changes kept: %s"
                       % (p, " (the end of the run)" if ended else "", len(kept) - len(cut[0]),
                          len(pending), describe(got, names)))
    print("power cut: %d recorded system calls (%d changes, %d syncs), %d cut points, "
          "%d file sets built, %d different ones"
          % (len(ops), sum(1 for op in ops if changes(op)),
             sum(1 for op in ops if op[0] in ("sync", "syncdir")), points, sets, len(checked)))
    if bad:
        for line in bad[:20]:
            print("  " + line)
        if len(bad) > 20:
            print("  (and %d more)" % (len(bad) - 20))
        return 1
    print("  every set the files before or after the run, together; after it once it ended")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
