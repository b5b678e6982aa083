"""The record of the system calls a run made on its files, and the disks a
power cut could leave after it.

The record is what the preloaded library tests/call_record/call_record.cpp
appends (lines behind "call"), beside the "wait" lines the designer's own
record adds at every wait for input (VOD_RECORD_FILES, src/os/faults.hpp),
in one file, in the order they happened. Of the program's own record only
its waits are taken: what reached the disk is told by the system calls.

A change reaches the disk at the sync that covers it: a write or a
truncation at the next sync of its file, a creation, a rename or a removal
at the next sync of the folder. A power cut after the P-th operation
leaves every change the disk already holds, plus any prefix (in the order
they were made) of those made but not yet covered, or any prefix of the
folder entries made but not yet covered (creations, renames, removals)
without the data not yet covered: a file renamed into place before its
bytes were synced may be found empty.
"""

NEVER = float("inf")


def norm(path):
    while path.startswith("./"):
        path = path[2:]
    return path


def read_record(path):
    ops = []
    for line in open(path, encoding="utf-8"):
        f = line.rstrip("\n").split("\t")
        if f == ["wait"]:
            ops.append(("wait",))
            continue
        if f[0] != "call":
            continue  # the program's own word for what it did
        f = f[1:]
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
        else:
            raise SystemExit("cannot read the record line %r" % line)
    if not any(op[0] != "wait" for op in ops):
        raise SystemExit("%s: no system call recorded (is the recording library preloaded?)"
                         % path)
    return ops


def changes(op):
    return op[0] in ("write", "truncate", "rename", "unlink") or (op[0] == "open" and op[2])


def covered_at(ops):
    """For each operation, the index of the sync that puts it on the disk
    (itself for what changes nothing)."""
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


def relevant_changes(ops, names):
    """The changes that touch the files `names`: on an inode that one of
    those names is given at some point, or a rename or removal of one."""
    inodes = set()
    for op in ops:
        if op[0] == "open" and op[3] in names:
            inodes.add(op[1])
    # A rename gives the inode the source name had at that point.
    held = {}
    for op in ops:
        if op[0] == "open":
            held[op[3]] = op[1]
        elif op[0] == "rename":
            ino = held.pop(op[1], None)
            if ino is not None:
                held[op[2]] = ino
                if op[2] in names:
                    inodes.add(ino)
        elif op[0] == "unlink":
            held.pop(op[1], None)
    keep = set()
    for i, op in enumerate(ops):
        if op[0] in ("write", "truncate") and op[1] in inodes:
            keep.add(i)
        elif op[0] == "open" and op[2] and op[1] in inodes:
            keep.add(i)
        elif op[0] == "rename" and (op[1] in names or op[2] in names):
            keep.add(i)
        elif op[0] == "unlink" and op[1] in names:
            keep.add(i)
    return keep


class Disk:
    """Names to inodes, inodes to bytes. The files of the folder before the
    run are there under names of their own, bound to their inodes when the
    record first opens them."""

    def __init__(self, before, ops):
        self.names = {name: "before:" + name for name in before}
        self.data = {"before:" + name: bytearray(b) for name, b in before.items()}
        made = {op[1] for op in ops if op[0] == "open" and op[2]}
        for op in ops:
            if op[0] == "open" and not op[2] and op[1] not in made and op[1] not in self.data:
                path = op[3]
                old = self.names.get(path)
                if old is not None and old.startswith("before:"):
                    self.data[op[1]] = self.data.pop(old)
                    self.names[path] = op[1]
                else:
                    self.data[op[1]] = bytearray()

    def apply(self, op):
        kind = op[0]
        if kind == "open":
            _, ino, created, path = op
            if created:
                self.names[path] = ino
                self.data.setdefault(ino, bytearray())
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
        """Every name of the folder with its bytes."""
        return {name: bytes(self.data[ino]) for name, ino in self.names.items()}


def disk_after(before, ops, indices):
    disk = Disk(before, ops)
    for i in indices:
        disk.apply(ops[i])
    return disk


def cut_sets(ops):
    """Every power cut: (P, the sets of operations a disk can hold after
    it), for P from 0 (nothing done) to the end of the record."""
    at = covered_at(ops)
    for p in range(len(ops) + 1):
        on_disk = [i for i in range(p) if at[i] < p]
        pending = [i for i in range(p) if at[i] >= p]
        entries = [i for i in pending if ops[i][0] in ("open", "rename", "unlink")]
        sets = [on_disk + pending[:k] for k in range(len(pending) + 1)]
        # The entries of a folder are journalled in order, but data no sync
        # covered may be lost while later entries are kept: a file renamed
        # into place before its bytes reached the disk is found empty.
        sets += [on_disk + entries[:k] for k in range(1, len(entries) + 1)
                 if len(entries[:k]) < len(pending[:pending.index(entries[k - 1]) + 1])]
        yield p, [sorted(s) for s in sets], pending
def read_folder(folder):
    import os
    return {n: open(os.path.join(folder, n), "rb").read()
            for n in os.listdir(folder) if os.path.isfile(os.path.join(folder, n))
            and not os.path.islink(os.path.join(folder, n))}
