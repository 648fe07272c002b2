#!/usr/bin/env python3
"""Writes arcpack archives for the index reader tests: one good archive per version
(members listed in members.txt as name<TAB>content, names in Shift_JIS) and every damaged
variant. Run as: fixtures.py WORKDIR SOURCEDIR."""
import os
import sys

work, source = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.join(source, "tools"))
import arcpack  # noqa: E402

members = [("a.png", b"alpha"), ("ソース表ア.PNG", b"sjis"), ("empty.dat", b""), ("Zeta.BIN", b"zeta" * 9)]
members += [("m%03d.dat" % i, b"m%03d" % i * (i % 4)) for i in range(60)]
members = [(n.encode("cp932"), d) for n, d in members]

with open(os.path.join(work, "members.txt"), "wb") as f:
    for name, data in members:
        f.write(name + b"\t" + data + b"\n")
for version in (1, 2, 3):
    with open(os.path.join(work, "good_v%d.arc" % version), "wb") as f:
        f.write(arcpack.build(version, members))
    for damage in arcpack.BREAKS:
        if damage == "decreasing" and version != 1:
            continue
        with open(os.path.join(work, "brk_v%d_%s.arc" % (version, damage)), "wb") as f:
            f.write(arcpack.build(version, members[:2], damage))
