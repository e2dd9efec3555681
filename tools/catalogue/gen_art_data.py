#!/usr/bin/env python3
"""Writes the art data of every picture the catalogue names.

Reads assets/catalogue/*.json and writes assets/art/art_data.json. A building layer's entry is
drawn from the footprint the client's building class gives the type: the picture stands on the
footprint's diamond (its top corner at the building's position, twice as wide as high), with room
above it for the building's height; the shadow lies on that diamond, the fortification's rampart
round it. A layer whose record gives its own "rect" is drawn in that rectangle, so its entry
always follows the record. Every other entry already there is kept and one is added for each new
picture key. Run after adding image data; the catalogue tests check coverage and the rectangles.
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


# Footprints (width, height in yard units) as the client's building classes give them; a
# decoration's is its record's size square.
FOOTPRINTS = {
    1: 70, 2: 70, 3: 70, 4: 70, 5: 90, 6: 80, 8: 100, 9: 80, 10: 100, 11: 90, 12: 70, 13: 100,
    14: 130, 15: 160, 16: 100, 17: 20, 18: 20, 19: 80, 20: 70, 21: 70, 22: 90, 23: 70, 24: 20,
    25: 70, 26: 100, 27: 140, 51: 90, 52: 40, 112: 130, 113: 80, 114: 160, 115: 70, 116: 100,
    117: 20, 118: 70, 119: 100, 127: (190, 160), 128: 160, 129: 70, 130: 70, 132: 70, 133: 100,
    134: 100, 136: 70, 137: 70, 138: 130, 139: 130, 140: 130,
}
# The realm's own classes where they differ.
ASHDEEP_FOOTPRINTS = {14: 160, 26: 80}
MARGIN = 2  # transparent pixels round the diamond


def footprint_of(table, t, rec):
    if rec.get("type") == "decoration" and "size" in rec:
        f = rec["size"]
    else:
        f = (ASHDEEP_FOOTPRINTS if table == "ashdeep" else {}).get(t, FOOTPRINTS.get(t, 70))
    return f if isinstance(f, tuple) else (f, f)


def layer_entry(layer, footprint, frames, body_strip):
    """The entry of a layer over a footprint (w, h): the projected rectangle is a diamond as
    wide as w + h, drawn as the square of side (w + h) / 2 about its middle."""
    w, h = footprint
    s = (w + h) / 2
    dx = (w - h) / 2  # the middle's offset from the top corner
    m = MARGIN
    base = base_layer(layer)
    rise = max(1.2 * s, 48)  # room above the top corner
    if base == "shadow":
        return still(2.2 * s + 2 * m, s + 2 * m, dx - s - m, -m)
    if base in STRIPS and not body_strip:
        # A working part over the building, its lower edge above the footprint's middle.
        e = still(s * 0.8, s * 0.7, dx - s * 0.4, -s * 0.45)
        e["frames"] = frames or 1
        return e
    if base == "front":
        # The rampart's near edges, round the footprint's lower half.
        return still(2 * s + 8, s + 4, dx - s - 4, -1)
    if base == "back":
        return still(2 * s + 8, s + 4, dx - s - 4, -(s * 0.25 + 2.5))
    # top, topdestroyedfire, a strip that is the whole building, and anything else still
    e = still(2 * s + 2 * m, rise + s + m, dx - s - m, -rise)
    if base in STRIPS:
        e["frames"] = frames or 1
    return e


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
                records.append((table, int(key), rec))
    # The client's drawing shows a key shared by records the main table's way first.
    order = {"main": 0, "outpost": 1, "ashdeep": 2}
    records.sort(key=lambda r: (order[r[0]], r[1]))

    layers = {}  # key -> its entry over the first record naming it
    footprints = {}
    shared = set()
    for table, t, rec in records:
        footprint = footprint_of(table, t, rec)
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
                    key = data["baseurl"] + file
                    if not isinstance(e, str) and "rect" in e:
                        x, y, w, h = e["rect"]
                        entry = still(w, h, x, y)
                        entry["frames"] = frames or 1
                        layers[key] = entry
                        continue
                    if not isinstance(e, str) and "point" in e and field == "imageData" and key not in layers:
                        # The record places the picture by its own corner: the frame reaches
                        # as far right of the footprint's middle as that corner lies left of
                        # it, and down to the footprint's lowest corner.
                        px, py = e["point"]
                        w, h = footprint
                        layers[key] = still(max(2 * ((w - h) / 2 - px), 8), max((w + h) / 2 + MARGIN - py, 8), px, py)
                        footprints[key] = footprint
                        continue
                    if key in layers:
                        if footprints.get(key, footprint) != footprint and key not in shared:
                            shared.add(key)
                            print("art data: %s stands on %s; %s %d shows it too, on %s"
                                  % (key, footprints[key], table, t, footprint))
                        continue
                    body = field == "imageData" and layer == "anim" and "top" not in pset
                    layers[key] = layer_entry(layer, footprint, frames, body)
                    footprints[key] = footprint
    # A lamp strip ("<relationship>.light.png") is shown in place of its folder's strip.
    for key in list(pictures):
        strip = key[: key.rfind("/") + 1] + "anim.1.png"
        if key.endswith(".light.png") and strip in layers:
            layers[key] = dict(layers[strip])
    pictures.update(layers)
    for table, t, rec in records:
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
    print("art data: %d entries, %d building layers, %d new" % (len(items), len(layers), len(found)))


if __name__ == "__main__":
    main()
