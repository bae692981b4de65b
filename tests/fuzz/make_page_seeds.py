#!/usr/bin/env python3
"""Writes the seed corpus of the repair's page reader (tests/fuzz/corpus/pages): small database files
of 512-byte pages with a table of several leaves under an interior page, rows spilling onto overflow
pages, an index, deleted rows on the free list, and copies with a damaged interior or leaf page."""
import os
import sqlite3

here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, "corpus", "pages")
PAGE = 512


def build(path):
    if os.path.exists(path):
        os.remove(path)
    db = sqlite3.connect(path)
    db.execute(f"PRAGMA page_size = {PAGE}")
    db.execute("PRAGMA secure_delete = OFF")
    db.execute("CREATE TABLE Swims (Swim INTEGER, Stroke SMALLINT, Score FLOAT, Day DATETIME, Note VARCHAR(60), "
               "Memo TEXT, Picture BLOB)")
    db.execute("CREATE INDEX BySwim ON Swims (Swim)")
    rows = []
    for n in range(1, 61):
        memo = ("lap " * (n * 40)) if n % 20 == 0 else None
        rows.append((n, n % 5, n * 1.5, f"2024-03-{1 + n % 28:02d}", f"swim {n}", memo,
                     bytes([n]) * 3 if n % 7 == 0 else None))
    db.executemany("INSERT INTO Swims VALUES (?, ?, ?, ?, ?, ?, ?)", rows)
    db.execute("DELETE FROM Swims WHERE Swim BETWEEN 30 AND 35")
    db.commit()
    db.close()


def pages_of(data):
    return [data[i:i + PAGE] for i in range(0, len(data), PAGE)]


os.makedirs(out, exist_ok=True)
work = os.path.join(out, "intact.db")
build(work)
with open(work, "rb") as f:
    data = f.read()
os.remove(work)
with open(os.path.join(out, "intact"), "wb") as f:
    f.write(data)
pages = pages_of(data)
interior = next(i for i, p in enumerate(pages) if i > 0 and p[0] == 0x05)
leaf = next(i for i, p in enumerate(pages) if i > 0 and p[0] == 0x0D and i != interior)
for name, index in (("interior-damaged", interior), ("leaf-damaged", leaf)):
    damaged = bytearray(data)
    start = index * PAGE
    damaged[start + 8:start + PAGE] = bytes([0x5a]) * (PAGE - 8)
    with open(os.path.join(out, name), "wb") as f:
        f.write(bytes(damaged))
