#!/usr/bin/env python3
"""Lays out the three outpost starter kits once and writes assets/kits/kit<n>.json.

Deterministic: the same run always writes the same files. Walls go in the straight runs each
kit names; every other building takes, in the order listed, the first free place (on a 10-unit
lattice, nearest to the core first) that keeps it inside the kit's extents and distance bands
and at least a small gap from what stands already. Footprints are the buildings' own squares,
with their corner at the record's X and Y.
"""
import json
import math
import os
import sys

FOOTPRINT = {1: 70, 2: 70, 3: 70, 4: 70, 5: 90, 9: 80, 10: 100, 13: 100, 15: 160, 16: 100, 17: 20,
             20: 70, 21: 70, 22: 90, 23: 70, 24: 20, 25: 70, 112: 130, 115: 70, 117: 20, 118: 70}
HARVESTERS = (1, 2, 3, 4)
CORE = 112


def run(start, step, count):
    """Wall positions of one straight run."""
    (x, y), (dx, dy) = start, step
    return [(x + dx * i, y + dy * i) for i in range(count)]


class Layout:
    def __init__(self, spec):
        self.spec = spec
        self.rects = []  # (x, y, side, is_small)
        self.records = []  # (type, level, fort, x, y, fixed id or None, rCP or None)

    def free(self, x, y, side, gap):
        for (ox, oy, os_, small) in self.rects:
            g = 0 if small or side <= 20 else gap
            if x < ox + os_ + g and ox < x + side + g and y < oy + os_ + g and oy < y + side + g:
                return False
        return True

    def put(self, t, level, fort, x, y, fixed=None, rcp=None):
        side = FOOTPRINT[t]
        assert self.free(x, y, side, 0), (t, x, y)
        self.rects.append((x, y, side, side <= 20))
        self.records.append((t, level, fort, x, y, fixed, rcp))

    def distance(self, x, y):
        cx, cy = self.spec["core"]
        return math.hypot(x - cx, y - cy)

    def place(self, t, level, fort, band=None, rcp=None):
        (xlo, xhi), (ylo, yhi) = self.spec["extents"]
        side = FOOTPRINT[t]
        cx, cy = self.spec["core"]
        spots = [(x, y) for x in range(xlo, xhi + 1, 10) for y in range(ylo, yhi + 1, 10)]
        if band:
            spots = [(x, y) for (x, y) in spots if band[0] <= self.distance(x, y) <= band[1]]
        spots.sort(key=lambda p: (round(self.distance(p[0] + side / 2 - 65, p[1] + side / 2 - 65)), p[1], p[0]))
        for gap in (10, 0):
            for (x, y) in spots:
                if self.free(x, y, side, gap):
                    self.put(t, level, fort, x, y, rcp=rcp)
                    return
        sys.exit(f"kit {self.spec['n']}: no room for type {t}")

    def build(self):
        s = self.spec
        self.put(CORE, 1, s.get("corefort", 0), *s["core"], fixed=0)
        for (t, level, fort, x, y, ident, rcp) in s.get("fixed", []):
            self.put(t, level, fort, x, y, fixed=ident, rcp=rcp)
        for (level, start, step, count) in s["walls"]:
            for (x, y) in run(start, step, count):
                if (x, y) not in [(r[3], r[4]) for r in self.records]:
                    self.put(17, level, 0, x, y, fixed=s.get("wallids", {}).get((x, y)))
        rcps = {t: list(v) for t, v in s["rcp"].items()}
        for (t, _, _, _, _, _, rcp) in self.records:
            if rcp is not None:
                rcps[t].remove(rcp)
        for (t, level, fort, count) in s["buildings"]:
            band = s.get("bands", {}).get(band_of(t))
            for _ in range(count):
                self.place(t, level, fort, band, rcps[t].pop(0) if t in HARVESTERS else None)
        return self.records


def band_of(t):
    if t in HARVESTERS:
        return "harvesters"
    if t in (20, 21, 22, 23, 24, 25, 115, 117, 118):
        return "defence"
    return "others"


def written(spec, records):
    ids = [i for i in range(spec["ids"][0], spec["ids"][1] + 1) if i not in spec["ids"][2]]
    taken = {r[5] for r in records if r[5] is not None}
    free_ids = iter(i for i in ids if i not in taken)
    out = {}
    bare = spec["bare"]
    for (t, level, fort, x, y, fixed, rcp) in records:
        ident = fixed if fixed is not None else next(free_ids)
        rec = {"X": x, "Y": y, "t": t, "id": ident}
        if not (level == 1 and t in bare):
            rec["prefab"] = level
        if fort:
            rec["fort"] = fort
        if rcp is not None:
            rec["rCP"] = rcp
        out[str(ident)] = rec
    assert len(out) == len(ids), (len(out), len(ids))
    return dict(sorted(out.items(), key=lambda kv: int(kv[0])))


