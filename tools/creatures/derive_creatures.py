#!/usr/bin/env python3
"""Writes assets/creatures/creatures.json, the creature stat table, and
assets/creatures/rebalanced/creatures.json, the rebalanced table the switch in
CREATURELOCKER can choose instead.

The scalar fields, the training steps and every per-level value the game's design fixes are
written out below as they stand; the remaining per-level stats come from the rules in
assets/creatures/FORMAT.md, applied here. Run after changing either; commit the output.
The rebalanced table is the live one with the columns in REBALANCED below changed.
`--check` only compares the committed files with what the rules give (the tests run it).
"""
import copy
import json
import math
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
OUT = ROOT / "assets" / "creatures" / "creatures.json"
REBALANCED_OUT = ROOT / "assets" / "creatures" / "rebalanced" / "creatures.json"

# id, index, page, order, level, resource, time, classType, movement, pathing, flags,
# targetGroup, cStorage, bucket. Table order is the order of the rows here.
ROWS = [
    ("C1", 1, 1, 1, 1, 4000, 600, None, None, None, "", 1, [10, 10, 10, 9, 8, 7], 7),
    ("C2", 2, 1, 2, 1, 8000, 3600, None, None, None, "", 4, 10, 10),
    ("C3", 3, 1, 3, 1, 16000, 7200, "Bolt", None, None, "", 3, 15, 15),
    ("C4", 4, 1, 4, 1, 32000, 14400, "Fink", None, None, "", 1, 20, 20),
    ("C5", 5, 2, 1, 2, 64000, 28800, "Eyera", None, None, "", 2, 60, 60),
    ("C6", 6, 2, 2, 2, 128000, 57600, None, None, None, "", 4, 20, 20),
    ("C7", 7, 2, 3, 2, 256000, 100800, "Bandito", None, None, "", 1, 20, 20),
    ("C8", 8, 2, 4, 2, 512000, 144000, "Fang", None, None, "", 1, 30, 30),
    ("C9", 10, 3, 1, 3, 1024000, 187200, "Brain", None, None, "", 3, 30, 30),
    ("C10", 11, 3, 3, 3, 2048000, 208800, None, None, None, "", 4, 40, 40),
    ("C11", 12, 3, 4, 3, 4096000, 223200, "ProjectX", None, None, "", 4, 70, 70),
    ("C12", 16, 4, 3, 4, 8192000, 259200, "DIVE", None, None, "", 1, 160, 160),
    ("C13", 15, 4, 2, 4, 4096000, 223200, "Wormzer", "burrow", "direct", "", 1, 70, 70),
    ("C14", 14, 4, 1, 4, 4096000, 216000, "Teratorn", "fly", "direct", "", 1, 70, 70),
    ("C15", 13, 3, 5, 3, 6192000, 216000, "Zafreeti", "fly", "direct", "a", 5, 200, 200),
    ("C16", 9, 2, 5, 2, 384000, 129600, "Vorg", "fly", "direct", "ba", 5, 60, 60),
    ("C17", 10, 3, 2, 3, 2048000, 129600, "Slimeattikus", None, None, "b", 1, 40, 40),
    ("C18", 0, 0, 0, 3, 2048000, 129600, None, None, None, "bfd", 1, 40, 40),
    ("C19", 17, 0, 0, 3, 2048000, 129600, "Rezghul", None, None, "b", 1, 250, 250),
    ("IC1", 1, 1, 1, 1, 2400, 3600, "Spurtz", None, None, "", 1, 15, 15),
    ("IC2", 2, 1, 2, 1, 4800, 14400, None, None, None, "", 4, 15, 15),
    ("IC4", 3, 2, 1, 2, 38400, 64800, None, "burrow", "direct", "", 2, 30, 30),
    ("IC3", 4, 2, 2, 2, 76800, 64800, None, "jump", None, "", 3, 15, 15),
    ("IC5", 5, 3, 1, 3, 614400, 86400, "Balthazar", "fly", "direct", "", 6, 40, 40),
    ("IC6", 6, 3, 2, 3, 1228800, 86400, None, None, None, "", 3, 50, 50),
    ("IC7", 7, 3, 3, 3, 2457600, 172800, "Sabnox", None, None, "", 4, 80, 80),
    ("IC8", 8, 4, 1, 4, 4915200, 259200, "KingWormzer", "burrow", "direct", "", 1, 100, 100),
]

