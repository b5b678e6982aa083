#!/usr/bin/env python3
"""Writes an application's record files from a description on standard input.

Usage: app_files.py ID < DESCRIPTION

One record a line, fields separated by "|" (blank lines and lines starting
with "#" are skipped):

  item|PATH|BUTTON|ICON|NAME|ACTUATION|START_LINE[|REFS[|FLAGS]]
      the next record of ID.kvv (numbered from 1 in the order given);
      FLAGS in hex (40 = deleted)
  node|KEY|ITEM_REF|NAME|ICON|ACTUATION|LEFT,TOP,RIGHT,BOTTOM|COMMAND
      the next record of ID.kvh; ITEM_REF 1 and up names an item, 0 is a
      menu, -1 an external program
  raw-node|HEX
      a hierarchy record given as hex, padded with zeros to 340 bytes

Reference counts not given are counted from the nodes.
"""
import struct
import sys


def text(value, width):
    data = value.encode("cp437")
    if len(data) >= width:
        raise SystemExit(f"text too long for {width} bytes: {value!r}")
    return data + b"\0" * (width - len(data))


def main():
    app_id = sys.argv[1]
    items, nodes = [], []
    for line in sys.stdin.read().splitlines():
        if not line.strip() or line.startswith("#"):
            continue
        fields = line.split("|")
        if fields[0] == "item":
            items.append(fields[1:])
        elif fields[0] in ("node", "raw-node"):
            nodes.append(fields)
        else:
            raise SystemExit(f"unknown record kind: {line}")

    counts = {}
    hierarchy = b""
    for fields in nodes:
        if fields[0] == "raw-node":
            raw = bytes.fromhex(fields[1])
            hierarchy += raw + b"\0" * (340 - len(raw))
            continue
        key, ref, name, icon, act, rect, command = fields[1:8]
        ref = int(ref)
        if ref >= 1 and not key.startswith("0"):
            counts[ref] = counts.get(ref, 0) + 1
        left, top, right, bottom = (int(v) for v in rect.split(",")) if rect else (0, 0, 0, 0)
        record = (text(key, 102) + struct.pack("<i", ref) + text(name, 41) + text(icon, 61)
                  + (act.encode("cp437") if act else b"\0") + b"\0"
                  + struct.pack("<hhhh", left, top, right, bottom)
                  + text(command, 61) + text("", 61))
        assert len(record) == 340
        hierarchy += record

    item_file = b""
    for number, fields in enumerate(items, start=1):
        path, button, icon, name, act, start = fields[:6]
        refs = int(fields[6]) if len(fields) > 6 and fields[6] else counts.get(number, 0)
        flags = int(fields[7], 16) if len(fields) > 7 else 0
        record = (struct.pack("<i", number) + text(path, 61) + text(button, 41) + text(icon, 61)
                  + text(name, 41) + (act.encode("cp437") if act else b"\0") + b"\0"
                  + struct.pack("<iiii", int(start or 0), 0, 0, refs) + bytes([flags, 0]))
        assert len(record) == 228
        item_file += record

    with open(app_id + ".kvv", "wb") as f:
        f.write(item_file)
    with open(app_id + ".kvh", "wb") as f:
        f.write(hierarchy)


main()
