#!/usr/bin/env python3
"""Writes the seed corpus of the .PDB reader (tests/fuzz/corpus/pdb): record databases holding
tables in the program's table encoding (docs/handheld-files.md)."""
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, "corpus", "pdb")


def pdb(name, columns, rows):
    info = b"KVRT" + struct.pack(">HH", 1, len(columns))
    for cname, yesno, width in columns:
        info += bytes([1 if yesno else 0, 0 if yesno else width, len(cname)]) + cname.encode()
    records = [b"".join(v.encode("latin-1") + b"\0" for v in row) for row in rows]
    list_end = 78 + 8 * len(records) + 2
    head = name.encode().ljust(32, b"\0")
    head += struct.pack(">HHIIIIII", 0, 2, 0, 0, 0, 0, list_end, 0)
    head += b"DATA" + b"KVRM" + struct.pack(">IIH", len(records) + 1, 0, len(records))
    offset = list_end + len(info)
    for i, r in enumerate(records):
        head += struct.pack(">IB", offset, 0) + (i + 1).to_bytes(3, "big")
        offset += len(r)
    return head + b"\0\0" + info + b"".join(records)


os.makedirs(out, exist_ok=True)
seeds = {
    "athletes": pdb("ZRB051700_KVRATHLT", [("ATHLETEID", False, 6), ("SHOWNAME", False, 30), ("SEX", False, 1)],
                    [["1", "Smith, Ann", "F"], ["2", "Jones, Bob", "M"]]),
    "times": pdb("ZRB051700_KVRTIMES", [("ATHLETEID", False, 6), ("SWIMTIME", False, 8), ("CHOSEN", True, 0)],
                 [["1", "   30.12", "1"], ["2", "", ""]]),
    "empty": pdb("KVRAGEG", [("AGELO", False, 3), ("AGEHI", False, 3), ("AGEDESC", False, 6)], []),
}
for name, data in seeds.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)