# name, description, stream title, stream body, stream image ("" for none).
TEXTS = {
    "C1": ("#m_pokey#", "mon_pokeydesc", "mon_pokeystream", "mon_pokeystreambody", "quests/monster1.v2.png"),
    "C2": ("#m_octoooze#", "mon_octooozedesc", "mon_octooozestream", "mon_octooozestreambody", "quests/monster2.v2.png"),
    "C3": ("#m_bolt#", "mon_boltdesc", "mon_boltstream", "mon_boltstreambody", "quests/monster3.v2.png"),
    "C4": ("#m_fink#", "mon_finkdesc", "mon_finkstream", "mon_finkstreambody", "quests/monster4.v2.png"),
    "C5": ("#m_eyera#", "mon_eyeradesc", "mon_eyerastream", "mon_eyerastreambody", "quests/monster5.v2.png"),
    "C6": ("#m_ichi#", "mon_ichidesc", "mon_ichistream", "mon_ichistreambody", "quests/monster6.v2.png"),
    "C7": ("#m_bandito#", "mon_banditodesc", "mon_banditostream", "mon_banditostreambody", "quests/monster7.v2.png"),
    "C8": ("#m_fang#", "mon_fangdesc", "mon_fangstream", "mon_fangstreambody", "quests/monster8.v2.png"),
    "C9": ("#m_brain#", "mon_braindesc", "mon_brainstream", "mon_brainstreambody", "quests/monster9.v2.png"),
    "C10": ("#m_crabatron#", "mon_crabatrondesc", "mon_crabatronstream", "mon_crabatronstreambody", "quests/monster10.v2.png"),
    "C11": ("#m_projectx#", "mon_projectxdesc", "mon_projectxstream", "mon_projectxstreambody", "quests/monster11.v2.png"),
    "C12": ("#m_dive#", "mon_divedesc", "mon_divestream", "mon_divestreambody", "quests/monster12.v2.png"),
    "C13": ("#m_wormzer#", "mon_wormzerdesc", "mon_wormzerstream", "mon_wormzerstreambody", "quests/monster13.v2.png"),
    "C14": ("#m_teratorn#", "mon_teratorndesc", "mon_teratornstream", "mon_teratornstreambody", "quests/monster14.v3.png"),
    "C15": ("#m_zafreeti#", "mon_zafreetidesc", "mon_zafreetistream", "mon_zafreetistreambody", "quests/monster15.v2.png"),
    "C16": ("#m_vorg#", "mon_vorgdesc", "", "", "quests/monster16.png"),
    "C17": ("#m_slimeattikus#", "mon_slimeattikusdesc", "", "", "quests/monster17.png"),
    "C18": ("#m_slimeattikusmini#", "mon_slimeattikusminidesc", "", "", ""),
    "C19": ("#m_rezghul#", "mon_rezghuldesc", "", "", "quests/monster19.png"),
    "IC1": ("#m_spurtz#", "mi_Spurtz_desc", "mi_Spurtz_stream", "mi_Spurtz_streambody", "quests/ashdeep_monster1.png"),
    "IC2": ("#m_zagnoid#", "mi_Zagnoid_desc", "mi_Zagnoid_stream", "mi_Zagnoid_streambody", "quests/zagnoid.v3.png"),
    "IC4": ("#m_valgos#", "mi_Valgos_desc", "mi_Valgos_stream", "mi_Valgos_streambody", "quests/valgos.png"),
    "IC3": ("#m_malphus#", "mi_Malphus_desc", "mi_Malphus_stream", "mi_Malphus_streambody", "quests/malphus.png"),
    "IC5": ("#m_balthazar#", "mi_Balthazar_desc", "mi_Balthazar_stream", "mi_Balthazar_streambody", "quests/balthazar.png"),
    "IC6": ("#m_grokus#", "mi_Grokus_desc", "mi_Grokus_stream", "mi_Grokus_streambody", "quests/grokus.png"),
    "IC7": ("#m_sabnox#", "mi_Sabnox_desc", "mi_Sabnox_stream", "mi_Sabnox_streambody", "quests/sabnox.png"),
    "IC8": ("#m_king_wormzer#", "mi_King_Wormzer_desc", "mi_King_Wormzer_stream", "mi_King_Wormzer_streambody", "quests/king_wormzer.png"),
}
SHORT_NAMES = {"IC8": "#m_k_wormzer#"}
UNLOCK = {"C1": [""]}

