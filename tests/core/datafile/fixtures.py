#!/usr/bin/env python3
"""Builds the archives and loose folders of the data file system tests with arcpack.

Run as: fixtures.py WORKDIR SOURCEDIR. File and folder names are written in UTF-8;
Wine shows them to the program in Shift_JIS (code page 932).
"""
import os
import shutil
import sys

work, source = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.join(source, "tools"))
import arcpack  # noqa: E402


def sjis(name):
    return name.encode("cp932")


def arc(name, version, members, damage=None):
    data = arcpack.build(version, [(sjis(n), d.encode()) for n, d in members], damage)
    with open(os.path.join(work, name + ".arc"), "wb") as f:
        f.write(data)


def tree(root, files):
    for rel, text in files.items():
        path = os.path.join(work, root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(text.encode())


for entry in os.listdir(work):
    path = os.path.join(work, entry)
    if os.path.isdir(path) and not os.path.islink(path):
        shutil.rmtree(path)
    else:
        os.remove(path)

# Archives of the three versions; V1 sizes come from the offsets (one is empty).
arc("arcv1", 1, [("c_common.dat", "v1"), ("c_v1.dat", "one"), ("c_empty.dat", ""), ("ソース表ア.PNG", "sjis-v1")])
arc("arcv2", 2, [("c_common.dat", "v2"), ("c_v2.dat", "two"), ("ゾポー.DAT", "sjis-v2")])
arc("arcv3", 3, [("c_common.dat", "v3"), ("c_v3.dat", "three"), ("表セ.Png", "sjis-v3")])

# Search order: a data folder and an archive holding the same names.
tree("order", {"o_plain.png": "folder", "o_snd.ogg": "folder", "o_wav.WAV": "folder",
               "sub/o_deep.png": "folder-deep", "bgm/o_sub.ogg": "folder-bgm-o_sub.", "bgm/o_sub.wav": "w"})
arc("orderarc", 2, [("o_plain.png", "arc"), ("o_snd.ogg", "arc"), ("o_wav.wav", "arc"),
                    ("o_sub.ogg", "arc-sub"), ("o_only.png", "arc-only")])

# A loose group with every scan rule.
tree("loose", {
    "[bg]/forest.png": "bgforest", "chara/l_a.png": "chara", "[ev]/[sub]/x.png": "evsub",
    "[背景]/表ソ.png": "haikei", "ソフト/ポ.png": "soft", "ーゾ[tag]/t.png": "tag",
    "tool.exe": "x", "run.log": "x", "link.LNK": "x", "lib.dll": "x", "thumbs.db": "x", "go.bat": "x",
    "noext": "noext", "debuginfo/s1.png": "x", "MDB/s2.png": "x", "old_Backup2/s3.png": "x",
    ".s4.png": "x", "one/readme.txt": "one", "two/readme.txt": "two"})
os.symlink("..", os.path.join(work, "loose", "chara", "loop"))
tree("[outer]/inner", {"f_in.png": "inner"})
tree("onlyskipped", {"a.exe": "x", "b.log": "x", ".c.png": "x"})

# Re-mounting: the test copies the *_next files over the mounted ones.
tree("remA", {"r1.png": "A1"})
arc("remB", 3, [("r1.png", "B1"), ("r2.png", "B2")])
arc("remB_next", 3, [("r1.png", "B1"), ("r2.png", "B2"), ("r3.png", "B3")])
arc("remv2", 2, [("rv.png", "v2")])
arc("remv2_next", 2, [("rv.png", "v2")], "magic")

# Size queries pass over stream folder groups for non-sound names.
tree("strm", {"st.png": "12345", "st.ogg": "ogg"})
arc("strmarc", 2, [("st.png", "123456789")])

# Duplicate keys in a folder group: two boxes.
tree("dup", {"one/same%s.png": "1", "two/same%s.png": "2", "[a]/b.png": "3", "ab.png": "4"})
tree("dupcancel", {"x/d.png": "1", "y/d.png": "2"})

# The setup program's older index.
tree("inst", {"[bg]/f2.png": "f2", "s.dvs": "dvs", "t.txt": "txt"})

# Lookups from another thread wait while a scan's duplicate box is open.
tree("lockdup", {"x/k.png": "1", "y/k.png": "2"})
arc("lockB", 3, [("lk.png", "B")])

# Damaged archives, one per version and kind of damage.
for version in (1, 2, 3):
    for damage in arcpack.BREAKS:
        if damage == "decreasing" and version != 1:
            continue
        arc("brk_v%d_%s" % (version, damage), version, [("p.png", "pp"), ("q.png", "qqq")], damage)
arc("brk%s", 2, [("p.png", "pp")], "magic")  # the group name is text, never a format