BARE_ALWAYS = {CORE, 16, 24, 9, 10, 117}
KITS = [
    {"n": 1, "core": (-65, -105), "extents": ((-255, 225), (-295, 115)), "ids": (0, 114, {12, 109}),
     "bare": BARE_ALWAYS | {22, 23, 25},
     "fixed": [(1, 8, 0, -85, -175, 14, 1)],
     "walls": [(3, (-185, -255), (20, 0), 18), (3, (-185, 85), (20, 0), 18),
               (3, (-185, -235), (0, 20), 16), (3, (155, -235), (0, 20), 16),
               (2, (-255, -295), (20, 0), 24)],
     "rcp": {1: [1, 10], 2: [9, 2], 3: [3, 6], 4: [10, 7]},
     "buildings": [(20, 5, 0, 3), (21, 5, 0, 3), (22, 1, 0, 1), (25, 1, 0, 1),
                   (15, 2, 0, 1), (13, 2, 0, 2), (5, 2, 0, 1),
                   (1, 8, 0, 1), (2, 8, 0, 2), (3, 8, 0, 2), (4, 8, 0, 2)]},
    {"n": 2, "core": (-145, -85), "extents": ((-405, 145), (-345, 205)), "ids": (0, 148, {18}),
     "bare": BARE_ALWAYS | {22, 23, 25},
     "wallids": {(-305, -185): 27},
     "walls": [(4, (-305, -305), (20, 0), 22), (4, (-305, 135), (20, 0), 22),
               (4, (-305, -285), (0, 20), 21), (4, (115, -285), (0, 20), 21),
               (4, (-305, -345), (20, 0), 14)],
     "rcp": {1: [14, 13], 2: [1, 17], 3: [10, 12], 4: [9, 15]},
     "buildings": [(20, 6, 0, 4), (21, 6, 0, 4), (23, 1, 0, 2), (25, 1, 0, 2), (22, 1, 0, 2),
                   (24, 1, 0, 20),
                   (15, 3, 0, 1), (13, 3, 0, 2), (16, 1, 0, 1), (5, 3, 0, 1),
                   (1, 8, 0, 2), (2, 8, 0, 2), (3, 8, 0, 2), (4, 8, 0, 2)]},
    {"n": 3, "core": (0, -50), "corefort": 4, "extents": ((-430, 365), (-370, 300)),
     "ids": (0, 176, {1, 11, 68, 141, 142, 166}),
     "bare": BARE_ALWAYS,
     "bands": {"defence": (0, 250), "harvesters": (236, 409), "others": (321, 444)},
     "fixed": [(115, 5, 3, 150, 80, 10, None), (117, 1, 0, -20, -70, 51, None)],
     "walls": [(5, (-340, -330), (0, 20), 28), (5, (340, -330), (0, 20), 28),
               (5, (-270, 280), (20, 0), 28),
               (5, (-180, -370), (20, 0), 8), (5, (40, -370), (20, 0), 8)],
     "rcp": {1: [9, 7, 8, 7], 2: [8, 1, 16, 13], 3: [7, 9, 4, 14], 4: [12, 8, 3, 6]},
     "buildings": [(15, 6, 0, 1), (16, 1, 0, 1), (13, 3, 0, 2), (10, 1, 0, 1), (9, 1, 0, 1), (5, 4, 0, 1),
                   (20, 8, 1, 4), (21, 8, 1, 4), (118, 3, 2, 1), (115, 5, 3, 1), (23, 3, 2, 2), (25, 3, 2, 2),
                   (22, 3, 0, 2), (117, 1, 0, 4), (24, 1, 0, 25),
                   (1, 8, 0, 4), (2, 8, 0, 4), (3, 8, 0, 4), (4, 8, 0, 4)]},
]


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../../assets/kits")
    for spec in KITS:
        records = written(spec, Layout(spec).build())
        with open(os.path.join(out_dir, f"kit{spec['n']}.json"), "w") as f:
            f.write("{\n" + ",\n".join(f"  {json.dumps(k)}: {json.dumps(v)}" for k, v in records.items()) + "\n}\n")
        print(f"kit {spec['n']}: {len(records)} records")


if __name__ == "__main__":
    main()