# Academy training steps: (price, hours).
_C17_TRAINING = [(2560000, 24), (3840000, 36), (4096000, 48), (6250000, 60), (8500000, 80)]
TRAINING = {
    "C1": [(4000, 2), (8000, 3), (12000, 5), (16000, 8), (22000, 12)],
    "C2": [(8000, 4), (16000, 6), (24000, 10), (48000, 16), (64000, 24)],
    "C3": [(16000, 4), (32000, 6), (48000, 8), (96000, 12), (144000, 16)],
    "C4": [(32000, 8), (64000, 12), (96000, 18), (128000, 24), (160000, 30)],
    "C5": [(64000, 5), (128000, 7), (192000, 12), (384000, 24), (512000, 36)],
    "C6": [(128000, 12), (256000, 18), (409600, 24), (640000, 48), (820000, 72)],
    "C7": [(256000, 12), (512000, 16), (756000, 24), (1024000, 36), (1440000, 48)],
    "C8": [(512000, 12), (512000, 16), (756000, 24), (1024000, 36), (1440000, 48)],
    "C9": [(1024000, 12), (2056000, 16), (2870000, 20), (4500000, 40), (6000000, 60)],
    "C10": [(2048000, 12), (3000000, 18), (4400000, 24), (6000000, 48), (7500000, 72)],
    "C11": [(4096000, 24), (7000000, 36), (12000000, 48), (18000000, 96), (24000000, 128)],
    "C12": [(8192000, 48), (10000000, 72), (12200000, 96), (19200000, 144), (28000000, 192)],
    "C13": [(4096000, 24), (8192000, 48), (8192000, 72), (8192000, 96), (12800000, 128)],
    "C14": [(4096000, 36), (7000000, 54), (10000000, 80), (16000000, 136), (24000000, 180)],
    "C15": [(6192000, 36), (7800000, 54), (12000000, 80), (18000000, 136)],
    "C16": [(384000, 24), (384000, 36), (512000, 48), (768000, 60), (1024000, 72)],
    "C17": _C17_TRAINING,
    "C18": _C17_TRAINING,
    "C19": [(16000000, 24), (19000000, 36), (22000000, 48), (25000000, 60), (28000000, 72)],
    "IC1": [(2400, 1), (4800, 2), (7200, 3), (9600, 4), (14400, 6)],
    "IC2": [(4800, 4), (9600, 8), (14400, 12), (19200, 16), (28800, 24)],
    "IC4": [(38400, 18), (76800, 36), (115200, 54), (153600, 72), (230400, 108)],
    "IC3": [(76800, 18), (153600, 36), (230400, 54), (307200, 72), (460800, 108)],
    "IC5": [(614400, 24), (1228800, 48), (1843200, 72), (2457600, 96), (3686400, 144)],
    "IC6": [(1228800, 24), (2457600, 48), (3686400, 72), (4915200, 96), (7372800, 144)],
    "IC7": [(2457600, 48), (4915200, 96), (7372800, 144), (9830400, 192), (14745600, 288)],
    "IC8": [(4915200, 72), (7268000, 144), (9296000, 216), (13624000, 288), (19248000, 432)],
}

