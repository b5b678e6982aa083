#!/usr/bin/env python3
"""The power-cut test: every set of files a disk could hold after a power
cut at any point of one recorded walk.

  power_cut.py BEFORE_DIR AFTER_DIR RECORD

BEFORE_DIR holds the files before the walk, AFTER_DIR those the walk left,
RECORD the designer's record of its file changes (VOD_RECORD_FILES, see
src/os/faults.hpp). The record is replayed over the files before the walk.

A change reaches the disk at the sync that covers it: a write or a
truncation at the next sync of its file, a creation, a rename or a
removal at the next sync of the folder. A power cut after the P-th change
leaves every change the disk already holds, plus any prefix (in the order
they were made) of those made but not yet covered. For every P and every
such prefix the files are built and checked as the crash test checks
them (check_versions.problems): whole records, each record one of the
versions it has at the waits of the walk, no two live nodes on one key,
no count below the nodes naming its item. And at every wait for input
nothing may be left uncovered: what the screen confirmed is on the disk.
The replay of the whole record must give the files the walk left, byte
for byte. Prints its figures; exits 1 on the first problems found.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_versions import SIZES, add_version, problems  # noqa: E402

NEVER = float("inf")


def norm(path):
    while path.startswith("./"):
        path = path[2:]
    return path


def read_record(path):
    ops = []
    for line in open(path, encoding="utf-8"):
        f = line.rstrip("\n").split("\t")
        kind = f[0]
        if kind == "open":
            ops.append(("open", f[1], f[2] == "created", norm(f[3])))
        elif kind == "write":
            ops.append(("write", f[1], int(f[2]), bytes.fromhex(f[3])))
        elif kind == "truncate":
            ops.append(("truncate", f[1], int(f[2])))
        elif kind == "sync":
            ops.append(("sync", f[1]))
        elif kind == "rename":
            ops.append(("rename", norm(f[1]), norm(f[2])))
        elif kind == "unlink":
            ops.append(("unlink", norm(f[1])))
        elif kind == "syncdir":
            ops.append(("syncdir", norm(f[1])))
        elif kind == "wait":
            ops.append(("wait",))
        else:
            raise SystemExit("power_cut.py: cannot read the record line %r" % line)
    return ops


def changes(op):
    return op[0] in ("write", "truncate", "rename", "unlink") or (op[0] == "open" and op[2])


def covered_at(ops):
    """For each change, the index of the sync that puts it on the disk."""
    at = [NEVER] * len(ops)
    for i, op in enumerate(ops):
        if not changes(op):
            at[i] = i
            continue
        for j in range(i + 1, len(ops)):
            o = ops[j]
            if op[0] in ("write", "truncate") and o[0] == "sync" and o[1] == op[1]:
                at[i] = j
                break
            if op[0] in ("open", "rename", "unlink") and o[0] == "syncdir":
                at[i] = j
                break
    return at


class Disk:
    """Names to inodes, inodes to bytes; the files before the walk are bound
    to their inodes when the record first opens them."""

    def __init__(self, before):
        self.before = before
        self.names = {}
        self.data = {}
        self.bound = {}

    def apply(self, op):
        kind = op[0]
        if kind == "open":
            _, ino, created, path = op
            if created:
                self.names[path] = ino
                self.data.setdefault(ino, bytearray())
            elif ino not in self.data:
                self.data[ino] = bytearray(self.before.get(path, b""))
                self.names.setdefault(path, ino)
        elif kind == "write":
            _, ino, offset, b = op
            d = self.data.setdefault(ino, bytearray())
            if len(d) < offset:
                d.extend(b"\0" * (offset - len(d)))
            d[offset:offset + len(b)] = b
        elif kind == "truncate":
            _, ino, length = op
            d = self.data.setdefault(ino, bytearray())
            del d[length:]
            if len(d) < length:
                d.extend(b"\0" * (length - len(d)))
        elif kind == "rename":
            _, src, dst = op
            if src in self.names:
                self.names[dst] = self.names.pop(src)
        elif kind == "unlink":
            self.names.pop(op[1], None)

    def files(self):
        out = {}
        for ext, _ in SIZES:
            name = "DEMO." + ext
            ino = self.names.get(name)
            out[ext] = bytes(self.data[ino]) if ino is not None else self.before.get(name, b"")
        return out


def main(before_dir, after_dir, record):
    before = {n: open(os.path.join(before_dir, n), "rb").read()
              for n in os.listdir(before_dir) if os.path.isfile(os.path.join(before_dir, n))}
    ops = read_record(record)
    # The files before the walk (the inodes the record opens without having
    # made them) are bound first in a fresh disk, so that each prefix finds
    # them alike.
    made = {op[1] for op in ops if op[0] == "open" and op[2]}
    opens = [op for op in ops if op[0] == "open" and not op[2] and op[1] not in made]

    def disk_with(indices):
        disk = Disk(before)
        for op in opens:
            disk.apply(op)
        for i in indices:
            if ops[i][0] != "open" or ops[i][2]:
                disk.apply(ops[i])
        return disk

    # The versions: the files before the walk and at every wait.
    known = {}
    start = disk_with([]).files()
    for ext, size in SIZES:
        add_version(known, ext, size, start[ext])
    whole = Disk(before)
    for op in opens:
        whole.apply(op)
    waits = 0
    for op in ops:
        if op[0] != "open" or op[2]:
            whole.apply(op)
        if op[0] == "wait":
            waits += 1
            now = whole.files()
            for ext, size in SIZES:
                add_version(known, ext, size, now[ext])
    end = whole.files()
    for ext, size in SIZES:
        add_version(known, ext, size, end[ext])
    bad = []
    for ext, _ in SIZES:
        left = open(os.path.join(after_dir, "DEMO." + ext), "rb").read()
        if end[ext] != left:
            bad.append("the replayed record does not give the DEMO.%s the walk left" % ext)

    at = covered_at(ops)
    change_count = sum(1 for op in ops if changes(op))
    syncs = sum(1 for op in ops if op[0] in ("sync", "syncdir"))
    checked = {}
    sets = 0
    for p in range(len(ops) + 1):
        on_disk = [i for i in range(p) if at[i] < p]
        pending = [i for i in range(p) if at[i] >= p]
        if p > 0 and ops[p - 1][0] == "wait" and pending:
            bad.append("at wait %d, %d changes are not on the disk (first: %s of change %d)"
                       % (sum(1 for o in ops[:p] if o[0] == "wait"), len(pending),
                          ops[pending[0]][0], pending[0] + 1))
        for k in range(len(pending) + 1):
            sets += 1
            files = disk_with(sorted(on_disk + pending[:k])).files()
            key = (files["kvv"], files["kvh"])
            if key in checked:
                continue
            found = problems(files, known)
            checked[key] = found
            if found:
                bad.append("cut after operation %d, %d of %d pending changes kept: %s"
                           % (p, k, len(pending), found[0]))
    print("power cut: %d recorded operations (%d changes, %d syncs, %d waits), %d cut points, "
          "%d file sets built, %d different ones checked"
          % (len(ops), change_count, syncs, waits, len(ops) + 1, sets, len(checked)))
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
