#!/usr/bin/env python3
"""Adds placeholder art data for every picture the catalogue names.

Reads assets/catalogue/*.json and writes assets/art/art_data.json, keeping every entry that is
already there (hand-tuned geometry survives) and adding one for each new picture key, sized
from the record's footprint. A layer whose record gives its own "rect" is drawn in that
rectangle, so its entry always follows the record. Run after adding image data; the catalogue
tests check coverage and the rectangles.
"""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
CATALOGUE = ROOT / "assets" / "catalogue"
ART = ROOT / "assets" / "art" / "art_data.json"

STRIPS = ("anim", "anim2", "anim3")


def base_layer(name):
    for suffix in ("damaged", "destroyed", "open"):
        if name.endswith(suffix) and name != suffix:
            return name[: -len(suffix)]
    return name


def still(w, h, ax, ay):
    return {"size": [round(w), round(h)], "anchor": [round(ax), round(ay)]}


def layer_entry(layer, footprint, frames):
    s = footprint
    base = base_layer(layer)
    if base == "shadow":
        return still(s * 1.3, s * 0.7, -s * 0.65, -s * 0.2)
    if base in STRIPS:
        e = still(s * 0.8, s * 0.7, -s * 0.4, -s * 0.9)
        e["frames"] = frames or 1
        return e
    if base in ("front", "back"):
        return still(s * 1.6, s * 0.6, -s * 0.8, -s * 0.2 if base == "front" else -s * 0.5)
    # top, topdestroyedfire and anything else still
    return still(s * 1.2, s * 1.1, -s * 0.6, -s * 0.8)


def main():
    art = {"pictures": {}}
    if ART.exists():
        art = json.loads(ART.read_text())
    pictures = art.setdefault("pictures", {})
    found = {}

    def add(key, entry):
        if key not in pictures and key not in found:
            found[key] = entry

    records = []
    for path in sorted(CATALOGUE.glob("*.json")):
        if path.name == "types.json":
            continue
        doc = json.loads(path.read_text())
        for table in ("main", "ashdeep", "outpost"):
            for key, rec in doc.get(table, {}).items():
                records.append((int(key), rec))
    sizes = {}
    for t, rec in records:
        if "size" in rec:
            sizes.setdefault(t, rec["size"])

    for t, rec in records:
        footprint = max(sizes.get(t, 80), 30)
        for field in ("imageData", "fortImgData"):
            data = rec.get(field)
            if not data:
                continue
            for level, pset in data.items():
                if level == "baseurl":
                    continue
                for layer, e in pset.items():
                    file = e if isinstance(e, str) else e["file"]
                    frames = None if isinstance(e, str) else e.get("frames")
                    if not isinstance(e, str) and "rect" in e:
                        x, y, w, h = e["rect"]
                        entry = still(w, h, x, y)
                        entry["frames"] = frames or 1
                        found[data["baseurl"] + file] = entry
                        continue
                    add(data["baseurl"] + file, layer_entry(layer, footprint, frames))
        for field, size in (("upgradeImgData", (100, 100)), ("thumbImgData", (50, 50))):
            data = rec.get(field)
            if not data:
                continue
            for level, bset in data.items():
                if level == "baseurl":
                    continue
                for k in ("img", "silhouette_img"):
                    if k in bset:
                        add(data["baseurl"] + bset[k], still(size[0], size[1], 0, 0))
        for b in rec.get("buildingbuttons", []):
            add("buildingbuttons/" + b + ".jpg", still(100, 100, 0, 0))
        if "lockedButtonOverlay" in rec:
            add(rec["lockedButtonOverlay"], still(100, 100, 0, 0))
    for t in range(1, 141):
        add("buildingbuttons/%d.jpg" % t, still(100, 100, 0, 0))
    for f in range(1, 5):
        add("fortifybuttons/fort%d.png" % f, still(100, 100, 0, 0))

    pictures.update(found)
    art["pictures"] = dict(sorted(pictures.items()))
    lines = ['{', '  "pictures": {']
    items = list(art["pictures"].items())
    for i, (k, v) in enumerate(items):
        lines.append("    %s: %s%s" % (json.dumps(k), json.dumps(v), "," if i + 1 < len(items) else ""))
    lines += ["  }", "}"]
    ART.write_text("\n".join(lines) + "\n")
    print("art data: %d entries, %d new" % (len(items), len(found)))


if __name__ == "__main__":
    main()