# Per-level values the design fixes (level 1 first; one value holds for every level).
STATED = {
    "C1": {"speed": [1.2], "health": [200, 220, 240, 260, 280, 300], "damage": [60, 65, 70, 75, 80, 85],
           "cTime": [15, 10, 8, 7, 6, 5], "cResource": [250, 450, 675, 800, 1000, 1250],
           "hTime": [5, 3, 2, 2, 2, 2], "hResource": [75, 135, 203, 240, 300, 375]},
    "C3": {"speed": [2.5]},
    "C5": {"explode": [1]},
    "C6": {"speed": [1.2]},
    "C7": {"speed": [1]},
    "C14": {"range": [150], "attackDelay": [90], "speed": [2.5, 2.75, 3, 3.25, 3.5],
            "health": [1600, 1900, 2400, 3000, 3600, 4200], "damage": [300, 350, 400, 500, 600, 700],
            "cTime": [1800, 1920, 2040, 2160, 2280, 2400],
            "cResource": [70000, 95000, 145000, 200000, 300000, 400000],
            "hTime": [540, 576, 612, 648, 684, 720], "hResource": [21000, 28500, 43500, 60000, 90000, 120000]},
    "C15": {"range": [150], "attackDelay": [20], "speed": [0.75, 0.8, 0.85, 0.9, 0.95], "health": [8000],
            "damage": [-400, -550, -700, -850, -1000], "cTime": [2400],
            "cResource": [120000, 180000, 256000, 324000, 468000],
            "hTime": [720], "hResource": [36000, 54000, 76800, 97200, 140400]},
    "C16": {"range": [150], "attackDelay": [10], "damage": [-60, -70, -80, -90, -100, -110], "health": [750],
            "cTime": [1200], "cResource": [16000, 25000, 38500, 62500, 75000, 90000]},
    "C17": {"splits": [2, 2, 3, 3, 4, 5]},
    "C18": {"health": [250]},
    "C19": {"range": [200], "cTime": [75], "cResource": [1000000], "zombieSpeedMultiplier": [0.75],
            "zombieHealthMultiplier": [1, 1.1, 1.2, 1.3, 1.4, 1.5],
            "zombieDamageMultiplier": [1, 1.1, 1.2, 1.3, 1.4, 1.5], "resurrectCooldown": [7, 7, 6, 6, 5, 4]},
    "IC7": {"range": [240]},
}
C200 = {"name": "AILooter1", "blocked": True,
        "props": {"speed": [3], "health": [200], "damage": [20], "cTime": [10], "cResource": [10],
                  "cStorage": [10], "bucket": [50], "targetGroup": [3]}}

# How many entries the heal lists hold (the third-generation map reads their lengths).
HTIME_ENTRIES = {**{k: 6 for k in ("C1", "C4", "C5", "C7", "C8", "C14", "C17", "IC4", "IC5")},
                 **{k: 3 for k in ("C6", "IC1", "IC3")}}
NO_HEAL = ("C18", "C19")

# --- the rules (FORMAT.md, "Derived values") ---
SPEED_BY_GROUP = {1: 1.0, 2: 0.9, 3: 1.6, 4: 1.1, 5: 0.8, 6: 1.3}
SPEED_BY_MOVEMENT = {None: 1.0, "fly": 1.5, "burrow": 1.25, "jump": 1.4}
HEALTH_PER_UNIT = {1: 20, 2: 10, 3: 14, 4: 25, 5: 40, 6: 22}
HEALTH_BY_MOVEMENT = {None: 1.0, "fly": 0.8, "burrow": 1.1, "jump": 0.9}
DAMAGE_PER_UNIT = {1: 6, 2: 8, 3: 4, 4: 5, 6: 7}
HEALTH_GROWTH = 0.10       # of the level-1 value, per level
DAMAGE_GROWTH = 1 / 12
PRICE_GROWTH = 0.9
TIME_GROWTH = 0.05


def half_up(x):
    return int(math.floor(x + 0.5))


def round_to(x, step):
    return half_up(x / step) * step


def three_figures(x):
    step = 10 ** max(0, int(math.floor(math.log10(x))) - 2)
    return round_to(x, step)


def trim(values):
    """A list whose entries are all equal is written as one entry."""
    return values[:1] if all(v == values[0] for v in values) else values


def grow(first, growth, levels, rounding):
    return [rounding(first * (1 + growth * n)) for n in range(levels)]


def housing(row):
    storage = row[12]
    return storage[0] if isinstance(storage, list) else storage


def derived(row, levels, stated):
    rid, tg, movement, resource = row[0], row[11], row[8], row[5]
    units = housing(row)
    out = {}
    if "speed" not in stated:
        out["speed"] = [round(SPEED_BY_GROUP[tg] * SPEED_BY_MOVEMENT[movement], 2)]
    if "health" not in stated:
        first = units * HEALTH_PER_UNIT[tg] * HEALTH_BY_MOVEMENT[movement]
        out["health"] = grow(first, HEALTH_GROWTH, levels, lambda v: max(10, round_to(v, 10)))
    if "damage" not in stated:
        out["damage"] = grow(units * DAMAGE_PER_UNIT[tg], DAMAGE_GROWTH, levels, lambda v: max(1, half_up(v)))
    if "cResource" not in stated:
        first = 25 * units * math.sqrt(resource / 4000)
        out["cResource"] = grow(first, PRICE_GROWTH, levels, three_figures)
    if "cTime" not in stated:
        first = 1.5 * units * (resource / 4000) ** 0.25
        entries = HTIME_ENTRIES.get(rid, 1) if rid not in NO_HEAL else levels
        out["cTime"] = trim(grow(first, TIME_GROWTH, entries, lambda v: max(1, half_up(v))))
    return out


