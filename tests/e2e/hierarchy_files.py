#!/usr/bin/env python3
"""Hierarchy and item files for the scenarios, and the cross-file check.

  hierarchy_files.py node KEY ITEM_REF NAME [icon=..] [char=..] [hotspot=L,T,R,B]
                          [command=..] [pad=N]
      writes one 340-byte hierarchy record to standard output (the key as
      given, capital letters kept)
  hierarchy_files.py item NUMBER PATH BUTTON [name=..] [refs=N] [deleted=1]
      writes one 228-byte item record to standard output
  hierarchy_files.py check ID.kvv ID.kvh
      every live item's reference_count equals the number of live viewable
      item nodes naming it, and no two live records share a key (without
      regard to case); prints what differs and exits 1 otherwise
"""
import struct
import sys


def text(value, width):
    raw = value.encode("latin-1")[: width - 1]
    return raw + b"\0" * (width - len(raw))


def options(args):
    return dict(a.split("=", 1) for a in args)


def node(key, item_ref, name, opts):
    left, top, right, bottom = (int(v) for v in opts.get("hotspot", "0,0,0,0").split(","))
    char = opts.get("char", "")
    return (text(key, 102) + struct.pack("<i", int(item_ref)) + text(name, 41)
            + text(opts.get("icon", ""), 61) + (char.encode("latin-1") or b"\0")
            + bytes([int(opts.get("pad", "0"))])
            + struct.pack("<hhhh", left, top, right, bottom)
            + text(opts.get("command", ""), 61) + text("", 61))


def item(number, path, button, opts):
    flags = 0x40 if opts.get("deleted") == "1" else 0
    char = opts.get("char", "")
    return (struct.pack("<i", int(number)) + text(path, 61) + text(button, 41)
            + text(opts.get("icon", ""), 61) + text(opts.get("name", ""), 41)
            + (char.encode("latin-1") or b"\0") + b"\0"
            + struct.pack("<iiii", int(opts.get("line", "0")), 0, 0, int(opts.get("refs", "0")))
            + bytes([flags]) + b"\0")


def records(path, size):
    data = open(path, "rb").read()
    return [data[i:i + size] for i in range(0, len(data) - len(data) % size, size)]


DIGITS = "123456789abcdefghijklmnopqrstuvwxyz"


def node_key(raw):
    key = raw.split(b"\0", 1)[0][:101].decode("latin-1").lower()
    if not key or key[0] == "0":
        return None, False
    return key, all(c in DIGITS for c in key)


def check(kvv, kvh):
    problems = []
    items = records(kvv, 228)
    named = {}
    seen = set()
    for place, rec in enumerate(records(kvh, 340)):
        key, is_node = node_key(rec[:102])
        if key is None or not is_node:
            continue
        if key in seen:
            problems.append("two live records have the key %r" % key)
            continue
        seen.add(key)
        ref = struct.unpack("<i", rec[102:106])[0]
        if ref >= 1:
            named[ref] = named.get(ref, 0) + 1
    for n, rec in enumerate(items, 1):
        if rec[226] & 0x40:
            continue
        count = struct.unpack("<i", rec[222:226])[0]
        if count != named.get(n, 0):
            problems.append("item %d: reference_count %d, named by %d live nodes"
                            % (n, count, named.get(n, 0)))
    for ref in named:
        if ref > len(items) or items[ref - 1][226] & 0x40:
            problems.append("%d live nodes name item %d, which is missing or deleted"
                            % (named[ref], ref))
    return problems


def main(argv):
    if argv[1] == "node":
        sys.stdout.buffer.write(node(argv[2], argv[3], argv[4], options(argv[5:])))
    elif argv[1] == "item":
        sys.stdout.buffer.write(item(argv[2], argv[3], argv[4], options(argv[5:])))
    elif argv[1] == "check":
        problems = check(argv[2], argv[3])
        for p in problems:
            print(p, file=sys.stderr)
        return 1 if problems else 0
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