def heal(values, entries):
    return [half_up(0.3 * values[min(i, len(values) - 1)]) for i in range(entries)]


STAT_ORDER = ["range", "attackDelay", "speed", "health", "damage", "cTime", "cResource", "cStorage", "bucket",
              "targetGroup", "hTime", "hResource", "explode", "splits", "zombieSpeedMultiplier",
              "zombieHealthMultiplier", "zombieDamageMultiplier", "resurrectCooldown"]


def build():
    table = {}
    for row in ROWS:
        (rid, index, page, order, level, resource, time, cls, movement, pathing, flags, tg, storage,
         bucket) = row
        levels = len(TRAINING[rid]) + 1
        stated = STATED.get(rid, {})
        props = dict(stated)
        props.update(derived(row, levels, stated))
        props["cStorage"] = storage if isinstance(storage, list) else [storage]
        props["bucket"] = [bucket]
        props["targetGroup"] = [tg]
        if rid == "C18":  # the pieces a C17 splits into hatch and house like it
            for stat in ("cTime", "cResource", "cStorage", "bucket"):
                props[stat] = table["C17"]["props"][stat]
        if rid not in NO_HEAL and "hResource" not in stated:
            props["hResource"] = heal(props["cResource"], 5 if rid == "C15" else 6)
            props["hTime"] = heal(props["cTime"], HTIME_ENTRIES.get(rid, 1))
        name, description, title, body, image = TEXTS[rid]
        r = {"index": index, "page": page, "order": order, "level": level, "resource": resource, "time": time,
             "name": name}
        if rid in SHORT_NAMES:
            r["shortName"] = SHORT_NAMES[rid]
        r["description"] = description
        r["stream"] = [title, body, image]
        if rid in UNLOCK:
            r["unlock"] = UNLOCK[rid]
        r["trainingCosts"] = [[price, hours * 3600] for price, hours in TRAINING[rid]]
        if cls:
            r["classType"] = cls
        if movement:
            r["movement"] = movement
        if pathing:
            r["pathing"] = pathing
        if "a" in flags:
            r["antiHeal"] = True
        if "b" in flags:
            r["blocked"] = True
        if "f" in flags:
            r["fake"] = True
        if "d" in flags:
            r["dependent"] = "C17"
        r["props"] = {k: props[k] for k in STAT_ORDER if k in props}
        table[rid] = r
    # C11 moves at 1.125 times C12's speed (the raid planners' spawn distances rest on it).
    table["C11"]["props"]["speed"] = [round(1.125 * table["C12"]["props"]["speed"][0], 4)]
    table["C200"] = C200
    return table


def number(v):
    if isinstance(v, float) and v.is_integer():
        v = int(v)
    return json.dumps(v)


def dump(table):
    lines = ["{"]
    for i, (rid, row) in enumerate(table.items()):
        lines.append(f'  "{rid}": {{')
        fields = list(row.items())
        for j, (key, value) in enumerate(fields):
            comma = "," if j + 1 < len(fields) else ""
            if key == "props":
                lines.append('    "props": {')
                stats = list(value.items())
                for k, (stat, values) in enumerate(stats):
                    inner = ", ".join(number(v) for v in values)
                    lines.append(f'      "{stat}": [{inner}]' + ("," if k + 1 < len(stats) else ""))
                lines.append("    }" + comma)
            else:
                lines.append(f'    "{key}": {json.dumps(value)}{comma}')
        lines.append("  }" + ("," if i + 1 < len(table) else ""))
    lines.append("}")
    return "\n".join(lines) + "\n"


# --- the rebalanced table ---
# Per row: the kind class (None: a plain creep), other scalar fields, and the stats that differ
# from the live row. Rows not listed equal the live row; every row loses its heal columns (the
# creature locker gives them their own), and C19 has no rebalanced row.
REBALANCED = {
    "C1": ("Pokeyv2", {}, {"health": [300, 330, 360, 390, 420, 450], "damage": [90, 105, 120, 135, 150, 165],
                           "bucket": [20]}),
    "C2": ("Octooozev2", {}, {"damage": [30, 30, 40, 50, 60, 70], "bucket": [20]}),
    "C3": ("Boltv2", {}, {"health": [600, 660, 720, 780, 840, 900], "damage": [45, 60, 75, 105, 135, 165],
                          "bucket": [30]}),
    "C4": ("Fink", {}, {"health": [350, 400, 450, 500, 550, 600], "damage": [450, 495, 570, 645, 705, 780],
                        "bucket": [30]}),
    "C5": ("Eyera", {}, {"bucket": [100]}),
    "C6": ("Ichiv2", {}, {"health": [2000, 2100, 2200, 2300, 2400, 2500], "damage": [75, 90, 105, 120, 143, 165]}),
    "C7": ("Banditov2", {}, {"health": [750, 825, 900, 975, 1125, 1200], "damage": [300, 375, 450, 525, 600, 675]}),
    "C8": ("Fang", {}, {"health": [600, 630, 660, 720, 750, 780], "damage": [1200, 1280, 1360, 1440, 1520, 1600]}),
    "C9": ("Brain", {}, {"health": [1300, 1400, 1500, 1600, 1700, 1800], "damage": [340, 380, 420, 460, 500, 540]}),
    "C10": (None, {}, {"damage": [200, 240, 260, 280, 300, 340]}),
    "C11": ("ProjectXv2", {}, {"health": [1200, 1350, 1425, 1500, 1650, 1800]}),
    "C12": ("DIVEv2", {}, {}),
    "C13": ("Wormzer", {}, {"health": [900, 1200, 1650, 1950, 2250, 2550],
                            "damage": [600, 800, 1100, 1200, 1300, 1400]}),
    "C14": ("Teratornv2", {}, {}),
    "C15": ("Zafreetiv2", {}, {"range": [10], "attackDelay": [30], "damage": [-800, -1100, -1400, -1700, -2100]}),
    "C16": ("Vorgv2", {}, {"altitude": [61], "range": [200], "speed": [2.5, 2.75, 3, 3.25, 3.5],
                           "damage": [-30, -35, -40, -45, -50, -55]}),
    "C17": ("Slimeattikus", {}, {}),
    "C18": (None, {"index": 18, "page": 3, "order": 2}, {}),
    "IC1": ("Spurtz", {}, {"bucket": [20]}),
    "IC2": (None, {}, {"bucket": [20]}),
    "IC3": (None, {}, {"bucket": [20]}),
    "IC4": (None, {}, {"bucket": [20]}),
    "IC5": ("Balthazar", {}, {"bucket": [60]}),
    "IC6": (None, {}, {"bucket": [60]}),
    "IC7": ("Sabnoxv2", {}, {"bucket": [90]}),
    "IC8": ("KingWormzer", {}, {}),
    "C200": (None, {}, {}),
}
FIELD_ORDER = ["index", "page", "order", "level", "resource", "time", "name", "shortName", "description", "stream",
               "unlock", "trainingCosts", "classType", "movement", "pathing", "antiHeal", "blocked", "fake",
               "dependent", "props"]
REBALANCED_STAT_ORDER = ["altitude"] + STAT_ORDER


def rebalance(live):
    table = {}
    for rid, row in live.items():
        if rid not in REBALANCED:
            continue
        cls, fields, stats = REBALANCED[rid]
        r = copy.deepcopy(row)
        r.pop("classType", None)
        if cls:
            r["classType"] = cls
        r.update(fields)
        props = {k: v for k, v in r["props"].items() if k not in ("hTime", "hResource")}
        props.update(stats)
        r["props"] = {k: props[k] for k in REBALANCED_STAT_ORDER if k in props}
        table[rid] = {k: r[k] for k in FIELD_ORDER if k in r}
    return table


def main():
    live = build()
    outputs = [(OUT, dump(live)), (REBALANCED_OUT, dump(rebalance(live)))]
    if "--check" in sys.argv[1:]:
        stale = [out for out, text in outputs if not out.exists() or out.read_text() != text]
        for out in stale:
            print(f"{out} differs from what tools/creatures/derive_creatures.py writes; run it", file=sys.stderr)
        return 1 if stale else 0
    for out, text in outputs:
        out.parent.mkdir(parents=True, exist_ok=True)
        out.write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
