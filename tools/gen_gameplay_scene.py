#!/usr/bin/env python3
"""Writes the gameplay scene, assets/scenes/Gameplay.json, the hero rig it instances,
assets/prefabs/HeroRig.json, their materials, assets/materials/NAME.json, and the grid of
level buttons in assets/scenes/LevelSelection.json, from the house and its levels
described in tools/gameplay_house.json.

The description names rooms, walls with their doors and windows, the grounds, the
furniture (by kind, from the library below), and the levels with their task zones. This
tool turns it into primitives with materials and colliders, the hero rig (the hero with
her ragdoll, camera and on-screen controls), the level controller with its panels and
sounds, and for each task its trigger zone and cutscene.

Standard library only; the same description gives the same files, byte for byte.
Run it from anywhere: python3 tools/gen_gameplay_scene.py
"""
import copy
import json
import math
import os
import sys

from make_pictures import PORTRAIT_ROWS

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DESCRIPTION = os.path.join(ROOT, "tools", "gameplay_house.json")
ASSETS = os.path.join(ROOT, "assets")

WALL_HEIGHT = 2.8
WALL_THICKNESS = 0.2
DOOR_HEIGHT = 2.1
GROUND_DEPTH = 0.3
ZONE_SIZE = [1.4, 2.0, 1.4]
ZONE_WAIT = 1.0  # seconds between a counted task and the next zone
UI_SIZE = [1280, 720]


class DescriptionError(Exception):
    pass


# ---------------------------------------------------------------------------------------
# Scene objects. References between objects are held as Node objects and written as
# paths once the tree is complete, so a node may be referred to before it has a parent.
# A node that stands for a prefab keeps the prefab's objects below it, so references
# into it resolve as they will in the instance; the scene writes it as an instance with
# its overrides, and the prefab's own file holds its objects.

class Node:
    def __init__(self, name, position=None, rotation=None, scale=None, tag=None, active=True, layer=0):
        if not name or "/" in name:
            raise DescriptionError(f"bad object name {name!r}")
        self.name = name
        self.tag = tag
        self.layer = layer
        self.active = active
        self.position = position
        self.rotation = rotation
        self.scale = scale
        self.components = []
        self.children = []
        self.parent = None
        self.prefab = None
        self.overrides = {}

    def add(self, child):
        if any(c.name == child.name for c in self.children):
            raise DescriptionError(f"two objects named {child.name!r} under {self.path()}")
        child.parent = self
        self.children.append(child)
        return child

    def component(self, type_name, fields=None, enabled=True):
        self.components.append((type_name, fields or {}, enabled))
        return self

    def find(self, name):
        """The first descendant of that name, depth first."""
        for child in self.children:
            if child.name == name:
                return child
            found = child.find(name)
            if found is not None:
                return found
        return None

    def path(self):
        return self.name if self.parent is None else self.parent.path() + "/" + self.name

    def override(self, node, field, value):
        """On an instance: this scene's value of `field` ("Component.field") of `node`, one of
        the prefab's objects."""
        inner = node.path()[len(self.path()) + 1:]
        self.overrides[f"{inner}/{field}" if inner else field] = value


def resolve(value):
    if isinstance(value, Node):
        return value.path()
    if isinstance(value, dict):
        return {k: resolve(v) for k, v in value.items()}
    if isinstance(value, list):
        return [resolve(v) for v in value]
    return value


def component_json(type_name, fields, enabled):
    out = {"type": type_name}
    if not enabled:
        out["enabled"] = False
    if fields:
        out["fields"] = resolve(fields)
    return out


def node_json(node, expand=False):
    """The node as its file writes it; a prefab's node as an instance, unless `expand`."""
    if node.prefab and not expand:
        out = {"prefab": node.prefab}
        if node.overrides:
            out["overrides"] = resolve(node.overrides)
        return out
    out = {"name": node.name}
    if node.tag:
        out["tag"] = node.tag
    if node.layer:
        out["layer"] = node.layer
    if not node.active:
        out["active"] = False
    for key in ("position", "rotation", "scale"):
        value = getattr(node, key)
        if value is not None:
            out[key] = [clean_number(v) for v in value]
    if node.components:
        out["components"] = [component_json(*c) for c in node.components]
    if node.children:
        out["children"] = [node_json(c) for c in node.children]
    return out


# ---------------------------------------------------------------------------------------
# Writing: 2-space indent, short lists and records on one line, numbers rounded to the
# millimetre and written without trailing zeros.

LINE = 110


def clean_number(v):
    if isinstance(v, bool) or not isinstance(v, (int, float)):
        return v
    r = round(float(v), 4)
    if r == int(r):
        return int(r)
    return r


def inline(value):
    if isinstance(value, dict):
        return "{" + ", ".join(json.dumps(k) + ": " + inline(v) for k, v in value.items()) + "}"
    if isinstance(value, list):
        return "[" + ", ".join(inline(v) for v in value) + "]"
    return json.dumps(clean_number(value), ensure_ascii=False)


def is_node(value):
    return isinstance(value, dict) and "name" in value and ("children" in value or "components" in value)


def dump(value, indent=0):
    pad = " " * indent
    flat = inline(value)
    if not isinstance(value, (dict, list)) or (not is_node(value) and len(pad) + len(flat) <= LINE):
        return flat
    inner = " " * (indent + 2)
    if isinstance(value, list):
        if not value:
            return "[]"
        return "[\n" + ",\n".join(inner + dump(v, indent + 2) for v in value) + "\n" + pad + "]"
    items = []
    for k, v in value.items():
        head = inner + json.dumps(k) + ": "
        items.append(head + dump(v, indent + 2))
    return "{\n" + ",\n".join(items) + "\n" + pad + "}"


def write_file(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write(text)


# ---------------------------------------------------------------------------------------
# Rotations, as the engine reads Euler angles: z about Forward, then x about Right, then
# y about Up, positive angles turning Forward towards Right (y) and towards Down (x).

def euler_matrix(rot):
    x, y, z = (math.radians(a) for a in rot)
    cx, sx, cy, sy, cz, sz = math.cos(x), math.sin(x), math.cos(y), math.sin(y), math.cos(z), math.sin(z)
    ry = [[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]]
    rx = [[1, 0, 0], [0, cx, -sx], [0, sx, cx]]
    rz = [[cz, -sz, 0], [sz, cz, 0], [0, 0, 1]]
    return matmul(ry, matmul(rx, rz))


def matmul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def turn(rot, v):
    m = euler_matrix(rot)
    return [sum(m[i][k] * v[k] for k in range(3)) for i in range(3)]


def look_rotation(eye, target):
    d = [target[i] - eye[i] for i in range(3)]
    flat = math.hypot(d[0], d[2])
    return [math.degrees(math.atan2(-d[1], flat)), math.degrees(math.atan2(d[0], d[2])), 0]


def local_to_world(origin, yaw, local):
    t = turn([0, yaw, 0], local)
    return [origin[0] + t[0], origin[1] + t[1], origin[2] + t[2]]


# ---------------------------------------------------------------------------------------
# Primitives. A part is one shape in a material; `size` is its extent in metres along its
# own axes. Parts that are `solid` block the player.

MESH_SCALE = {
    "Box": lambda s: s,
    "Sphere": lambda s: s,
    "Cylinder": lambda s: s,
    "Capsule": lambda s: [s[0], s[1] / 2, s[2]],  # the capsule mesh is 2 tall
    "Plane": lambda s: [s[0] / 10, 1, s[2] / 10],  # and the plane 10 x 10
    "Quad": lambda s: s,
}


def P(name, mesh, pos, size, mat, rot=None, solid=True):
    return {"name": name, "mesh": mesh, "pos": pos, "size": size, "mat": mat, "rot": rot, "solid": solid}


def part_node(part, with_collider):
    n = Node(part["name"], position=part["pos"], rotation=part["rot"], scale=MESH_SCALE[part["mesh"]](part["size"]))
    n.component("MeshRenderer", {"material": part["mat"], "mesh": part["mesh"]})
    if with_collider:
        n.component("BoxCollider")
    return n


def part_bounds(parts):
    lo, hi = [math.inf] * 3, [-math.inf] * 3
    for p in parts:
        half = [s / 2 for s in p["size"]]
        for cx in (-1, 1):
            for cy in (-1, 1):
                for cz in (-1, 1):
                    corner = [cx * half[0], cy * half[1], cz * half[2]]
                    if p["rot"]:
                        corner = turn(p["rot"], corner)
                    for i in range(3):
                        v = corner[i] + p["pos"][i]
                        lo[i], hi[i] = min(lo[i], v), max(hi[i], v)
    return lo, hi


def build_object(name, parts, collider="bounds", position=None, yaw=0, active=True):
    """An object of parts. collider: "bounds" gives the object one box around its solid
    parts, "parts" a box per solid part, "none" none at all."""
    root = Node(name, position=position, rotation=[0, yaw, 0] if yaw else None, active=active)
    solid = [p for p in parts if p["solid"]]
    if collider == "bounds" and solid:
        lo, hi = part_bounds(solid)
        root.component("BoxCollider", {"center": [(lo[i] + hi[i]) / 2 for i in range(3)],
                                       "size": [hi[i] - lo[i] for i in range(3)]})
    for p in parts:
        root.add(part_node(p, collider == "parts" and p["solid"]))
    return root


# ---------------------------------------------------------------------------------------
# Furniture and props. Each kind takes its options and gives its parts in its own frame:
# origin on the floor at the middle of its footprint, its front (where a person uses it)
# towards +Z.

def legs(w, d, h, mat, inset=0.05, t=0.04):
    xs, zs = w / 2 - inset, d / 2 - inset
    return [P(f"Leg{i + 1}", "Box", [x, h / 2, z], [t, h, t], mat)
            for i, (x, z) in enumerate([(-xs, -zs), (xs, -zs), (-xs, zs), (xs, zs)])]


def k_bed(o):
    w, l = o.get("width", 0.9), o.get("length", 2.0)
    parts = [
        P("Frame", "Box", [0, 0.15, 0], [w + 0.08, 0.3, l], o.get("frame", "Oak")),
        P("Mattress", "Box", [0, 0.4, 0.02], [w, 0.2, l - 0.06], "Linen"),
        P("Headboard", "Box", [0, 0.5, -l / 2 + 0.04], [w + 0.08, 1.0, 0.08], o.get("frame", "Oak")),
        P("Blanket", "Box", [0, 0.52, l * 0.15], [w + 0.04, 0.06, l * 0.62], o.get("blanket", "Blanket"), solid=False),
    ]
    if w > 1.2:
        parts += [P(f"Pillow{i + 1}", "Box", [x, 0.56, -l / 2 + 0.3], [w * 0.42, 0.12, 0.35], "White", solid=False)
                  for i, x in enumerate((-w / 4, w / 4))]
    else:
        parts.append(P("Pillow", "Box", [0, 0.56, -l / 2 + 0.3], [w * 0.7, 0.12, 0.35], "White", solid=False))
    return parts


def k_nightstand(o):
    return [
        P("Body", "Box", [0, 0.27, 0], [0.45, 0.54, 0.4], o.get("mat", "Oak")),
        P("Drawer", "Box", [0, 0.36, 0.201], [0.38, 0.14, 0.01], "OakDark", solid=False),
        P("LampBase", "Cylinder", [0.08, 0.57, -0.05], [0.12, 0.06, 0.12], "Brass", solid=False),
        P("LampStem", "Cylinder", [0.08, 0.72, -0.05], [0.025, 0.26, 0.025], "Brass", solid=False),
        P("LampShade", "Cylinder", [0.08, 0.9, -0.05], [0.24, 0.18, 0.24], "LampShade", solid=False),
    ]


def k_wardrobe(o):
    w, h, d = o.get("width", 1.6), o.get("height", 2.1), 0.6
    mat = o.get("mat", "Oak")
    return [
        P("Body", "Box", [0, h / 2, 0], [w, h, d], mat),
        P("DoorGap", "Box", [0, h / 2, d / 2 + 0.003], [0.02, h - 0.1, 0.005], "OakDark", solid=False),
        P("HandleL", "Box", [-0.07, h / 2, d / 2 + 0.01], [0.02, 0.25, 0.02], "Brass", solid=False),
        P("HandleR", "Box", [0.07, h / 2, d / 2 + 0.01], [0.02, 0.25, 0.02], "Brass", solid=False),
    ]


def k_dresser(o):
    parts = [P("Body", "Box", [0, 0.42, 0], [1.2, 0.84, 0.45], o.get("mat", "Oak"))]
    parts += [P(f"Drawer{i + 1}", "Box", [0, 0.16 + i * 0.25, 0.226], [1.1, 0.2, 0.01], "OakDark", solid=False)
              for i in range(3)]
    parts += [P("MirrorFrame", "Box", [0, 1.22, -0.19], [0.86, 0.76, 0.03], "OakDark", solid=False),
              P("Mirror", "Box", [0, 1.22, -0.17], [0.78, 0.68, 0.01], "Mirror", solid=False)]
    return parts


def k_desk(o):
    w, d, h = o.get("width", 1.1), 0.55, 0.74
    return [P("Top", "Box", [0, h, 0], [w, 0.04, d], o.get("mat", "White"))] + legs(w, d, h, "Steel") + [
        P("Lamp", "Cylinder", [w / 2 - 0.15, h + 0.15, -0.15], [0.06, 0.3, 0.06], "ToyYellow", solid=False),
        P("Books", "Box", [-w / 2 + 0.2, h + 0.06, -0.12], [0.25, 0.08, 0.2], "ToyBlue", solid=False),
    ]


def k_chair(o):
    mat = o.get("mat", "Oak")
    return [P("Seat", "Box", [0, 0.45, 0], [0.45, 0.05, 0.45], mat),
            P("Back", "Box", [0, 0.72, -0.2], [0.45, 0.5, 0.04], mat)] + legs(0.45, 0.45, 0.45, mat, inset=0.03)


def k_table(o):
    w, d, h = o.get("width", 1.8), o.get("depth", 1.0), o.get("height", 0.75)
    mat = o.get("mat", "Oak")
    return [P("Top", "Box", [0, h - 0.02, 0], [w, 0.04, d], mat)] + legs(w, d, h - 0.04, mat, inset=0.08, t=0.07)


def k_round_table(o):
    return [P("Top", "Cylinder", [0, 0.73, 0], [1.0, 0.04, 1.0], o.get("mat", "White")),
            P("Stem", "Cylinder", [0, 0.37, 0], [0.08, 0.7, 0.08], "Steel"),
            P("Foot", "Cylinder", [0, 0.02, 0], [0.5, 0.04, 0.5], "Steel")]


def k_counter(o):
    length, d = o["length"], 0.6
    parts = [P("Base", "Box", [0, 0.43, 0], [length, 0.86, d], "Cabinet"),
             P("Top", "Box", [0, 0.88, 0.01], [length + 0.02, 0.04, d + 0.02], "Countertop")]
    doors = max(1, int(length / 0.6))
    for i in range(1, doors):
        parts.append(P(f"DoorLine{i}", "Box", [-length / 2 + i * length / doors, 0.45, d / 2 + 0.003],
                       [0.01, 0.7, 0.005], "OakDark", solid=False))
    if "sink" in o:
        x = o["sink"]
        parts += [P("Basin", "Box", [x, 0.905, 0.02], [0.6, 0.01, 0.42], "Steel", solid=False),
                  P("Faucet", "Cylinder", [x, 1.0, -0.2], [0.03, 0.2, 0.03], "Steel", solid=False),
                  P("Spout", "Box", [x, 1.09, -0.13], [0.03, 0.03, 0.16], "Steel", solid=False)]
    if "stove" in o:
        x = o["stove"]
        parts += [P("Hob", "Box", [x, 0.905, 0.02], [0.6, 0.01, 0.55], "Black", solid=False),
                  P("OvenDoor", "Box", [x, 0.45, d / 2 + 0.006], [0.56, 0.5, 0.01], "Screen", solid=False)]
        parts += [P(f"Burner{i + 1}", "Cylinder", [x + dx, 0.913, 0.02 + dz], [0.18, 0.006, 0.18], "Burner", solid=False)
                  for i, (dx, dz) in enumerate([(-0.14, -0.13), (0.14, -0.13), (-0.14, 0.13), (0.14, 0.13)])]
        parts.append(P("Hood", "Box", [x, 1.75, -0.15], [0.6, 0.3, 0.3], "Steel", solid=False))
    if o.get("upper"):
        parts.append(P("Splashback", "Box", [0, 1.2, -d / 2 + 0.01], [length, 0.6, 0.02], "Tile", solid=False))
    for i, (x0, x1) in enumerate(o.get("upper", [])):
        parts.append(P(f"UpperCabinet{i + 1}", "Box", [(x0 + x1) / 2, 1.85, -0.125], [x1 - x0, 0.7, 0.35],
                       "Cabinet", solid=False))
    return parts


def k_fridge(o):
    return [P("Body", "Box", [0, 0.95, 0], [0.8, 1.9, 0.7], "White"),
            P("Split", "Box", [0, 1.25, 0.351], [0.78, 0.01, 0.005], "Steel", solid=False),
            P("HandleTop", "Box", [0.32, 1.55, 0.365], [0.03, 0.4, 0.03], "Steel", solid=False),
            P("HandleBottom", "Box", [0.32, 0.85, 0.365], [0.03, 0.4, 0.03], "Steel", solid=False),
            P("Drawing", "Box", [-0.15, 1.5, 0.353], [0.2, 0.25, 0.003], "Art2", solid=False)]


def k_high_chair(o):
    return legs(0.45, 0.45, 0.8, "White", inset=0.03) + [
        P("Seat", "Box", [0, 0.8, 0], [0.4, 0.05, 0.4], "ToyBlue"),
        P("Back", "Box", [0, 1.05, -0.18], [0.4, 0.45, 0.04], "ToyBlue"),
        P("Tray", "Box", [0, 1.0, 0.22], [0.45, 0.03, 0.25], "White")] + [
        # Arms from the seat up under the tray, on which it rests.
        P(f"Arm{side}", "Box", [x, 0.905, 0.07], [0.04, 0.16, 0.46], "ToyBlue", solid=False)
        for side, x in (("L", -0.18), ("R", 0.18))]


def k_washer(o):
    door = "Glass" if o.get("dryer") is None else "Screen"
    return [P("Body", "Box", [0, 0.425, 0], [0.62, 0.85, 0.6], "White"),
            P("Panel", "Box", [0, 0.79, 0.301], [0.6, 0.08, 0.005], "Steel", solid=False),
            P("DoorRing", "Cylinder", [0, 0.42, 0.302], [0.46, 0.01, 0.46], "Steel", [90, 0, 0], solid=False),
            P("Door", "Cylinder", [0, 0.42, 0.306], [0.38, 0.01, 0.38], door, [90, 0, 0], solid=False)]


def k_basket(o):
    return [P("Basket", "Cylinder", [0, 0.2, 0], [0.5, 0.4, 0.5], "Wicker"),
            P("Clothes", "Sphere", [0, 0.38, 0], [0.46, 0.18, 0.46], o.get("cloth", "Cloth"), solid=False)]


def k_ironing_board(o):
    return [P("Board", "Box", [0, 0.86, 0], [1.3, 0.03, 0.38], "Cloth"),
            P("LegA", "Box", [0, 0.428, 0], [0.03, 0.97, 0.3], "Steel", [0, 0, 30]),
            P("LegB", "Box", [0, 0.428, 0], [0.03, 0.97, 0.3], "Steel", [0, 0, -30])]


def k_utility_sink(o):
    return [P("Cabinet", "Box", [0, 0.43, 0], [0.7, 0.86, 0.55], "White"),
            P("Basin", "Box", [0, 0.87, 0.02], [0.5, 0.02, 0.4], "Steel", solid=False),
            P("Faucet", "Cylinder", [0, 0.985, -0.2], [0.03, 0.25, 0.03], "Steel", solid=False)]


def k_wall_shelf(o):
    w = o.get("width", 1.2)
    parts = [P("Plank", "Box", [0, 0, 0.12], [w, 0.03, 0.25], "Oak", solid=False)]
    colours = ["ToyBlue", "ToyRed", "White", "ToyGreen", "ToyYellow"]
    count = max(1, int(w / 0.3))
    for i in range(count):
        x = -w / 2 + (i + 0.5) * w / count
        parts.append(P(f"Bottle{i + 1}", "Cylinder", [x, 0.13, 0.12], [0.1, 0.24, 0.1], colours[i % len(colours)],
                       solid=False))
    return parts


def k_tv_unit(o):
    return [P("Stand", "Box", [0, 0.25, 0], [1.8, 0.5, 0.45], "OakDark"),
            P("Foot", "Box", [0, 0.52, -0.05], [0.3, 0.04, 0.2], "Black", solid=False),
            P("TV", "Box", [0, 0.92, -0.05], [1.3, 0.76, 0.05], "Black", solid=False),
            P("Screen", "Box", [0, 0.92, -0.024], [1.24, 0.7, 0.003], "Screen", solid=False)]


def k_sofa(o):
    w, d = o.get("width", 2.2), 0.9
    mat = o.get("mat", "Fabric")
    parts = [P("Base", "Box", [0, 0.22, 0], [w, 0.44, d], mat),
             P("Back", "Box", [0, 0.66, -d / 2 + 0.11], [w, 0.5, 0.22], mat),
             P("ArmL", "Box", [-w / 2 + 0.09, 0.55, 0], [0.18, 0.3, d], mat),
             P("ArmR", "Box", [w / 2 - 0.09, 0.55, 0], [0.18, 0.3, d], mat)]
    seats = 3 if w > 1.5 else 1
    inner = w - 0.36
    for i in range(seats):
        x = -inner / 2 + (i + 0.5) * inner / seats
        parts.append(P(f"Cushion{i + 1}", "Box", [x, 0.5, 0.06], [inner / seats - 0.03, 0.12, d - 0.26],
                       o.get("cushion", "Cushion"), solid=False))
    if seats > 1:
        parts += [P("PillowL", "Box", [-inner / 2 + 0.25, 0.72, -0.18], [0.4, 0.35, 0.12], "Cushion2", [-10, 0, 0],
                    solid=False),
                  P("PillowR", "Box", [inner / 2 - 0.25, 0.72, -0.18], [0.4, 0.35, 0.12], "Cushion2", [-10, 0, 0],
                    solid=False)]
    return parts


def k_coffee_table(o):
    return [P("Top", "Box", [0, 0.42, 0], [1.1, 0.05, 0.6], "Oak")] + legs(1.1, 0.6, 0.4, "OakDark") + [
        P("Magazine", "Box", [0.2, 0.452, 0.05], [0.3, 0.01, 0.22], "Art1", [0, 15, 0], solid=False),
        P("Bowl", "Sphere", [-0.25, 0.47, 0], [0.22, 0.1, 0.22], "Terracotta", solid=False)]


def k_rug(o):
    return [P("Rug", "Box", [0, 0.005, 0], [o["width"], 0.01, o["depth"]], o.get("mat", "Carpet"), solid=False)]


def k_bookshelf(o):
    w, h, d = o.get("width", 1.2), 1.9, 0.32
    parts = [P("SideL", "Box", [-w / 2 + 0.015, h / 2, 0], [0.03, h, d], "OakDark"),
             P("SideR", "Box", [w / 2 - 0.015, h / 2, 0], [0.03, h, d], "OakDark"),
             P("Back", "Box", [0, h / 2, -d / 2 + 0.01], [w - 0.06, h, 0.02], "Oak")]
    colours = ["ToyRed", "ToyBlue", "ToyGreen", "ToyYellow", "Art1", "White"]
    shelves = 5
    for s in range(shelves):
        y = 0.02 + s * (h - 0.04) / (shelves - 1)
        parts.append(P(f"Shelf{s + 1}", "Box", [0, y, 0], [w - 0.06, 0.03, d - 0.02], "OakDark", solid=False))
        if s == shelves - 1:
            continue
        x = -w / 2 + 0.06
        for b in range(8):
            width = 0.06 + 0.02 * ((b * 7 + s * 3) % 3)
            height = 0.22 + 0.03 * ((b * 5 + s) % 3)
            if x + width > w / 2 - 0.05:
                break
            parts.append(P(f"Book{s + 1}_{b + 1}", "Box", [x + width / 2, y + 0.015 + height / 2, 0.01],
                           [width, height, 0.22], colours[(b + s * 2) % len(colours)], solid=False))
            x += width + 0.01
    return parts


def k_floor_lamp(o):
    return [P("Base", "Cylinder", [0, 0.02, 0], [0.3, 0.04, 0.3], "Steel"),
            P("Pole", "Cylinder", [0, 0.8, 0], [0.04, 1.6, 0.04], "Steel"),
            P("Shade", "Cylinder", [0, 1.6, 0], [0.4, 0.3, 0.4], "LampShade", solid=False)]


def k_plant(o):
    s = o.get("size", 1.0)
    return [P("Pot", "Cylinder", [0, 0.2 * s, 0], [0.4 * s, 0.4 * s, 0.4 * s], "Terracotta"),
            P("Leaves", "Sphere", [0, 0.7 * s, 0], [0.7 * s, 0.7 * s, 0.7 * s], "Leaf", solid=False),
            P("Sprout", "Sphere", [0.1 * s, 1.0 * s, 0.05 * s], [0.45 * s, 0.45 * s, 0.45 * s], "LeafLight",
              solid=False)]


def k_toy_box(o):
    return [P("Chest", "Box", [0, 0.25, 0], [0.9, 0.5, 0.5], "ToyRed"),
            P("Lid", "Box", [0, 0.52, 0], [0.92, 0.04, 0.52], "ToyYellow"),
            P("Star", "Box", [0, 0.28, 0.252], [0.16, 0.16, 0.005], "ToyYellow", [0, 0, 45], solid=False)]


def k_block(o):
    s = o.get("size", 0.14)
    return [P("Block", "Box", [0, s / 2, 0], [s, s, s], o.get("mat", "ToyBlue"), [0, o.get("turn", 0), 0], solid=False)]


def k_ball(o):
    return [P("Ball", "Sphere", [0, 0.11, 0], [0.22, 0.22, 0.22], o.get("mat", "ToyRed"), solid=False)]


def k_teddy(o):
    return [P("Body", "Sphere", [0, 0.13, 0], [0.24, 0.26, 0.2], "Teddy", solid=False),
            P("Head", "Sphere", [0, 0.33, 0.01], [0.17, 0.17, 0.17], "Teddy", solid=False),
            P("EarL", "Sphere", [-0.07, 0.41, 0], [0.06, 0.06, 0.04], "TeddyDark", solid=False),
            P("EarR", "Sphere", [0.07, 0.41, 0], [0.06, 0.06, 0.04], "TeddyDark", solid=False),
            P("Nose", "Sphere", [0, 0.32, 0.09], [0.05, 0.04, 0.04], "TeddyDark", solid=False)]


def k_toy_car(o):
    return [P("Body", "Box", [0, 0.035, 0], [0.14, 0.07, 0.26], "ToyGreen", [0, o.get("turn", 0), 0], solid=False),
            P("Cabin", "Box", [0, 0.085, -0.02], [0.12, 0.05, 0.12], "Glass", [0, o.get("turn", 0), 0], solid=False)]


def k_shoe_rack(o):
    parts = [P("Rack", "Box", [0, 0.25, 0], [0.9, 0.5, 0.32], "Oak")]
    colours = ["Black", "ToyRed", "ToyBlue", "White"]
    for i in range(4):
        parts.append(P(f"Shoe{i + 1}", "Box", [-0.33 + i * 0.22, 0.545, 0.02], [0.1, 0.09, 0.26], colours[i],
                       solid=False))
    return parts


def k_coat_rack(o):
    return [P("Pole", "Cylinder", [0, 0.9, 0], [0.05, 1.8, 0.05], "OakDark"),
            P("Foot", "Cylinder", [0, 0.02, 0], [0.4, 0.04, 0.4], "OakDark"),
            P("CoatA", "Capsule", [0.12, 1.25, 0], [0.3, 0.8, 0.2], "Denim", solid=False),
            P("CoatB", "Capsule", [-0.1, 1.3, 0.05], [0.28, 0.7, 0.2], "FabricRed", solid=False)]


def k_console(o):
    return k_table({"width": 1.0, "depth": 0.35, "height": 0.8, "mat": "OakDark"}) + [
        P("Vase", "Cylinder", [0.3, 0.92, 0], [0.12, 0.24, 0.12], "TileBlue", solid=False),
        P("Flowers", "Sphere", [0.3, 1.1, 0], [0.2, 0.18, 0.2], "FlowerPink", solid=False),
        P("KeyBowl", "Sphere", [-0.2, 0.81, 0], [0.18, 0.06, 0.18], "Brass", solid=False)]


def k_bathtub(o):
    length, w, h = 1.7, 0.75, 0.55
    return [P("Bottom", "Box", [0, 0.05, 0], [length, 0.1, w], "White"),
            P("SideBack", "Box", [0, h / 2, -w / 2 + 0.04], [length, h, 0.08], "White"),
            P("SideFront", "Box", [0, h / 2, w / 2 - 0.04], [length, h, 0.08], "White"),
            P("EndL", "Box", [-length / 2 + 0.04, h / 2, 0], [0.08, h, w], "White"),
            P("EndR", "Box", [length / 2 - 0.04, h / 2, 0], [0.08, h, w], "White"),
            P("Faucet", "Cylinder", [length / 2 - 0.04, 0.7, -0.2], [0.04, 0.3, 0.04], "Steel", solid=False),
            P("Spout", "Box", [length / 2 - 0.12, 0.82, -0.2], [0.16, 0.03, 0.03], "Steel", solid=False)]


def k_toilet(o):
    return [P("Base", "Box", [0, 0.2, 0.05], [0.36, 0.4, 0.5], "White"),
            P("Seat", "Box", [0, 0.42, 0.08], [0.4, 0.04, 0.46], "White"),
            P("Tank", "Box", [0, 0.62, -0.2], [0.42, 0.4, 0.18], "White"),
            P("Flush", "Box", [0, 0.83, -0.2], [0.08, 0.02, 0.05], "Steel", solid=False)]


def k_vanity(o):
    return [P("Cabinet", "Box", [0, 0.4, 0], [0.8, 0.8, 0.48], "White"),
            P("Top", "Box", [0, 0.82, 0], [0.84, 0.04, 0.5], "Marble"),
            P("Basin", "Box", [0, 0.845, 0.03], [0.45, 0.01, 0.32], "Steel", solid=False),
            P("Faucet", "Cylinder", [0, 0.93, -0.18], [0.03, 0.18, 0.03], "Steel", solid=False),
            P("Splashback", "Box", [0, 0.97, -0.23], [0.84, 0.26, 0.02], "Marble", solid=False),
            P("Mirror", "Box", [0, 1.5, -0.23], [0.7, 0.8, 0.02], "Mirror", solid=False),
            P("Cup", "Cylinder", [0.3, 0.89, -0.15], [0.07, 0.1, 0.07], "ToyGreen", solid=False)]


def k_towel_rail(o):
    return [P("Bar", "Box", [0, 1.1, 0.05], [0.6, 0.03, 0.03], "Steel", solid=False),
            P("Towel", "Box", [0, 0.95, 0.07], [0.5, 0.35, 0.03], o.get("mat", "TowelBlue"), solid=False)]


def k_curtains(o):
    w = o["width"]
    mat = o.get("mat", "Curtain")
    return [P("Rod", "Cylinder", [0, 2.3, 0.06], [0.03, w + 0.9, 0.03], "Brass", [0, 0, 90], solid=False),
            P("Left", "Box", [-(w / 2 + 0.15), 1.35, 0.08], [0.4, 1.9, 0.04], mat, solid=False),
            P("Right", "Box", [w / 2 + 0.15, 1.35, 0.08], [0.4, 1.9, 0.04], mat, solid=False)]


def k_coffee_machine(o):
    # Solid, so that at the coffee task the hero camera stops in front of it, not inside.
    return [P("Body", "Box", [0, 0.16, 0], [0.22, 0.32, 0.28], "Black"),
            P("Spout", "Box", [0, 0.2, 0.12], [0.08, 0.04, 0.06], "Steel", solid=False),
            P("Cup", "Cylinder", [0, 0.04, 0.1], [0.08, 0.08, 0.08], "White", solid=False)]


def k_picture(o):
    w, h = o.get("width", 0.6), o.get("height", 0.45)
    return [P("Frame", "Box", [0, 0, 0.015], [w, h, 0.03], "OakDark", solid=False),
            P("Art", "Box", [0, 0, 0.032], [w - 0.08, h - 0.08, 0.004], o.get("mat", "Art1"), solid=False)]


def k_wall_clock(o):
    return [P("Face", "Cylinder", [0, 0, 0.02], [0.35, 0.04, 0.35], "White", [90, 0, 0], solid=False),
            P("Hour", "Box", [0, 0.04, 0.0425], [0.02, 0.09, 0.005], "Black", solid=False),
            P("Minute", "Box", [0.05, 0, 0.0435], [0.12, 0.015, 0.005], "Black", solid=False)]


def k_light_switch(o):
    return [P("Plate", "Box", [0, 0, 0.01], [0.08, 0.12, 0.02], "White", solid=False),
            P("Rocker", "Box", [0, 0, 0.022], [0.03, 0.05, 0.01], "Steel", solid=False)]


def k_pendant_lamp(o):
    return [P("Cord", "Cylinder", [0, 0.3, 0], [0.01, 0.6, 0.01], "Black", solid=False),
            P("Shade", "Sphere", [0, 0, 0], [0.4, 0.25, 0.4], "LampShade", solid=False)]


def k_kitchen_bin(o):
    return [P("Bin", "Cylinder", [0, 0.3, 0], [0.35, 0.6, 0.35], "Steel"),
            P("Lid", "Cylinder", [0, 0.61, 0], [0.36, 0.03, 0.36], "Black", solid=False)]


# The grounds.

def k_tree(o):
    h = o.get("height", 2.2)
    return [P("Trunk", "Cylinder", [0, h / 2, 0], [0.3, h, 0.3], "Bark"),
            P("Crown", "Sphere", [0, h + 0.6, 0], [2.4, 2.0, 2.4], "Leaf", solid=False),
            P("CrownTop", "Sphere", [0.4, h + 1.3, 0.3], [1.5, 1.4, 1.5], "LeafLight", solid=False)]


def k_flower_bed(o):
    w, d = o["width"], o["depth"]
    parts = [P("Soil", "Box", [0, 0.06, 0], [w, 0.12, d], "Soil", solid=False)]
    colours = ["FlowerRed", "FlowerYellow", "FlowerPink", "FlowerViolet"]
    cols, rows = max(1, int(w / 0.5)), max(1, int(d / 0.5))
    for r in range(rows):
        for c in range(cols):
            x = -w / 2 + (c + 0.5) * w / cols
            z = -d / 2 + (r + 0.5) * d / rows
            parts.append(P(f"Stem{r + 1}_{c + 1}", "Cylinder", [x, 0.25, z], [0.03, 0.3, 0.03], "Leaf", solid=False))
            parts.append(P(f"Flower{r + 1}_{c + 1}", "Sphere", [x, 0.42, z], [0.2, 0.16, 0.2],
                           colours[(r * 3 + c) % len(colours)], solid=False))
    return parts


def k_veg_patch(o):
    w, d = o["width"], o["depth"]
    parts = [P("Soil", "Box", [0, 0.08, 0], [w, 0.16, d], "Soil", solid=False)]
    rows = max(1, int(d / 0.6))
    for r in range(rows):
        z = -d / 2 + (r + 0.5) * d / rows
        for c in range(max(1, int(w / 0.45))):
            x = -w / 2 + 0.25 + c * 0.45
            parts.append(P(f"Plant{r + 1}_{c + 1}", "Sphere", [x, 0.25, z], [0.3, 0.22, 0.3],
                           "LeafLight" if (r + c) % 2 else "Leaf", solid=False))
    return parts


def k_hedge(o):
    return [P("Hedge", "Box", [0, o["height"] / 2, 0], [o["width"], o["height"], o.get("depth", 0.6)], "Hedge")]


def k_lounger(o):
    """A frame with a backrest raised behind it; the back legs run up to the backrest."""
    front, back = legs(0.65, 1.9, 0.3, "Steel")[2:], legs(0.65, 1.9, 0.66, "Steel")[:2]
    return [P("Frame", "Box", [0, 0.3, 0.2], [0.65, 0.08, 1.4], "White"),
            P("Backrest", "Box", [0, 0.55, -0.72], [0.65, 0.06, 0.65], "White", [35, 0, 0]),
            P("Cushion", "Box", [0, 0.36, 0.2], [0.6, 0.05, 1.35], "Cushion", solid=False)] + back + front


def k_umbrella(o):
    return [P("Pole", "Cylinder", [0, 1.1, 0], [0.05, 2.2, 0.05], "White"),
            P("Canopy", "Cylinder", [0, 2.2, 0], [2.4, 0.08, 2.4], "FabricRed", solid=False),
            P("Top", "Sphere", [0, 2.3, 0], [0.5, 0.25, 0.5], "FabricRed", solid=False),
            P("Foot", "Cylinder", [0, 0.05, 0], [0.45, 0.1, 0.45], "Concrete", solid=False)]


def k_bbq(o):
    return legs(0.6, 0.45, 0.75, "Black") + [
        P("Bowl", "Box", [0, 0.85, 0], [0.6, 0.25, 0.45], "Black"),
        P("Lid", "Sphere", [0, 0.98, 0], [0.6, 0.25, 0.45], "Black", solid=False),
        P("Handle", "Box", [0, 1.05, 0.24], [0.3, 0.03, 0.03], "Steel", solid=False)]


def k_clothesline(o):
    length = o["length"]
    return [P("PoleL", "Cylinder", [-length / 2, 1.0, 0], [0.08, 2.0, 0.08], "Steel"),
            P("PoleR", "Cylinder", [length / 2, 1.0, 0], [0.08, 2.0, 0.08], "Steel"),
            P("Line", "Box", [0, 1.9, 0], [length, 0.015, 0.015], "White", solid=False)]


def k_washing(o):
    """Clothes pegged on a line, spread along its local x."""
    colours = ["ShirtYellow", "TowelPink", "Denim", "White", "TowelBlue"]
    parts = []
    for i, x in enumerate(o["clothes"]):
        long = i % 2 == 1
        parts.append(P(f"Cloth{i + 1}", "Box", [x, 1.9 - (0.45 if long else 0.3), 0],
                       [0.5, 0.9 if long else 0.6, 0.02], colours[i % len(colours)], solid=False))
    return parts


def k_swing(o):
    parts = [P("Bar", "Cylinder", [0, 2.2, 0], [0.08, 2.6, 0.08], "Steel", [0, 0, 90])]
    for i, x in enumerate((-1.25, 1.25)):
        parts += [P(f"LegFront{i + 1}", "Cylinder", [x, 1.095, 0.4], [0.08, 2.3, 0.08], "Steel", [-20, 0, 0]),
                  P(f"LegBack{i + 1}", "Cylinder", [x, 1.095, -0.4], [0.08, 2.3, 0.08], "Steel", [20, 0, 0])]
    for i, x in enumerate((-0.5, 0.5)):
        parts += [P(f"RopeL{i + 1}", "Cylinder", [x - 0.2, 1.4, 0], [0.02, 1.6, 0.02], "Wicker", solid=False),
                  P(f"RopeR{i + 1}", "Cylinder", [x + 0.2, 1.4, 0], [0.02, 1.6, 0.02], "Wicker", solid=False),
                  P(f"Seat{i + 1}", "Box", [x, 0.6, 0], [0.5, 0.04, 0.2], "ToyRed" if i else "ToyBlue", solid=False)]
    return parts


def k_shed(o):
    return [P("Body", "Box", [0, 1.1, 0], [2.4, 2.2, 2.0], "ShedWood"),
            P("Roof", "Box", [0, 2.26, 0], [2.7, 0.12, 2.3], "Roof"),
            P("Door", "Box", [0, 0.95, 1.005], [0.9, 1.9, 0.02], "OakDark", solid=False),
            P("Window", "Box", [0.8, 1.4, 1.005], [0.5, 0.4, 0.02], "Glass", solid=False)]


def k_trash_bin(o):
    mat = o.get("mat", "BinGreen")
    return [P("Body", "Box", [0, 0.55, 0], [0.6, 1.05, 0.7], mat),
            P("Lid", "Box", [0, 1.1, 0], [0.62, 0.05, 0.72], mat),
            P("WheelL", "Cylinder", [-0.25, 0.1, -0.3], [0.2, 0.06, 0.2], "Tyre", [0, 0, 90], solid=False),
            P("WheelR", "Cylinder", [0.25, 0.1, -0.3], [0.2, 0.06, 0.2], "Tyre", [0, 0, 90], solid=False)]


def k_mailbox(o):
    return [P("Post", "Box", [0, 0.55, 0], [0.08, 1.1, 0.08], "OakDark"),
            P("Box", "Box", [0, 1.2, 0], [0.25, 0.25, 0.45], "ToyBlue"),
            P("Flag", "Box", [0.135, 1.3, -0.1], [0.02, 0.15, 0.08], "ToyRed", solid=False)]


def k_lamp_post(o):
    return [P("Post", "Cylinder", [0, 1.4, 0], [0.12, 2.8, 0.12], "Black"),
            P("Lantern", "Box", [0, 2.95, 0], [0.3, 0.35, 0.3], "LampShade", solid=False)]


def k_leaves(o):
    return [P(f"Pile{i + 1}", "Sphere", [x, 0.08, z], [s, 0.18, s], "Leaves" if i % 2 else "LeavesDark", solid=False)
            for i, (x, z, s) in enumerate(o["piles"])]


def k_floating_leaves(o):
    return [P(f"Leaf{i + 1}", "Box", [x, 0, z], [0.15, 0.01, 0.1], "Leaves", [0, (i * 37) % 180, 0], solid=False)
            for i, (x, z) in enumerate(o["leaves"])]


def k_car(o):
    body = o.get("mat", "CarRed")
    parts = [P("Body", "Box", [0, 0.62, 0], [1.8, 0.6, 4.3], body),
             P("Cabin", "Box", [0, 1.18, -0.25], [1.6, 0.55, 2.3], body),
             # The windows sink a little into the cabin, so that no see-through face lies in its.
             P("WindowLeft", "Box", [-0.804, 1.2, -0.25], [0.01, 0.4, 2.1], "Glass", solid=False),
             P("WindowRight", "Box", [0.804, 1.2, -0.25], [0.01, 0.4, 2.1], "Glass", solid=False),
             P("Windscreen", "Box", [0, 1.2, 0.904], [1.5, 0.42, 0.01], "Glass", solid=False),
             P("RearWindow", "Box", [0, 1.2, -1.404], [1.5, 0.42, 0.01], "Glass", solid=False),
             P("BumperFront", "Box", [0, 0.41, 2.17], [1.82, 0.16, 0.1], "Black", solid=False),
             P("BumperRear", "Box", [0, 0.41, -2.17], [1.82, 0.16, 0.1], "Black", solid=False),
             P("HeadlightL", "Box", [-0.6, 0.72, 2.151], [0.32, 0.12, 0.01], "Headlight", solid=False),
             P("HeadlightR", "Box", [0.6, 0.72, 2.151], [0.32, 0.12, 0.01], "Headlight", solid=False),
             P("TaillightL", "Box", [-0.65, 0.72, -2.151], [0.26, 0.12, 0.01], "Taillight", solid=False),
             P("TaillightR", "Box", [0.65, 0.72, -2.151], [0.26, 0.12, 0.01], "Taillight", solid=False),
             P("Plate", "Box", [0, 0.5, -2.226], [0.5, 0.12, 0.01], "White", solid=False)]
    for i, (x, z) in enumerate([(-0.85, 1.35), (0.85, 1.35), (-0.85, -1.35), (0.85, -1.35)]):
        parts.append(P(f"Wheel{i + 1}", "Cylinder", [x, 0.34, z], [0.68, 0.25, 0.68], "Tyre", [0, 0, 90]))
        parts.append(P(f"Hubcap{i + 1}", "Cylinder", [x * 1.08, 0.34, z], [0.3, 0.02, 0.3], "Steel", [0, 0, 90],
                       solid=False))
    return parts


def k_pool_ladder(o):
    parts = [P("RailL", "Cylinder", [-0.25, -0.4, 0.05], [0.04, 1.6, 0.04], "Steel", solid=False),
             P("RailR", "Cylinder", [0.25, -0.4, 0.05], [0.04, 1.6, 0.04], "Steel", solid=False)]
    parts += [P(f"Rung{i + 1}", "Box", [0, -0.3 - i * 0.35, 0.05], [0.5, 0.03, 0.08], "Steel", solid=False)
              for i in range(3)]
    return parts


# The family, as simple figures for props: asleep in bed, sitting at the table, the baby.

def k_birds(o):
    """A few garden birds pecking about, each a body, a head and a beak."""
    parts = []
    for i, (x, z, yaw) in enumerate(o["birds"], 1):
        turn = math.radians(yaw)
        fx, fz = math.sin(turn), math.cos(turn)
        parts += [P(f"Bird{i}", "Sphere", [x, 0.06, z], [0.14, 0.12, 0.2], "Black", solid=False),
                  P(f"Bird{i}Head", "Sphere", [x + 0.09 * fx, 0.15, z + 0.09 * fz], [0.08, 0.08, 0.08], "Black",
                    solid=False),
                  P(f"Bird{i}Beak", "Box", [x + 0.14 * fx, 0.145, z + 0.14 * fz], [0.03, 0.02, 0.05], "ToyYellow",
                    [0, yaw, 0], solid=False)]
    return parts


def k_kid_sleeping(o):
    pj = o.get("mat", "PajamaBlue")
    return [P("Body", "Capsule", [0, 0.55, 0.15], [0.3, 1.0, 0.24], pj, [90, 0, 0], solid=False),
            P("Head", "Sphere", [0, 0.65, -0.46], [0.22, 0.22, 0.24], "Skin", solid=False),
            P("Hair", "Sphere", [0, 0.69, -0.51], [0.24, 0.2, 0.2], o.get("hair", "Hair"), solid=False)]


def k_kid_sitting(o):
    shirt = o.get("mat", "ShirtYellow")
    return [P("Body", "Capsule", [0, 0.74, 0], [0.28, 0.56, 0.2], shirt, solid=False),
            P("Head", "Sphere", [0, 1.12, 0], [0.22, 0.24, 0.22], "Skin", solid=False),
            P("Hair", "Sphere", [0, 1.17, -0.02], [0.24, 0.18, 0.23], o.get("hair", "Hair"), solid=False),
            P("Legs", "Box", [0, 0.52, 0.18], [0.24, 0.12, 0.36], "Denim", solid=False)]


def k_baby(o):
    return [P("Body", "Capsule", [0, 0.98, 0], [0.22, 0.36, 0.18], "PajamaPink", solid=False),
            P("Head", "Sphere", [0, 1.22, 0], [0.2, 0.2, 0.2], "Skin", solid=False)]


# Things on tables and counters.

def k_plate(o):
    parts = [P("Plate", "Cylinder", [0, 0.01, 0], [0.26, 0.02, 0.26], "White", solid=False)]
    food = o.get("food", "Pancake")
    for i in range(o.get("stack", 1)):
        parts.append(P(f"Food{i + 1}", "Cylinder", [0, 0.03 + i * 0.02, 0], [0.18, 0.02, 0.18], food, solid=False))
    return parts


def k_glass(o):
    return [P("Glass", "Cylinder", [0, 0.06, 0], [0.07, 0.12, 0.07], o.get("mat", "Juice"), solid=False)]


def k_cereal_box(o):
    return [P("Box", "Box", [0, 0.15, 0], [0.2, 0.3, 0.07], "ToyYellow", solid=False)]


def k_pot(o):
    return [P("Pot", "Cylinder", [0, 0.09, 0], [0.28, 0.18, 0.28], "Steel", solid=False),
            P("Lid", "Cylinder", [0, 0.19, 0], [0.29, 0.02, 0.29], "Steel", solid=False)]


def k_lunchboxes(o):
    return [P("BoxA", "Box", [-0.14, 0.05, 0], [0.22, 0.1, 0.15], "ToyGreen", solid=False),
            P("BoxB", "Box", [0.14, 0.05, 0], [0.22, 0.1, 0.15], "ToyRed", solid=False)]


def k_backpacks(o):
    return [P("BagA", "Box", [-0.25, 0.2, 0], [0.32, 0.4, 0.18], "ToyRed", solid=False),
            P("BagB", "Box", [0.25, 0.2, 0], [0.32, 0.4, 0.18], "ToyBlue", solid=False)]


def k_bath_water(o):
    # A little narrower than the tub inside, so that its see-through sides lie in no side of the tub.
    return [P("Water", "Box", [0, 0.35, 0], [1.53, 0.02, 0.58], "Water", solid=False)] + [
        P(f"Bubble{i + 1}", "Sphere", [x, 0.38, z], [0.16, 0.08, 0.16], "Bubble", solid=False)
        for i, (x, z) in enumerate([(-0.5, 0.1), (-0.2, -0.15), (0.1, 0.12), (0.45, -0.05), (0.6, 0.15)])]


def k_stairs(o):
    """Steps climbing away from the front (+Z) toward the back, each a block down to the
    ground; the top step's back edge is at the footprint's back."""
    n, rise, tread, w = o.get("steps", 20), o.get("rise", 0.2), o.get("tread", 0.3), o.get("width", 1.2)
    mat = o.get("mat", "Stone")
    run = n * tread
    return [P(f"Step{i + 1}", "Box", [0, (i + 1) * rise / 2, run / 2 - (i + 0.5) * tread], [w, (i + 1) * rise, tread],
              mat) for i in range(n)]


def k_lookout(o):
    """A deck on four posts with a railing on three sides, open at `gap` on its front (+Z)
    edge where the stairs arrive (`gap` is [x of the middle, width]); its back edge is
    open, a drop long enough to fall limp from."""
    w, d, h = o.get("width", 3.0), o.get("depth", 4.0), o.get("height", 4.0)
    mat, t, rail = o.get("mat", "OakDark"), 0.15, 1.0
    gx, gw = o.get("gap", [0, 1.2])
    parts = [P("Deck", "Box", [0, h - t / 2, 0], [w, t, d], mat)]
    parts += [P(f"Post{i + 1}", "Box", [x * (w / 2 - 0.1), (h - t) / 2, z * (d / 2 - 0.1)], [0.16, h - t, 0.16], mat)
              for i, (x, z) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)])]
    top = h + rail / 2
    parts += [P("RailWest", "Box", [-w / 2 + 0.03, top, 0], [0.06, rail, d], "White"),
              P("RailEast", "Box", [w / 2 - 0.03, top, 0], [0.06, rail, d], "White")]
    left, right = gx - gw / 2, gx + gw / 2
    if left > -w / 2:
        parts.append(P("RailFrontWest", "Box", [(-w / 2 + left) / 2, top, d / 2 - 0.03], [left + w / 2, rail, 0.06], "White"))
    if right < w / 2:
        parts.append(P("RailFrontEast", "Box", [(right + w / 2) / 2, top, d / 2 - 0.03], [w / 2 - right, rail, 0.06], "White"))
    return parts


KINDS = {name[2:]: fn for name, fn in globals().items() if name.startswith("k_")}


# ---------------------------------------------------------------------------------------
# Items a cutscene's dummy holds, in the frame of her right hand (at rest: arm hanging,
# +Y up, +Z forward).

ITEMS = {
    "pan": [P("Handle", "Box", [0, -0.05, 0.1], [0.04, 0.03, 0.22], "Black", solid=False),
            P("Pan", "Cylinder", [0, -0.05, 0.32], [0.26, 0.04, 0.26], "Black", solid=False)],
    "spoon": [P("Spoon", "Box", [0, -0.04, 0.08], [0.02, 0.01, 0.16], "Steel", solid=False)],
    "sponge": [P("Sponge", "Box", [0, -0.05, 0.04], [0.1, 0.05, 0.07], "ToyYellow", solid=False)],
    "mug": [P("Mug", "Cylinder", [0, -0.03, 0.05], [0.08, 0.1, 0.08], "White", solid=False)],
    "lunchbox": [P("Lunchbox", "Box", [0, -0.1, 0.05], [0.22, 0.1, 0.15], "ToyGreen", solid=False)],
    "backpack": [P("Backpack", "Box", [0, -0.22, 0.06], [0.32, 0.4, 0.18], "ToyRed", solid=False)],
    "keys": [P("Keys", "Box", [0, -0.05, 0.03], [0.05, 0.08, 0.01], "Brass", solid=False)],
    "detergent": [P("Bottle", "Box", [0, -0.1, 0.05], [0.12, 0.22, 0.08], "ToyBlue", solid=False),
                  P("Cap", "Cylinder", [0, 0.02, 0.05], [0.05, 0.04, 0.05], "White", solid=False)],
    "shirt": [P("Shirt", "Box", [0, -0.22, 0.08], [0.45, 0.5, 0.02], "ShirtYellow", solid=False)],
    "towel": [P("Towel", "Box", [0, -0.15, 0.06], [0.35, 0.3, 0.04], "TowelPink", solid=False)],
    "iron": [P("Iron", "Box", [0, -0.1, 0.1], [0.11, 0.08, 0.22], "ToyBlue", solid=False),
             P("Sole", "Box", [0, -0.15, 0.1], [0.12, 0.02, 0.24], "Steel", solid=False)],
    "vacuum": [P("Tube", "Cylinder", [0, -0.4, 0.15], [0.04, 0.8, 0.04], "Steel", [20, 0, 0], solid=False),
               P("Nozzle", "Box", [0, -0.8, 0.3], [0.3, 0.06, 0.12], "Black", solid=False)],
    "mop": [P("Stick", "Cylinder", [0, -0.4, 0.15], [0.035, 1.2, 0.035], "Oak", [15, 0, 0], solid=False),
            P("Head", "Box", [0, -0.95, 0.3], [0.35, 0.08, 0.12], "Cloth", solid=False)],
    "rake": [P("Stick", "Cylinder", [0, -0.35, 0.2], [0.035, 1.3, 0.035], "Oak", [25, 0, 0], solid=False),
             P("Head", "Box", [0, -0.9, 0.45], [0.45, 0.04, 0.08], "ToyGreen", solid=False)],
    "net": [P("Pole", "Cylinder", [0, -0.2, 0.5], [0.03, 1.6, 0.03], "Steel", [60, 0, 0], solid=False),
            P("Net", "Box", [0, -0.55, 1.15], [0.4, 0.05, 0.35], "Cloth", solid=False)],
    "watering_can": [P("Can", "Cylinder", [0, -0.15, 0.1], [0.2, 0.22, 0.2], "ToyGreen", solid=False),
                     P("Spout", "Cylinder", [0, -0.12, 0.28], [0.03, 0.25, 0.03], "ToyGreen", [60, 0, 0], solid=False)],
    "trash_bag": [P("Bag", "Sphere", [0, -0.22, 0.02], [0.35, 0.42, 0.35], "Black", solid=False)],
    "ladle": [P("Handle", "Box", [0, -0.04, 0.12], [0.02, 0.015, 0.24], "Steel", solid=False),
              P("Bowl", "Sphere", [0, -0.05, 0.26], [0.08, 0.05, 0.08], "Steel", solid=False)],
    "plates": [P("Stack", "Cylinder", [0, -0.04, 0.12], [0.26, 0.08, 0.26], "White", solid=False)],
    "phone": [P("Phone", "Box", [0, -0.02, 0.05], [0.07, 0.14, 0.01], "Black", solid=False)],
    "book": [P("Book", "Box", [0, -0.08, 0.1], [0.18, 0.24, 0.03], "ToyRed", solid=False)],
    "toothbrush": [P("Brush", "Box", [0, -0.02, 0.08], [0.015, 0.015, 0.18], "ToyBlue", solid=False)],
    "cloth": [P("Cloth", "Box", [0, -0.06, 0.05], [0.2, 0.03, 0.15], "TowelBlue", solid=False)],
}

# The place in the dummy's hand that a task's picked-up item moves to.
ITEM_PICK_OFFSET = [0, -0.06, 0.06]


# ---------------------------------------------------------------------------------------
# Characters: the humanoid of prefabs/Humanoid.json, written out in place so that the
# object carrying the animator can also carry this scene's components.

# The outfits of moms 1, 2 and 3 and their whole looks (assets/scenes/MomSelection.json
# shows the same three): MummySelected dresses the player and the mom of every cutscene
# as the chosen one. Told apart at a glance by hair, figure and clothes.
MOM_OUTFITS = ["PajamaBlue", "PajamaPink", "ShirtYellow"]
MOM_LOOKS = [
    {"skin": "Skin", "hair": "Hair", "top": MOM_OUTFITS[0], "bottom": "Denim", "shoes": "Black",
     "hairStyle": "Bob", "figure": "Woman", "build": 0.4, "sleeves": 0.3, "trousers": 1},
    {"skin": "SkinDeep", "hair": "HairDark", "top": MOM_OUTFITS[1], "bottom": "TrouserPlum", "shoes": "ShoeBrown",
     "hairStyle": "Bun", "figure": "Woman", "build": 0.85, "sleeves": 1, "trousers": 1},
    {"skin": "SkinTan", "hair": "HairBlond", "top": MOM_OUTFITS[2], "bottom": "Denim", "shoes": "White",
     "hairStyle": "Ponytail", "figure": "Woman", "build": 0.1, "sleeves": 0, "trousers": 0.6},
]
MOM_LOOK = MOM_LOOKS[0]
MOM_DRESSER = {"Mum": MOM_OUTFITS, "looks": MOM_LOOKS}


def humanoid(name, components, position=None, yaw=0, tag=None, active=True, layer=0):
    with open(os.path.join(ASSETS, "prefabs", "Humanoid.json"), encoding="utf-8") as f:
        prefab = json.load(f)["root"]

    def convert(data):
        n = Node(data["name"], position=data.get("position"), rotation=data.get("rotation"), scale=data.get("scale"))
        if data.get("components") or "prefab" in data:
            raise DescriptionError("the humanoid's bones were expected to be plain objects")
        for child in data.get("children", []):
            n.add(convert(child))
        return n

    root = Node(name, position=position, rotation=[0, yaw, 0] if yaw else None, tag=tag, active=active, layer=layer)
    for type_name, fields in components:
        root.component(type_name, fields)
    for child in prefab.get("children", []):
        root.add(convert(copy.deepcopy(child)))
    return root


# ---------------------------------------------------------------------------------------
# The player character: the humanoid with its controller and camera, a body and a
# collider per ragdoll bone, and the weapon models under its bones.

HERO_LAYER = 10  # the character's own colliders, which the camera and the probes pass through
RAGDOLL_LAYER = 8  # the bone bodies: kinematic triggers until the character goes limp
CLIMB_LAYER = 9  # climbable things; ground on it makes the character balance
HERO_CAPSULE = {"center": [0, 0.9, 0], "radius": 0.3, "height": 1.8}
ARMED_ZONE_LAYER = 11  # task zones that only a drawn weapon opens
REACH_LAYER = 12  # what a drawn weapon reaches; meets the armed zones alone (assets/physics.json)


def mask_without(*layers):
    """A mask of every layer but these, as the signed 32-bit number a mask field holds."""
    bits = 0xFFFFFFFF
    for layer in layers:
        bits &= ~(1 << layer)
    return bits - (1 << 32) if bits >= 1 << 31 else bits


def limb(length, radius):
    """A capsule hanging down the bone from its joint."""
    return "CapsuleCollider", {"center": [0, -length / 2, 0], "radius": radius, "height": length}


# Bone: its collider, its mass in kg, and the bone its joint holds on to. The spine, hands
# and feet have no body of their own and move with their parents'.
RAGDOLL = {
    "hips": (("BoxCollider", {"center": [0, 0.02, 0], "size": [0.32, 0.24, 0.22]}), 12, None),
    "chest": (("BoxCollider", {"center": [0, 0.1, 0], "size": [0.36, 0.34, 0.22]}), 12, "hips"),
    "head": (("SphereCollider", {"center": [0, 0.1, 0], "radius": 0.11}), 4, "chest"),
    "leftUpperArm": (limb(0.27, 0.05), 2, "chest"),
    "leftLowerArm": (limb(0.34, 0.045), 1.5, "leftUpperArm"),
    "rightUpperArm": (limb(0.27, 0.05), 2, "chest"),
    "rightLowerArm": (limb(0.34, 0.045), 1.5, "rightUpperArm"),
    "leftUpperLeg": (limb(0.43, 0.07), 6, "hips"),
    "leftLowerLeg": (limb(0.44, 0.055), 4, "leftUpperLeg"),
    "rightUpperLeg": (limb(0.43, 0.07), 6, "hips"),
    "rightLowerLeg": (limb(0.44, 0.055), 4, "rightUpperLeg"),
}

# Each joint's frame and limits, in degrees, in the bone's frame (+X right, +Y up, +Z
# forward; a positive turn about +X swings a hanging limb back). The twist carries the
# one-sided movement of the joint: the bend of the knees, elbows, hips and spine, and for
# the shoulders the raise out to the side, so that no limb folds into the body. Knees and
# elbows are hinges, with no swing at all: the simulation holds a joint whose swings are
# both under 3 degrees as a hinge, which keeps them to their bend through a hard landing.
# Bones do not collide with one another, so these limits alone keep the limbs out of the
# torso.
def joint(axis, swing_axis, twist, swings):
    """One joint's frame and limits: the twist (low, high) about `axis`, the two swings."""
    return {"axis": axis, "swingAxis": swing_axis, "lowTwistLimit": twist[0], "highTwistLimit": twist[1],
            "swing1Limit": swings[0], "swing2Limit": swings[1]}


BEND = ([1, 0, 0], [0, 1, 0])  # bones that bend back and forth about their right axis
RAGDOLL_JOINTS = {
    "chest": joint(*BEND, (-20, 40), (25, 20)),
    "head": joint(*BEND, (-40, 45), (45, 25)),
    "leftUpperArm": joint([0, 0, 1], [1, 0, 0], (-90, 10), (60, 30)),
    "rightUpperArm": joint([0, 0, -1], [1, 0, 0], (-90, 10), (60, 30)),
    **{side + limb: joint(*BEND, twist, swings)
       for limb, twist, swings in (("LowerArm", (-110, 2), (0, 0)), ("UpperLeg", (-100, 20), (20, 25)),
                                   ("LowerLeg", (-2, 130), (0, 0)))
       for side in ("left", "right")},
}


def ragdoll_joint(player, bone, joined):
    """The joint that holds a bone to the one it hangs from, at the bone's own origin."""
    return dict(RAGDOLL_JOINTS[bone], connectedBody=player.find(joined))


# Weapon models: the field of the controller's `weapons`, the bone it hangs under, and its
# shape there (in the bone's frame: +Y up, +Z forward). Each starts hidden; the controller
# shows the stowed model of the weapon it selects. Toys of a garden afternoon: a pool-noodle
# sword, a toy bow and its quiver, a water blaster and a water pistol. Stowed, each sits
# against her back or hip below her shoulders, as a strap or a belt would hold it.
WEAPONS = [
    ("sword_Hand", "rightHand", P("SwordHand", "Cylinder", [0, -0.08, 0.36], [0.07, 0.7, 0.07], "FoamBlue", [90, 0, 0])),
    ("sword_Holster", "chest", P("SwordHolster", "Cylinder", [0, 0, -0.16], [0.07, 0.6, 0.07], "FoamBlue", [0, 0, 40])),
    ("bow_Hand", "leftHand", P("BowHand", "Sphere", [0, -0.08, 0.04], [0.03, 0.75, 0.2], "ToyRed")),
    ("bow_Holster", "chest", P("BowHolster", "Sphere", [0.02, -0.02, -0.15], [0.03, 0.6, 0.16], "ToyRed", [0, 0, -30])),
    ("bow_Quiver", "chest", P("BowQuiver", "Cylinder", [0.12, 0, -0.2], [0.1, 0.4, 0.1], "Quiver", [0, 0, 15])),
    ("rifle_Hand", "rightHand", P("RifleHand", "Box", [0, -0.06, 0.22], [0.07, 0.12, 0.5], "ToyGreen")),
    ("rifle_Holster", "chest", P("RifleHolster", "Box", [0, -0.05, -0.17], [0.07, 0.5, 0.12], "ToyGreen", [0, 0, 55])),
    ("pistol_Hand", "rightHand", P("PistolHand", "Box", [0, -0.06, 0.06], [0.04, 0.09, 0.16], "ToyOrange")),
    ("pistol_Holster", "hips", P("PistolHolster", "Box", [0.19, -0.06, 0.02], [0.05, 0.13, 0.09], "ToyOrange")),
]


def hero():
    """The player character, without the controller and camera that need the screen."""
    player = humanoid("Player", [
        ("Animator", {"controller": "baseC"}),
        ("Rigidbody", {"mass": 60, "constraints": 112}),  # upright: turning frozen about every axis
        ("CapsuleCollider", HERO_CAPSULE),
    ], tag="Player", layer=HERO_LAYER)
    for bone, (collider, mass, joined) in RAGDOLL.items():
        node = player.find(bone)
        node.layer = RAGDOLL_LAYER
        node.component("Rigidbody", {"mass": mass, "isKinematic": True})
        node.component(collider[0], dict(collider[1], isTrigger=True))
        if joined:
            node.component("CharacterJoint", ragdoll_joint(player, bone, joined))
    weapons = {}
    for field, bone, part in WEAPONS:
        model = player.find(bone).add(Node(part["name"], position=part["pos"], rotation=part["rot"],
                                           scale=MESH_SCALE[part["mesh"]](part["size"]), layer=HERO_LAYER))
        model.component("MeshRenderer", {"material": part["mat"], "mesh": part["mesh"]}, enabled=False)
        weapons[field] = model
    # The torso, on the hips so that it lies where a limp body lies; the drawn skeleton
    # gives her the limbs and head.
    body = player.find("hips").add(Node("Body", position=[0, 0.02, 0], scale=[0.36, 0.34, 0.26], layer=HERO_LAYER))
    body.component("SkinnedMeshRenderer", {"mesh": "Capsule", "material": "PajamaBlue"})
    body.component("MummySelected", MOM_DRESSER)
    body.component("BodyLook", MOM_LOOK)
    return player, weapons


HERO_HEIGHT = 1.15  # the hero camera's turning point is this / 1.2 above her feet
HERO_DISTANCE = 2.4  # the hero camera's start distance


def drive_hero(player, weapons, main_camera, controls):
    """The controller and the camera, on the character's own object."""
    unseen = mask_without(RAGDOLL_LAYER, HERO_LAYER, ARMED_ZONE_LAYER, REACH_LAYER)
    player.component("HeroCtrl", {
        "groundLayers": unseen,
        "wallRunLayers": unseen,
        "joyStick": controls["joystick"],
        "_cam": main_camera,
        "weapons": weapons,
        "animCtrl": {"baseC": "baseC", "climb": "climb", "swim": "swim", "fly": "fly"},
        "rootBone": player.find("hips"),
    })
    player.component("HeroCamera", {
        "collisionLayers": unseen,
        # Aimed at her waist from 2.4 m, the start view (20 degrees down) sits at 1.8 m,
        # all of her in the frame. The camera keeps its near plane's reach from a wall
        # and this gap more, so a wall behind her is never cut open.
        "heroHeight": HERO_HEIGHT,
        "heroDistance": HERO_DISTANCE,
        "offsetFromWall": 0.05,
        # First person at her eyes, level with the middle of her head and above her neck,
        # so that leaning into a wall as she walks brings it no nearer than her face.
        "fpsCamDist": 0,
        "fpsCamHeight": 0.1,
        "LookPanel": controls["look"],
        "cam": main_camera,
        "headBone": player.find("head"),
    })


# ---------------------------------------------------------------------------------------
# The house.

def rect_node(name, rect, top, depth, mat, collider=True):
    x0, z0, x1, z1 = rect
    p = P(name, "Box", [(x0 + x1) / 2, top - depth / 2, (z0 + z1) / 2], [x1 - x0, depth, z1 - z0], mat)
    return part_node(p, collider)


def wall_pieces(wall, material, height, thickness):
    """Boxes along a wall line, leaving its doors and windows open: below each window its
    sill, above each opening its lintel, and a pane of glass in each window."""
    (ax, az), (bx, bz) = wall["from"], wall["to"]
    if ax != bx and az != bz:
        raise DescriptionError(f"wall {wall['name']} is not along an axis")
    along_x = az == bz
    start, end = (ax, bx) if along_x else (az, bz)
    if start > end:
        start, end = end, start
    fixed = az if along_x else ax
    openings = [(c, w, 0.0, DOOR_HEIGHT, False) for c, w in wall.get("doors", [])]
    openings += [(o[0], o[1], o[2] if len(o) > 2 else 0.9, o[3] if len(o) > 3 else DOOR_HEIGHT, True)
                 for o in wall.get("windows", [])]
    openings.sort()

    def box(name, a, b, y0, y1, mat=material, depth=thickness):
        mid, length = (a + b) / 2, b - a
        pos = [mid, (y0 + y1) / 2, fixed] if along_x else [fixed, (y0 + y1) / 2, mid]
        size = [length, y1 - y0, depth] if along_x else [depth, y1 - y0, length]
        return P(name, "Box", pos, size, mat)

    parts, cursor = [], start
    for i, (c, w, bottom, top, window) in enumerate(openings, 1):
        a, b = c - w / 2, c + w / 2
        if a < cursor - 1e-6 or b > end + 1e-6:
            raise DescriptionError(f"wall {wall['name']}: opening at {c} overlaps another or leaves the wall")
        if a > cursor:
            parts.append(box(f"Part{len(parts) + 1}", cursor, a, 0, height))
        kind = "Window" if window else "Door"
        if bottom > 0:
            parts.append(box(f"{kind}{i}Sill", a, b, 0, bottom))
        parts.append(box(f"{kind}{i}Lintel", a, b, top, height))
        if window:
            # Reaching a little into the frame, so that its see-through edges never lie in
            # the faces around it.
            g = 0.005
            parts.append(box(f"{kind}{i}Glass", a - g, b + g, bottom - g, top + g, "Glass", 0.04))
        cursor = b
    if cursor < end:
        parts.append(box(f"Part{len(parts) + 1}", cursor, end, 0, height))
    return parts


LINING = 0.01  # metres: the inner skin of an outside wall


def wall_linings(house, wall, pieces):
    """The indoor skin of a wall on the house's outline, in the rooms' wall colour, so the
    facade shows only outside; it stops at the inner faces of the walls it meets."""
    x0, z0, x1, z1 = house
    inner = [(x0 + WALL_THICKNESS / 2, x1 - WALL_THICKNESS / 2), None, (z0 + WALL_THICKNESS / 2, z1 - WALL_THICKNESS / 2)]
    across = 2 if wall["from"][1] == wall["to"][1] else 0  # the axis through the wall
    along = 2 - across
    fixed = wall["from"][1] if across == 2 else wall["from"][0]
    outline = (z0, z1) if across == 2 else (x0, x1)
    if fixed not in outline:
        return []
    side = 1 if fixed == outline[0] else -1
    linings = []
    for p in pieces:
        if p["mat"] == "Glass":
            continue
        a = max(p["pos"][along] - p["size"][along] / 2, inner[along][0])
        b = min(p["pos"][along] + p["size"][along] / 2, inner[along][1])
        if b - a <= 0:
            continue
        pos, size = list(p["pos"]), list(p["size"])
        pos[along], size[along] = (a + b) / 2, b - a
        pos[across] += side * (WALL_THICKNESS + LINING) / 2
        size[across] = LINING
        linings.append(P(p["name"] + "Lining", "Box", pos, size, "Wall", solid=False))
    return linings


def fence_pieces(fence):
    (ax, az), (bx, bz) = fence["from"], fence["to"]
    along_x = az == bz
    start, end = sorted((ax, bx) if along_x else (az, bz))
    fixed = az if along_x else ax
    h = fence.get("height", 1.1)
    spans, cursor = [], start
    for c, w in sorted(fence.get("gaps", [])):
        spans.append((cursor, c - w / 2))
        cursor = c + w / 2
    spans.append((cursor, end))
    parts = []
    for i, (a, b) in enumerate(spans, 1):
        if b - a <= 0.01:
            continue
        mid, length = (a + b) / 2, b - a
        pos = [mid, h / 2, fixed] if along_x else [fixed, h / 2, mid]
        size = [length, h, 0.08] if along_x else [0.08, h, length]
        parts.append(P(f"Span{i}", "Box", pos, size, fence.get("material", "Fence")))
    return parts


# ---------------------------------------------------------------------------------------
# Climbing. What a climbable thing offers is told by its object's name alone, on the
# climbable layer: a ledge ("climbObject", "...Oh" an overhang, "...Top" a top edge to pull
# up onto), a climbing wall ("climbWall") or a climbing frame ("climbArea"). The object's
# local x axis runs along the edge and a ledge spans -0.5..0.5 of it, so its length is its
# x scale; its y and z stay unscaled, as the hero measures hanging height and wall
# distance in them. Its origin is the edge the hands hold: a ledge's underside, a wall's
# top. Its forward axis is the way she faces while climbing.

CLIMB_NAMES = ("climbObject", "climbObjectOh", "climbObjectTop", "climbObjectTopOh", "climbWall", "climbArea")
# A climbable face starts this high: the climb probe, level with her hands, passes over
# what it starts in, so below this height a face is a foot of another name that only
# holds her on the way down.
CLIMB_FOOT = 2.6


def climb_ledge(item):
    """A bar along the edge, 0.2 by 0.2, whose underside is the edge."""
    group = Node(item["name"], position=item["at"], rotation=[0, item.get("yaw", 0), 0])
    edge = group.add(Node(item["climb"], scale=[item["length"], 1, 1], layer=CLIMB_LAYER))
    edge.component("BoxCollider", {"center": [0, 0.1, 0], "size": [1, 0.2, 0.2]})
    edge.add(part_node(P("Bar", "Box", [0, 0.1, 0], [1, 0.2, 0.2], item.get("mat", "Stone")), False))
    return group


def climb_face(item):
    """A face from the ground up to its top edge at `at`, standing 0.05 proud of it so that
    the foot probe of a wall climb finds it at the distance she keeps."""
    top = item["at"][1]
    group = Node(item["name"], position=item["at"], rotation=[0, item.get("yaw", 0), 0])
    for name, y0, y1 in ((item["climb"], CLIMB_FOOT, top), ("Foot", 0, CLIMB_FOOT)):
        part = group.add(Node(name, scale=[item["width"], 1, 1], layer=CLIMB_LAYER))
        centre, size = [0, (y0 + y1) / 2 - top, 0.025], [1, y1 - y0, 0.15]
        part.component("BoxCollider", {"center": centre, "size": size})
        part.add(part_node(P("Face", "Box", centre, size, item.get("mat", "Hedge")), False))
    return group


def climb_block(item):
    """A solid box from `base` (the ground unless given) up to `height`: a garage and its
    roof, a garden wall, a post, an obstacle."""
    return rect_node(item["name"], item["rect"], item["height"], item["height"] - item.get("base", 0),
                     item.get("mat", "Stone"))


CLIMB_KINDS = {"ledge": climb_ledge, "face": climb_face, "block": climb_block}


def build_climbing(desc, outside):
    """The climbing course of the garden; the world boxes of its blocks, for cameras."""
    group = outside.add(Node("Climbing"))
    boxes = []
    for item in desc.get("climbing", []):
        if item["kind"] not in CLIMB_KINDS:
            raise DescriptionError(f"climbing {item['name']}: no kind {item['kind']!r}")
        if "climb" in item and item["climb"] not in CLIMB_NAMES:
            raise DescriptionError(f"climbing {item['name']}: {item['climb']!r} is not a climbable name")
        group.add(CLIMB_KINDS[item["kind"]](item))
        if item["kind"] == "block":
            x0, z0, x1, z1 = item["rect"]
            boxes.append(([x0, item.get("base", 0), z0], [x1, item["height"], z1]))
    return boxes


def build_house(desc, scene_roots):
    house = Node("House")
    scene_roots.append(house)
    rooms = house.add(Node("Rooms"))
    areas = {}
    for room in desc["rooms"]:
        r = rooms.add(Node(room["name"]))
        r.add(rect_node("Floor", room["rect"], 0, GROUND_DEPTH, room["floor"]))
        areas[room["name"]] = r
    walls = house.add(Node("Walls"))
    wall_boxes = []
    for wall in desc["walls"]:
        w = walls.add(Node(wall["name"]))
        pieces = wall_pieces(wall, wall.get("material", "Wall"), WALL_HEIGHT, WALL_THICKNESS)
        for p in pieces:
            w.add(part_node(p, True))
            wall_boxes.append((f"{wall['name']}/{p['name']}", *part_bounds([p])))
        for p in wall_linings(desc["house"], wall, pieces):
            w.add(part_node(p, False))
    x0, z0, x1, z1 = desc["house"]
    # The sun lights the rooms as if the house had no roof: it casts no shadow.
    house.add(rect_node("Roof", [x0 - 0.3, z0 - 0.3, x1 + 0.3, z1 + 0.3], WALL_HEIGHT + 0.2, 0.2, "HouseRoof"))

    outside = Node("Outside")
    scene_roots.append(outside)
    ground = outside.add(Node("Ground"))
    for piece in desc["ground"]:
        ground.add(rect_node(piece["name"], piece["rect"], 0, GROUND_DEPTH, piece["material"]))
    for area in desc["areas"]:
        areas[area] = outside.add(Node(area))
    build_pool(desc["pool"], outside)
    fences = outside.add(Node("Fences"))
    for fence in desc["fences"]:
        f = fences.add(Node(fence["name"]))
        for p in fence_pieces(fence):
            span = f.add(part_node(p, True))
            if fence.get("climbable"):
                span.layer = CLIMB_LAYER
    bx0, bz0, bx1, bz1 = desc["bounds"]
    edge = outside.add(Node("Edge"))
    for name, rect in (("West", [bx0 - 0.5, bz0, bx0, bz1]), ("East", [bx1, bz0, bx1 + 0.5, bz1]),
                       ("South", [bx0, bz0 - 0.5, bx1, bz0]), ("North", [bx0, bz1, bx1, bz1 + 0.5])):
        x0_, z0_, x1_, z1_ = rect
        n = edge.add(Node(name, position=[(x0_ + x1_) / 2, 2, (z0_ + z1_) / 2]))
        n.component("BoxCollider", {"size": [x1_ - x0_, 4, z1_ - z0_]})

    obstacles = build_climbing(desc, outside)
    for item in desc["furniture"]:
        area = item["in"]
        if area not in areas:
            raise DescriptionError(f"{item['name']}: no room or area {area!r}")
        areas[area].add(furniture(item))
        boxes = world_boxes(item)
        check_clear_of_walls(item, boxes, wall_boxes)
        obstacles += boxes
    return obstacles


def check_clear_of_walls(item, boxes, wall_boxes):
    """A piece of furniture may stand against a wall, not reach into it."""
    for lo, hi in boxes:
        for name, wall_lo, wall_hi in wall_boxes:
            if all(min(hi[k], wall_hi[k]) - max(lo[k], wall_lo[k]) > 0.01 for k in range(3)):
                raise DescriptionError(f"{item['name']}: reaches into the wall {name}")


def world_boxes(item):
    """The world boxes around a piece of furniture's parts, for keeping cameras clear."""
    x, z = item["at"]
    origin, yaw = [x, item.get("y", 0), z], item.get("yaw", 0)
    boxes = []
    for p in KINDS[item["kind"]](item):
        lo, hi = part_bounds([p])
        corners = [local_to_world(origin, yaw, [cx, cy, cz]) for cx in (lo[0], hi[0]) for cy in (lo[1], hi[1])
                   for cz in (lo[2], hi[2])]
        boxes.append(([min(c[i] for c in corners) for i in range(3)], [max(c[i] for c in corners) for i in range(3)]))
    return boxes


# Kinds that are a scatter of separate things rather than one piece.
LOOSE_KINDS = {"birds", "leaves", "floating_leaves", "washing", "lunchboxes", "backpacks", "flower_bed", "veg_patch"}
TOUCH = 0.002  # metres: parts this close count as touching
# Kinds hung on a wall or a line, or resting on other furniture, rather than on the floor.
OFF_THE_FLOOR_KINDS = {"curtains", "towel_rail", "washing", "kid_sleeping", "kid_sitting", "baby", "bath_water"}


def loose_parts(parts):
    """The parts that touch no group holding the first part: parts joined by touching
    or overlapping boxes (around their turned shapes) make one piece."""
    boxes = [part_bounds([p]) for p in parts]
    joined, frontier = {0}, [0]
    while frontier:
        lo, hi = boxes[frontier.pop()]
        for j, (lo_j, hi_j) in enumerate(boxes):
            if j not in joined and all(lo[k] <= hi_j[k] + TOUCH and lo_j[k] <= hi[k] + TOUCH for k in range(3)):
                joined.add(j)
                frontier.append(j)
    return [p["name"] for i, p in enumerate(parts) if i not in joined]


# The children and the baby of the house, humanoids at rest in their own looks: a child
# is the humanoid at 62 % of a mom's height, the baby at 42 %. Each kind: its controller
# (a state at rest), its scale, where the humanoid's root lies in the item's frame and
# how it is turned (asleep on her back, head to -Z, tucked under the bed's blanket), and
# the look it starts from. The
# seated ones sit with their thighs level on a seat `seat` metres high.
FAMILY = {
    "kid_sleeping": {"controller": "sleeping", "scale": 0.62, "root": [0, 0.52, 0.5], "turn": [-90, 0, 0],
                     "look": {"figure": "Boy", "hairStyle": "Short", "top": "PajamaBlue", "bottom": "PajamaBlue",
                              "shoes": "Skin", "build": 0.15, "sleeves": 1, "trousers": 1}},
    "kid_sitting": {"controller": "sitting", "scale": 0.62, "root": [0, None, -0.05], "seat": 0.475,
                    "look": {"figure": "Boy", "hairStyle": "Short", "top": "ShirtYellow", "bottom": "Denim",
                             "shoes": "Black", "build": 0.15, "sleeves": 0.3, "trousers": 0.45}},
    "baby": {"controller": "sitting", "scale": 0.42, "root": [0, None, -0.06], "seat": 0.825,
             "look": {"figure": "Baby", "hairStyle": "Short", "hair": "HairBlond", "top": "PajamaPink",
                      "bottom": "PajamaPink", "shoes": "PajamaPink", "sleeves": 1, "trousers": 1}},
}
HIPS_HEIGHT = 0.98  # the humanoid's hips above its root at rest
SEATED_THIGH = 0.045  # from the hips down to the underside of a level thigh, at a mom's size


def family_member(item):
    kind = FAMILY[item["kind"]]
    scale = kind["scale"]
    root = list(kind["root"])
    if root[1] is None:
        root[1] = round(item.get("seat", kind["seat"]) - (HIPS_HEIGHT - SEATED_THIGH) * scale, 3)
    look = dict({"skin": "Skin", "hair": "Hair"}, **kind["look"])
    look.update({field: item[key] for key, field in (("mat", "top"), ("hair", "hair"), ("figure", "figure"),
                                                      ("hairStyle", "hairStyle")) if key in item})
    if kind["look"]["bottom"] == kind["look"]["top"] and "mat" in item:
        look["bottom"] = item["mat"]
    x, z = item["at"]
    yaw = item.get("yaw", 0)
    # One object: the item's place and yaw and the root's place and turn in its frame.
    at = local_to_world([x, item.get("y", 0), z], yaw, root)
    turn = kind.get("turn", [0, 0, 0])
    node = humanoid(item["name"], [("Animator", {"controller": kind["controller"]}), ("BodyLook", look)],
                    position=[round(v, 4) for v in at])
    node.rotation = [turn[0], yaw, turn[2]] if turn[0] or yaw or turn[2] else None
    node.scale = [scale, scale, scale]
    return node


def furniture(item):
    kind = item["kind"]
    if kind in FAMILY:
        return family_member(item)
    if kind not in KINDS:
        raise DescriptionError(f"{item['name']}: no furniture kind {kind!r}; kinds: {', '.join(sorted(KINDS))}")
    x, z = item["at"]
    parts = KINDS[kind](item)
    if kind not in LOOSE_KINDS and (loose := loose_parts(parts)):
        raise DescriptionError(f"{item['name']}: parts that touch nothing else of the {kind}: {', '.join(loose)}")
    if "y" not in item and kind not in OFF_THE_FLOOR_KINDS and (lowest := part_bounds(parts)[0][1]) > TOUCH:
        raise DescriptionError(f"{item['name']}: the {kind} floats {lowest:.3f} m above the floor")
    return build_object(item["name"], parts, item.get("collider", "bounds"), [x, item.get("y", 0), z],
                        item.get("yaw", 0))


def build_pool(pool, outside):
    x0, z0, x1, z1 = pool["rect"]
    depth = pool["depth"]
    t = 0.2
    n = outside.add(Node("Pool"))
    n.add(rect_node("Floor", pool["rect"], -depth, GROUND_DEPTH, "PoolTile"))
    for name, rect in (("WallSouth", [x0, z0, x1, z0 + t]), ("WallNorth", [x0, z1 - t, x1, z1]),
                       ("WallWest", [x0, z0 + t, x0 + t, z1 - t]), ("WallEast", [x1 - t, z0 + t, x1, z1 - t])):
        n.add(rect_node(name, rect, 0, depth, "PoolTile"))
    inner = [x0 + t, z0 + t, x1 - t, z1 - t]
    if pool.get("ramp"):
        n.add(pool_ramp(inner, depth, pool["ramp"]))
    water_top = -0.15
    # Drawn a little inside the tiles, so that its faces never lie in theirs.
    gap = 0.02
    water = rect_node("Water", [inner[0] + gap, inner[1] + gap, inner[2] - gap, inner[3] - gap], water_top,
                      depth + water_top - gap, "Water", collider=False)
    n.add(water)
    # The volume the hero swims in, found by its name; its top is the water surface.
    trigger = n.add(Node("WaterTrigger", position=[(inner[0] + inner[2]) / 2, (water_top - depth) / 2,
                                                   (inner[1] + inner[3]) / 2]))
    trigger.component("BoxCollider", {"isTrigger": True, "size": [inner[2] - inner[0], depth + water_top,
                                                                  inner[3] - inner[1]]})
    splash = trigger.add(Node("Splash"))
    splash.component("ParticleSystem", {"playOnAwake": False, "burst": {
        "count": 40, "color": [0.85, 0.95, 1, 0.8], "speed": 2.2, "lifetime": 0.7, "size": 0.09}})
    trigger.component("WaterSplash", {"splash": splash})
    ladder = build_object("Ladder", k_pool_ladder({}), "none", [x1 - t - 0.1, 0, (z0 + z1) / 2], -90)
    n.add(ladder)


def pool_ramp(inner, depth, length):
    """A slope from the top of the west wall down to the floor `length` further east: the
    way in and out of the water, which she wades up as it gets shallow."""
    thickness = 0.2
    slope = math.atan2(depth, length)
    normal = [math.sin(slope), math.cos(slope)]
    mid_x, mid_y = inner[0] + length / 2, -depth / 2
    ramp = P("Ramp", "Box", [mid_x - normal[0] * thickness / 2, mid_y - normal[1] * thickness / 2,
                             (inner[1] + inner[3]) / 2],
             [math.hypot(depth, length), thickness, inner[3] - inner[1]], "PoolTile",
             [0, 0, -math.degrees(slope)])
    return part_node(ramp, True)


# ---------------------------------------------------------------------------------------
# The screen: the level controller's panels, its buttons, the timer and the task button.

def ui_rect(anchor_min=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5), size=(100, 100)):
    return ("UIRect", {"anchorMin": list(anchor_min), "anchorMax": list(anchor_max or anchor_min),
                       "pivot": list(pivot), "size": list(size)})


STRETCH = ui_rect((0, 0), (1, 1), size=(0, 0))


def screen_canvas(order):
    """A canvas laid out for the 1280 × 720 reference and kept whole on any screen."""
    return {"referenceResolution": UI_SIZE, "screenMatchMode": "Expand", "matchWidthOrHeight": 0.5,
            "sortingOrder": order}


# The picture pixels at each edge of a rounded button picture kept unstretched, so its
# corners stay round on a button of any shape (the pictures of tools/make_pictures.py).
SLICE_BORDERS = {"pictures/Button.png": 24, "pictures/ButtonSquare.png": 32}


def ui(name, rect, image=None, position=None, active=True, sprite=None):
    n = Node(name, position=position, active=active)
    n.component(*rect)
    if image is not None:
        fields = {"color": image}
        if sprite:
            fields["sprite"] = sprite
            if sprite in SLICE_BORDERS:
                fields["border"] = SLICE_BORDERS[sprite]
        n.component("Image", fields)
    return n


def label(name, text, size, colour, rect=STRETCH, align="MiddleCenter", position=None):
    n = Node(name, position=position)
    n.component(*rect)
    n.component("Text", {"color": colour, "raycastTarget": False, "text": text, "fontSize": size, "alignment": align})
    return n


# The menus' look: rounded pink and blue buttons on white cards.
PINK = [0.78, 0.33, 0.48, 1]
BLUE = [0.36, 0.46, 0.78, 1]
GOLD = [1.0, 0.78, 0.25, 1]
BUTTON_PICTURE = "pictures/Button.png"
ROUND_PICTURE = "pictures/ButtonRound.png"
CARD_PICTURE = "pictures/Card.png"


def button(name, text, calls, position, size=(260, 84), colour=PINK, text_size=32, rect=None):
    n = ui(name, rect or ui_rect(size=size), list(colour), [position[0], position[1], 0], sprite=BUTTON_PICTURE)
    n.component("Button", {"onClick": [call(*c) for c in calls]})
    n.add(label("Label", text, text_size, [1, 1, 1, 1]))
    return n


def call(target, component, method, argument=None):
    c = {"target": target, "component": component, "method": method}
    if isinstance(argument, bool):
        c.update({"argument": "Bool", "boolValue": argument})
    elif isinstance(argument, int):
        c.update({"argument": "Int", "intValue": argument})
    elif isinstance(argument, str):
        c.update({"argument": "Text", "textValue": argument})
    return c


CARD = [1.0, 0.97, 0.9, 1]
INK = [0.25, 0.2, 0.3, 1]
DIM = [0.05, 0.04, 0.08, 0.6]


def switch(node, on):
    """A click call that shows or hides an object; SELF stands for the dialog being made."""
    return (node, "GameObject", "SetActive", on)


SELF = object()


def dialog(name, title, text, buttons, text_node_name="Message", stars=False):
    """A full-screen dimmed panel holding a card with a title, a message and buttons (the
    first pink, the others blue, as on the menus); `stars` celebrates above the message."""
    panel = ui(name, STRETCH, DIM, active=False)
    buttons = [(b[0], b[1], [(panel, *c[1:]) if c[0] is SELF else c for c in b[2]]) for b in buttons]
    card = panel.add(ui("Card", ui_rect(size=(760, 440)), CARD, sprite=CARD_PICTURE))
    if stars:
        card.add(ui("Stars", ui_rect((0.5, 1), pivot=(0.5, 1), size=(320, 64)), [1, 1, 1, 1], [0, -96, 0],
                    sprite="pictures/Stars.png"))
    card.add(label("Title", title, 44, [0.85, 0.35, 0.45, 1], ui_rect((0.5, 1), pivot=(0.5, 1), size=(700, 70)),
                   position=[0, -24, 0]))
    card.add(label(text_node_name, text, 28, INK, ui_rect(size=(680, 200)), position=[0, 20, 0]))
    # The row stays inside the card, however many buttons it holds.
    spread = min(290, 720 / len(buttons))
    for i, b in enumerate(buttons):
        x = (i - (len(buttons) - 1) / 2) * spread
        card.add(button(b[0], b[1], b[2], [x, -150], size=(spread - 30, 84), colour=PINK if i == 0 else BLUE))
    return panel


def build_ui(controller):
    lm = lambda method, arg=None: (controller, "LevelManager", method, arg)
    canvas = Node("Canvas")
    canvas.component("Canvas", screen_canvas(10))
    hud = canvas.add(ui("HUD", STRETCH))
    pause = hud.add(ui("PauseButton", ui_rect((1, 1), pivot=(1, 1), size=(96, 96)), BLUE, [-24, -24, 0],
                       sprite=ROUND_PICTURE))
    pause_panel = dialog("PausePanel", "Paused", "Take a breath. The house will wait.",
                         [("ResumeButton", "Resume", [lm("ResumeGame"), switch(SELF, False)]),
                          ("RetryButton", "Retry", [lm("RetryLevel")]),
                          ("MenuButton", "Main menu", [lm("MainMenu")])])
    pause.component("Button", {"onClick": [call(*lm("PauseGame")), call(*switch(pause_panel, True))]})
    pause.add(label("Label", "II", 44, [1, 1, 1, 1]))
    # Below the house banner at the top (8% of the screen's shorter side), never under it.
    timer = hud.add(ui("Timer", ui_rect((0.5, 1), pivot=(0.5, 1), size=(220, 80)), [0.1, 0.08, 0.15, 0.7],
                       [0, -76, 0], active=False))
    timer_text = timer.add(label("Text", "00:00", 48, [1, 1, 1, 1]))
    task = hud.add(ui("TaskButton", ui_rect((1, 0), pivot=(1, 0), size=(220, 220)), GOLD, [-60, 180, 0],
                      active=False, sprite=ROUND_PICTURE))
    task.component("Button", {"onClick": [call(*lm("ontaskButtonPressed"))]})
    task.add(ui("Icon", ui_rect(size=(96, 96)), [1, 1, 1, 1], [0, 30, 0], sprite="pictures/Check.png"))
    task.add(label("Label", "Do it!", 40, INK, ui_rect(size=(200, 60)), position=[0, -52, 0]))

    instruction = canvas.add(dialog("InstructionPanel", "Today's tasks", "", [("OkButton", "Let's go!",
                                                                              [lm("HideInstruction")])],
                                    text_node_name="Text"))
    canvas.add(pause_panel)
    complete = canvas.add(dialog("LevelComplete", "Well done!", "Everything on the list is done.",
                                 [("NextButton", "Next level", [lm("NextLevel")]),
                                  ("RetryButton", "Play again", [lm("RetryLevel")]),
                                  ("MenuButton", "Main menu", [lm("MainMenu")])], stars=True))
    final = canvas.add(dialog("FinalComplete", "Super mom!",
                              "The whole day is done and the kids are asleep.\nTime to put your feet up.",
                              [("RetryButton", "Play again", [lm("RetryLevel")]),
                               ("MenuButton", "Main menu", [lm("MainMenu")])], stars=True))
    failed = canvas.add(dialog("LevelFailed", "Out of time", "The clock won this round. Try again?",
                               [("RetryButton", "Retry", [lm("RetryLevel")]),
                                ("MenuButton", "Main menu", [lm("MainMenu")])]))
    exit_panel = canvas.add(dialog("GameExit", "Leave the level?", "This level's tasks will start over next time.",
                                   [("YesButton", "Leave", [lm("MainMenu")]),
                                    ("StayButton", "Stay", [switch(SELF, False)])]))
    loading = canvas.add(ui("LoadingScreen", STRETCH, [0.98, 0.9, 0.82, 1], active=False))
    loading.add(label("Text", "Loading...", 48, INK))
    dialogues = {
        "LevelComplete": complete, "FinalComplete": final, "LevelFailed": failed, "GameExit": exit_panel,
        "Instruction_Panel": instruction, "LoadingScreen": loading, "Timer": timer, "Timer_txt": timer_text,
        "InstructionText": instruction.find("Text"),
    }
    return canvas, task, dialogues


# ---------------------------------------------------------------------------------------
# The hero rig, prefabs/HeroRig.json: the player character with her camera and her
# on-screen controls, all a scene needs besides a floor to be played. Its root stays at
# the scene's origin; an instance places the hero and her camera with overrides.

RIG = "HeroRig"
CAMERA_BEHIND = [0, 2.2, -2.6]  # the camera's start place, in the hero's frame
# Over a level's tutorial (5), under a scene's own canvas of panels (10), which must
# cover her controls while it shows.
RIG_HUD_ORDER = 9


def hero_controls():
    """The joystick and jump button on a canvas, and the look area on a canvas of its own."""
    hud = Node("HUD")
    hud.component("Canvas", screen_canvas(RIG_HUD_ORDER))
    hud.component("CanvasGroup")  # what an activity board's DisableControls hides
    joystick = hud.add(ui("Joystick", ui_rect((0, 0), size=(260, 260)), [1, 1, 1, 0.25], [190, 190, 0]))
    knob = joystick.add(Node("Handle"))
    knob.component(*ui_rect(size=(110, 110)))
    knob.component("Image", {"color": [1, 1, 1, 0.7], "raycastTarget": False})
    joystick.component("Joystick", {"handleRange": 1, "deadZone": 0.1, "handle": knob})
    hud.add(key_button("JumpButton", "Jump", "Jump", ROUND_BUTTON, PINK, [-60, 24, 0], 32, ROUND_PICTURE))
    # Beneath every other canvas, so that every button drawn over it, the level
    # tutorials' too, takes its presses.
    touch = Node("TouchCanvas")
    touch.component("Canvas", screen_canvas(0))
    look = touch.add(ui("LookArea", ui_rect((0.5, 0), (1, 1), size=(0, 0)), [1, 1, 1, 0]))
    look.component("FixedTouchField")
    return hud, touch, {"joystick": joystick, "look": look}


ROUND_BUTTON = ui_rect((1, 0), pivot=(1, 0), size=(140, 140))  # the HUD's round buttons, bottom right


def key_button(name, key, label_text, rect, colour, position, text_size=30, sprite=BUTTON_PICTURE, active=True):
    """An on-screen button that holds `key` while pressed."""
    b = ui(name, rect, colour, position, active, sprite=sprite)
    b.component("KeyButton", {"key": key})
    b.add(label("Label", label_text, text_size, [1, 1, 1, 1]))
    return b


def combat_controls(hud, player):
    """The weapon buttons, each shown by CombatControls only while its key acts: drawing and
    choosing the next weapon under the pause button, the two attacks left of the task
    button's column and above a level's tutorial messages, which they must not cover."""
    group = hud.add(ui("CombatControls", STRETCH))
    weapon_colour = [0.3, 0.55, 0.5, 1]
    attack_colour = [0.85, 0.4, 0.35, 1]
    top_right = ui_rect((1, 1), pivot=(1, 1), size=(150, 80))
    draw = group.add(key_button("DrawButton", "c", "Draw", top_right, weapon_colour, [-24, -144, 0]))
    put_away = group.add(key_button("PutAwayButton", "c", "Put away", top_right, weapon_colour, [-24, -144, 0], 26))
    next_weapon = group.add(key_button("NextWeaponButton", "q", "Next", top_right, weapon_colour, [-24, -236, 0]))
    bottom_right = ui_rect((1, 0), pivot=(1, 0), size=(130, 130))
    attack1 = group.add(key_button("Attack1Button", "f", "Hit", bottom_right, attack_colour, [-300, 220, 0],
                                   sprite=ROUND_PICTURE))
    attack2 = group.add(key_button("Attack2Button", "r", "Swing", bottom_right, attack_colour, [-300, 370, 0],
                                   sprite=ROUND_PICTURE))
    for button in (draw, put_away, next_weapon, attack1, attack2):
        button.active = False
    group.component("CombatControls", {"hero": player, "drawButton": draw, "putAwayButton": put_away,
                                       "nextWeaponButton": next_weapon, "attack1Button": attack1,
                                       "attack2Button": attack2})


def weapon_reach(player):
    """The body that stands for her drawn weapon, beside her rather than under her bones."""
    reach = Node("WeaponReach", tag="Player", layer=REACH_LAYER)
    reach.component("Rigidbody", {"isKinematic": True, "useGravity": False})
    reach.component("CapsuleCollider", dict(HERO_CAPSULE, isTrigger=True))
    reach.component("WeaponReach", {"hero": player})
    return reach
def climb_controls(hud, player):
    """The climb button left of the jump button (the level's task button comes up above
    them), holding the climb key; shown by the hud's ClimbButton only where the key acts."""
    climb = hud.add(key_button("ClimbButton", "e", "Climb", ROUND_BUTTON, [0.3, 0.6, 0.4, 1], [-220, 24, 0], 32,
                               ROUND_PICTURE, active=False))
    hud.component("ClimbButton", {"hero": player, "button": climb})


def hero_rig():
    """The rig with the hero at its origin facing north and the camera behind her."""
    rig = Node(RIG)
    rig.prefab = RIG
    # The hero camera reads its start view from this rotation with the angles swapped: the
    # x angle is its heading and the y angle its pitch. North, looking 20 degrees down.
    camera = rig.add(Node("Main Camera", position=CAMERA_BEHIND, rotation=[0, 20, 0], tag="MainCamera"))
    # A near plane this close lets the camera come up to walls and into corners with
    # little room round it; the far plane, past the fog's end, keeps the depth precise.
    camera.component("Camera", {"fieldOfView": 60, "nearClipPlane": 0.05, "farClipPlane": 150})
    player, weapons = hero()
    rig.add(player)
    task_arrow(player)
    hud, touch, controls = hero_controls()
    rig.add(hud)
    rig.add(touch)
    drive_hero(player, weapons, camera, controls)
    fade_near_camera(player)
    climb_controls(hud, player)
    hide_hero_in_cutscenes(rig, camera, player, [hud, touch])
    mode_controls(hud, player)
    combat_controls(hud, player)
    rig.add(weapon_reach(player))
    return rig


# Mouse Y units a second the dive and rise buttons turn the camera's pitch by: about 60
# degrees a second with the hero camera's defaults.
LOOK_BUTTON_SPEED = 30


def mode_controls(hud, player):
    """The fly button left of the task button (which stands above the jump button), where
    the attack buttons show in combat, in which it never shows, clear of a level
    tutorial's panel at the foot of the screen; dive and rise one over the other, left of
    it: each shown only in the modes where it acts, which the HUD's HeroModeControls
    follows; dive and rise never on foot, where a tutorial may show."""
    def hud_button(name, text, position, active=False):
        b = hud.add(ui(name, ROUND_BUTTON, BLUE, [position[0], position[1], 0], active, sprite=ROUND_PICTURE))
        b.add(label("Label", text, 32, [1, 1, 1, 1]))
        return b

    fly = hud.add(key_button("FlyButton", "z", "Fly", ROUND_BUTTON, BLUE, [-300, 370, 0], 32, ROUND_PICTURE))
    dive = hud_button("DiveButton", "Dive", (-400, 24))
    dive.component("AxisButton", {"axis": "Mouse Y", "perSecond": -LOOK_BUTTON_SPEED})
    rise = hud_button("RiseButton", "Rise", (-400, 184))
    rise.component("AxisButton", {"axis": "Mouse Y", "perSecond": LOOK_BUTTON_SPEED})
    hud.component("HeroModeControls", {"hero": player, "controls": [
        {"control": fly, "modes": ["Base", "Fly"]},
        {"control": dive, "modes": ["Swim", "Fly"]},
        {"control": rise, "modes": ["Swim", "Fly"]},
    ]})


def fade_near_camera(player):
    """She fades as the camera comes nearer her than half her height, where she no longer
    fits its view, and is gone before the near plane could enter her; after her camera."""
    player.component("HeroFade", {"fadeFrom": HERO_CAPSULE["height"] / 2, "fadeTo": 0.1})


def hide_hero_in_cutscenes(rig, camera, player, controls):
    """While a cutscene's camera shows its own mom, the player's body and controls hide."""
    rig.component("HeroPresence", {"gameplayCamera": camera, "body": player, "controls": controls})


def place_rig(rig, position, yaw):
    """The hero at `position` turned by `yaw`, her camera behind her, still looking north."""
    player = rig.find("Player")
    rig.override(player, "Transform.localPosition", position)
    if yaw:
        rig.override(player, "Transform.localRotation", [0, yaw, 0])
    rig.override(rig.find("Main Camera"), "Transform.localPosition", local_to_world(position, yaw, CAMERA_BEHIND))


# ---------------------------------------------------------------------------------------
# Scene effects: doors that swing open as she walks up, the arrow over her to the next
# task, and the props that move by themselves (tools/gameplay_house.json, "effects").

DOOR_TRIGGER = [3.0, DOOR_HEIGHT, 3.0]  # centred on the hinge, so the swing leaves it in place
# The part of a furniture kind that opens as a lid: its hinge from the part's centre,
# the Euler axis it turns about and the open angle.
LID_HINGES = {"toy_box": ("Lid", [0, 0, -0.26], "x", -80), "washer": ("Door", [-0.19, 0, 0], "y", -100)}
BURST_COLOURS = {"ToyYellow": [0.98, 0.85, 0.25, 1], "Bubble": [0.85, 0.95, 1, 0.8]}


def area(outside, name):
    """An area of the grounds, not the ground piece that may share its name."""
    return next(c for c in outside.children if c.name == name)


def task_arrow(player):
    """An arrow over her head that points at the active task zone, pulsing."""
    arrow = player.add(Node("TaskArrow", position=[0, 2.0, 0], layer=HERO_LAYER))
    arrow.component("DirectionalArrow").component("ArrowEffect")
    for part in (P("Shaft", "Box", [0, 0, -0.06], [0.05, 0.05, 0.32], "ZoneGlow"),
                 P("Head", "Box", [0, 0, 0.12], [0.17, 0.05, 0.17], "ZoneGlow", [0, 45, 0])):
        node = arrow.add(part_node(part, False))
        node.layer = HERO_LAYER


def swing_doors(desc, effects, house):
    doors = house.add(Node("Doors"))
    walls = {w["name"]: w for w in desc["walls"]}
    for d in effects["doors"]:
        wall = walls.get(d["wall"])
        if wall is None or not 1 <= d["door"] <= len(wall.get("doors", [])):
            raise DescriptionError(f"effects: no door {d['door']} in wall {d['wall']!r}")
        c, w = sorted(wall["doors"])[d["door"] - 1]
        (ax, az), (bx, bz) = wall["from"], wall["to"]
        along_x = az == bz
        # The leaf lies along the hinge's +z: turned a quarter for a wall along x.
        hinge_at, yaw = ([c - w / 2, 0, az], 90) if along_x else ([ax, 0, c - w / 2], 0)
        hinge = doors.add(Node(f"{d['wall']}Door{d['door']}", position=hinge_at, rotation=[0, yaw, 0] if yaw else None))
        hinge.component("BoxCollider", {"isTrigger": True, "center": [0, DOOR_HEIGHT / 2, 0], "size": DOOR_TRIGGER})
        hinge.component("DoorScript", {"delay": 0, "angle": d["angle"], "door3D": True})
        hinge.add(part_node(P("Leaf", "Box", [0, DOOR_HEIGHT / 2, w / 2], [0.04, DOOR_HEIGHT - 0.02, w - 0.04],
                              "Oak", solid=False), False))


def ceiling_fan(fan, rooms):
    room = rooms.find(fan["in"])
    x, z = fan["at"]
    mount = room.add(Node("CeilingFan", position=[x, WALL_HEIGHT, z]))
    mount.add(part_node(P("Rod", "Cylinder", [0, -0.15, 0], [0.04, 0.3, 0.04], "Steel"), False))
    rotor = mount.add(Node("Rotor", position=[0, -0.32, 0]))
    rotor.component("Rotation", {"rotation": [0, fan["step"], 0]})
    for part in (P("Hub", "Cylinder", [0, 0, 0], [0.16, 0.06, 0.16], "Steel"),
                 P("BladesEastWest", "Box", [0, 0, 0], [1.2, 0.015, 0.14], "Oak"),
                 P("BladesNorthSouth", "Box", [0, 0, 0], [0.14, 0.015, 1.2], "Oak")):
        rotor.add(part_node(part, False))


def garden_life(effects, outside):
    garden = area(outside, "Garden")
    sky = outside.add(Node("Sky"))
    for i, (x, y, z) in enumerate(effects["clouds"], 1):
        cloud = sky.add(Node(f"Cloud{i}", position=[x, y, z]))
        cloud.component("CloudMovement")
        for part in (P("Puff1", "Sphere", [0, 0, 0], [2.6, 1.2, 1.6], "White"),
                     P("Puff2", "Sphere", [1.2, 0.3, 0.2], [2.0, 1.3, 1.4], "White"),
                     P("Puff3", "Sphere", [-1.1, -0.1, -0.1], [1.8, 0.9, 1.3], "White")):
            cloud.add(part_node(part, False))
    bx, bz = effects["football"]["at"]
    ball = garden.add(Node("Football", position=[bx, 0, bz]))
    spin = ball.add(Node("Spin", position=[0, 0.11, 0]))
    spin.component("footballEffect")
    spin.add(part_node(P("Ball", "Sphere", [0, 0, 0], [0.22, 0.22, 0.22], "White"), False))
    spin.add(part_node(P("Stripe", "Box", [0, 0, 0], [0.226, 0.06, 0.06], "ToyRed", solid=False), False))
    splashes = garden.add(Node("Splashes"))
    splashes.component("SplashRemover")
    z = effects["splashes"]["z"]
    for i, (x, y) in enumerate(effects["splashes"]["at"], 1):
        # Grown to full size by SplashRemover; the thin mud lies in the x-y plane it scales.
        splash = splashes.add(Node(f"booger{i}", position=[x, y, z], scale=[0, 0, 1]))
        splash.add(part_node(P("Mud", "Cylinder", [0, 0, 0], [0.42, 0.01, 0.3], "Soil", [90, 0, 0]), False))
    w = effects["wanderer"]
    butterfly = garden.add(Node("Butterfly", position=w["start"]))
    butterfly.component("RandomMovement", {"maxHeight": w["y"][1], "maxWidth": w["x"][1], "minHeight": w["y"][0],
                                           "minWidth": w["x"][0]})
    for part in (P("WingLeft", "Box", [-0.06, 0, 0], [0.11, 0.08, 0.005], "FlowerPink", [0, 0, 20]),
                 P("WingRight", "Box", [0.06, 0, 0], [0.11, 0.08, 0.005], "FlowerPink", [0, 0, -20])):
        butterfly.add(part_node(part, False))


def opening_lids(desc, effects, areas_root):
    kinds = {f["name"]: f for f in desc["furniture"]}
    for lid_desc in effects["lids"]:
        item = kinds.get(lid_desc["furniture"])
        if item is None or item["kind"] not in LID_HINGES or item.get("yaw", 0):
            raise DescriptionError(f"effects: {lid_desc['furniture']!r} is no unturned toy box or washer")
        furniture_node = areas_root.find(item["name"])
        part_name, offset, axis, angle = LID_HINGES[item["kind"]]
        lid = furniture_node.find(part_name)
        furniture_node.children.remove(lid)
        at = [lid.position[i] + offset[i] for i in range(3)]
        hinge = furniture_node.add(Node("LidHinge", position=at))
        lid.position = [-v for v in offset]
        hinge.add(lid)
        burst = furniture_node.add(Node("Burst", position=at))
        burst.component("ParticleSystem", {"burst": {"count": 24, "color": BURST_COLOURS[lid_desc["burst"]],
                                                     "speed": 1.2, "lifetime": 1.2, "size": 0.06},
                                           "playOnAwake": False})
        hinge.component("DhakanEffect", {"rotationAlong": axis, "angle": angle, "speed": 60, "time": 1.5,
                                         "targetObject": burst, "postActionName": "Play",
                                         "delay": lid_desc["delay"]})


def dripping_tap(tap, outside):
    x, y = tap["at"]
    stand = area(outside, "Driveway").add(Node("GardenTap", position=[x - 0.22, 0, 0]))
    for part in (P("Pipe", "Box", [0.11, y, 0], [0.22, 0.04, 0.04], "Brass"),
                 P("Spout", "Cylinder", [0.22, y - 0.04, 0], [0.035, 0.08, 0.035], "Brass"),
                 P("Bucket", "Cylinder", [0.22, 0.12, 0], [0.3, 0.24, 0.3], "Steel")):
        stand.add(part_node(part, part["name"] == "Bucket"))
    start = y - 0.1
    drop = stand.add(part_node(P("Drop", "Sphere", [0.22, start, 0], [0.035, 0.05, 0.035], "Water", solid=False), False))
    drop.component("dropFallingEffect", {"finalx": x, "finaly": tap["floor"], "initialx": x, "initialy": start,
                                         "time": tap["fall"]})


def tilt_tray(tray, desc, areas_root):
    item = next((f for f in desc["furniture"] if f["name"] == tray["furniture"]), None)
    if item is None or item.get("yaw", 0):
        raise DescriptionError(f"effects: the tilt tray needs unturned furniture, not {tray['furniture']!r}")
    table = areas_root.find(item["name"])
    top = max(p["pos"][1] + p["size"][1] / 2 for p in KINDS[item["kind"]](item) if p["name"] == "Top")
    half = tray["length"] / 2
    board = table.add(Node("TiltTray", position=[0, top, 0.2]))
    for part in (P("Base", "Box", [0, 0.006, 0], [tray["length"], 0.012, 0.1], "OakDark"),
                 P("StopWest", "Box", [-half, 0.02, 0], [0.012, 0.04, 0.1], "OakDark"),
                 P("StopEast", "Box", [half, 0.02, 0], [0.012, 0.04, 0.1], "OakDark")):
        board.add(part_node(part, False))
    marble = board.add(part_node(P("Marble", "Sphere", [0, 0.037, 0], [0.05, 0.05, 0.05], "Glass", solid=False), False))
    x = item["at"][0]
    marble.component("AccelerometerInput", {"isHorizontal": True, "minX": x - half + 0.04, "maxX": x + half - 0.04,
                                            "speed": 1.0})


def level_music(background):
    """The level's own tune; the one kept from the menus rests while it plays."""
    background.component("AudioSource", {"clip": "LevelTune", "volume": 0.5, "loop": True})
    background.component("LevelMusic")


def scene_effects(desc, roots):
    effects = desc["effects"]
    house = next(r for r in roots if r.name == "House")
    outside = next(r for r in roots if r.name == "Outside")
    swing_doors(desc, effects, house)
    ceiling_fan(effects["fan"], house.find("Rooms"))
    garden_life(effects, outside)
    opening_lids(desc, effects, house)
    dripping_tap(effects["tap"], outside)
    tilt_tray(effects["tiltTray"], desc, house)


# ---------------------------------------------------------------------------------------
# Levels: each a group of its own objects, switched on when it is played.

def room_of(areas_rects, x, z):
    for name, (x0, z0, x1, z1) in areas_rects.items():
        if x0 < x < x1 and z0 < z < z1:
            return name, (x0, z0, x1, z1)
    return None, None


def inside(rect, x, z, margin):
    x0, z0, x1, z1 = rect
    return x0 + margin < x < x1 - margin and z0 + margin < z < z1 - margin


# Where a cutscene camera may stand, around the dummy, in her frame (+Z is where she
# looks, usually at the furniture of her task): over her shoulders first, then beside her,
# then further back.
CAMERA_SPOTS = [[1.6, 1.75, -1.5], [-1.6, 1.75, -1.5], [2.0, 1.7, 0.3], [-2.0, 1.7, 0.3], [0, 1.9, -2.2],
                [1.2, 1.6, -0.9], [-1.2, 1.6, -0.9]]
CAMERA_CLEARANCE = 0.15


def in_box(box, point, margin):
    lo, hi = box
    return all(lo[i] - margin < point[i] < hi[i] + margin for i in range(3))


def clear_view(obstacles, eye, target):
    # The last stretch is left out: the target is the work in front of her, close to the
    # furniture she works at.
    steps = 12
    for k in range(steps):
        t = 0.85 * k / (steps - 1)
        point = [eye[i] + (target[i] - eye[i]) * t for i in range(3)]
        if any(in_box(box, point, CAMERA_CLEARANCE) for box in obstacles):
            return False
    return True


def cutscene_camera(desc, obstacles, mom, yaw, where):
    """The first spot around the dummy inside her room (or outside the house, outdoors)
    that sees her past the furniture; the camera's position and the point it looks at."""
    rooms = {r["name"]: r["rect"] for r in desc["rooms"]}
    room, rect = room_of(rooms, mom[0], mom[2])
    bx0, bz0, bx1, bz1 = desc["bounds"]
    look = local_to_world(mom, yaw, [0, 1.0, 0.35])
    for spot in CAMERA_SPOTS:
        eye = local_to_world(mom, yaw, spot)
        if room is not None:
            ok = inside(rect, eye[0], eye[2], WALL_THICKNESS / 2 + CAMERA_CLEARANCE)
        else:
            ok = inside([bx0, bz0, bx1, bz1], eye[0], eye[2], 0.3) and room_of(rooms, eye[0], eye[2])[0] is None
        if ok and clear_view(obstacles, eye, look):
            return eye, look
    raise DescriptionError(f"{where}: no place for the cutscene camera around {mom[0]}, {mom[2]}")


def build_level(desc, actions, obstacles, number, level, main_camera, levels_root):
    name = f"Level{number}"
    group = levels_root.add(Node(name, active=False))
    sx, sz, syaw = level["spawn"]
    spawn = group.add(Node("SpawnPoint", position=[sx, 0, sz], rotation=[0, syaw, 0]))
    if level.get("props"):
        props = group.add(Node("Props"))
        for prop in level["props"]:
            props.add(furniture(prop))
    zone_tasks = level["zones"]
    if not 1 <= len(zone_tasks) <= 4:
        raise DescriptionError(f"{name}: a level has one to four task zones")
    zones, cutscenes = [], []
    for i, z in enumerate(zone_tasks, 1):
        zx, zz = z["at"]
        yaw = z["yaw"]
        # Off the floor (at the bottom of the pool, on the roof) a zone stands at its own height.
        zone = group.add(Node(f"Zone{i}", position=[zx, z.get("y", 0), zz], active=i == 1,
                              layer=ARMED_ZONE_LAYER if z.get("armed") else 0))
        zone.add(part_node(P("Marker", "Cylinder", [0, 0.015, 0], [ZONE_SIZE[0] - 0.1, 0.02, ZONE_SIZE[2] - 0.1],
                             "ZoneGlow", solid=False), False))
        zone.add(zone_glow())
        zones.append(zone)
        cutscenes.append(None if z.get("board") else build_cutscene(desc, actions, obstacles, f"{name}/Zone{i}", i, z,
                                                                     group))
    objectives = len(zones)
    for i, (zone, task) in enumerate(zip(zones, zone_tasks)):
        height = task.get("height", ZONE_SIZE[1])
        zone.component("BoxCollider", {"isTrigger": True, "center": [0, height / 2, 0],
                                       "size": [ZONE_SIZE[0], height, ZONE_SIZE[2]]})
        if task.get("board"):
            activity_zone(zone, task, zones[i + 1] if i + 1 < len(zones) else None, main_camera, group, i + 1)
            continue
        scene, item = cutscenes[i]
        zone.component("LevelObjectiveHandler", {
            "jumpeBtnDown": False,
            "nextObjective": zones[i + 1] if i + 1 < len(zones) else None,
            "mainCamera": main_camera,
            "currentObjectiveCinematiceScene": scene,
            "dummyItemInHands": item,
            "waitBeforeNextObjectiveActive": ZONE_WAIT,
            "showIntructions": i > 0,
            "objectiveInfo": task["info"],
        })
    if level.get("tutorial"):
        group.add(build_tutorial(level["tutorial"]))
        objectives += 1
    check_level(name, level, spawn, zones)
    check_spawn_view(desc, obstacles, name, spawn)
    time = level.get("time", 0)
    return {
        "LevelObject": group, "SpawnPoint": spawn, "Objective": objectives, "isTimeBased": time > 0,
        "LevelTime": time, "Instruction": level["instruction"],
    }


def build_cutscene(desc, actions, obstacles, where, number, task, group):
    """The task's cutscene: its camera, the dummy mom playing the task, and what she holds."""
    action = task["action"]
    if action not in actions:
        raise DescriptionError(f"{where}: {action!r} is not a state of controllers/cutscene.json")
    zx, zz = task["at"]
    yaw = task["yaw"]
    scene = group.add(Node(f"Cutscene{number}", active=False))
    mom_at = [zx, task.get("y", 0), zz]
    mom = scene.add(humanoid("Mom", [("Animator", {"controller": "cutscene"}),
                                     ("CinematiceSCeneController",
                                      {"characterAnimationClip": action, "hasAnimation": False}),
                                     ("BodyLook", MOM_LOOK),
                                     ("MummySelected", MOM_DRESSER)],
                             position=mom_at, yaw=yaw))
    eye, look = cutscene_camera(desc, obstacles, mom_at, yaw, where)
    camera = scene.add(Node("Camera", position=eye, rotation=look_rotation(eye, look)))
    camera.component("Camera", {"fieldOfView": 50})
    hand = mom.find("rightHand")
    held = None
    if task.get("item"):
        if task["item"] not in ITEMS:
            raise DescriptionError(f"{where}: no hand item {task['item']!r}; items: {', '.join(sorted(ITEMS))}")
        held = hand.add(build_object(task["item"].title().replace("_", ""), ITEMS[task["item"]], "none", active=False))
    if task.get("pick"):
        hand.add(Node("itemPick", position=ITEM_PICK_OFFSET))
    return scene, held


# ---------------------------------------------------------------------------------------
# Activity boards: a task zone's button opens a copy of its board, an orthographic camera
# over a play field away from the house. The drag components' limits and the brush's
# stamps are world coordinates, so each board sits where they fall: the shaker's
# rectangle around x 0, y 0 (in front of the house, at z -35), the strip and the
# painting at z 0 (in the sky above the house, out of its shadows).

BOARD_SHAKE_Z = -35.0
BOARD_SKY_Y = 20.0


def board_camera(board, at):
    camera = board.add(Node("BoardCamera", position=at, tag="MainCamera"))
    camera.component("Camera", {"orthographic": True, "orthographicSize": 5, "nearClipPlane": 0.3,
                                "farClipPlane": 14})
    return camera


def quad(name, at, size, mat, collider=None, enabled=True):
    node = Node(name, position=at, scale=[size[0], size[1], 1])
    node.component("MeshRenderer", {"mesh": "Quad", "material": mat}, enabled=enabled)
    if collider:
        node.component("BoxCollider", {"size": collider})
    return node


def dab(name, at, size, mat):
    """A round blob of paint: a flattened sphere."""
    node = Node(name, position=at, scale=[size, size, 0.02])
    node.component("MeshRenderer", {"mesh": "Sphere", "material": mat})
    return node


def sound(name, clip, loop=False):
    node = Node(name)
    node.component("AudioSource", {"clip": clip, "playOnAwake": False, "loop": loop})
    return node


def burst(name, colour, count, size, at=None):
    node = Node(name, position=at)
    node.component("ParticleSystem", {"playOnAwake": False, "burst": {"count": count, "color": colour, "speed": 3,
                                                                      "lifetime": 0.6, "size": size}})
    return node


def board_frame(board, zone, title, camera, main_camera):
    """What every board has: the hero hidden, a title and the way back."""
    rig = main_camera.parent
    board.component("DisableControls", {"carCamera": camera, "Carcam": True, "playerCam": main_camera,
                                        "PlyerCam": False, "playerControls": rig.find("HUD"),
                                        "player": rig.find("Player"), "playerCtrl": False})
    canvas = board.add(Node("BoardUI"))
    canvas.component("Canvas", screen_canvas(6))
    canvas.add(label("Title", title, 34, [1, 1, 1, 1], ui_rect((0.5, 0), pivot=(0.5, 0), size=(900, 70)),
                     position=[0, 12, 0]))
    canvas.add(button("BackButton", "Back", [(zone, "ActivityZone", "CloseBoard")], [24, -24], text_size=28,
                      rect=ui_rect((0, 1), pivot=(0, 1), size=(180, 72))))


def goal(node, zone, drag=None, moves=600):
    node.component("ActivityGoal", {"drag": drag, "movesToFinish": moves, "receiver": zone,
                                    "message": "BoardComplete"})


def painting_board(board, zone, main_camera):
    """A child's drawing to colour in: a house under a sun, in outline."""
    y, z = BOARD_SKY_Y, 0.0
    camera = board_camera(board, [0, y, -10])
    board.add(quad("Table", [0, y, 0.04], [18, 10.2], "BoardTable"))
    board.add(quad("Paper", [-0.5, y, 0.02], [8.4, 7], "White"))
    board.add(drawing([0, y, z - 0.01]))
    board.add(Node("Ps_MaskClone"))
    board.add(dab("P_DepthMask", [0, y - 30, z], 0.5, "Paint"))
    brush = board.add(Node("Brush", position=[3.6, y + 0.4, -0.5]))
    brush.component("BoxCollider", {"size": [0.7, 1.8, 0.4], "center": [0.1, 0.3, 0]})
    brush.add(quad("Handle", [0.25, 0.55, 0], [0.22, 1.5], "Wicker"))
    brush.add(quad("Ferrule", [0.08, -0.2, -0.01], [0.26, 0.3], "Steel"))
    brush.add(dab("Tip", [-0.2, -0.35, -0.02], 0.34, "Paint"))
    brush.component("DragColor")
    board.add(sound("SoundPaint", "PaintSwish"))
    board.add(burst("BallParticle", [0.95, 0.4, 0.5, 1], 24, 0.18, [0, y, -1]))
    board_frame(board, zone, "Colour in the drawing!", camera, main_camera)
    goal(board, zone, brush, 420)


def line(name, a, b, width=0.07):
    """A straight pencil line from a to b."""
    (ax, ay), (bx, by) = a, b
    length = math.hypot(bx - ax, by - ay)
    node = quad(name, [(ax + bx) / 2, (ay + by) / 2, 0], [length + width, width], "Ink")
    node.rotation = [0, 0, math.degrees(math.atan2(by - ay, bx - ax))]
    return node


def drawing(at):
    """A child's drawing in outline: a house with a door and a window, a tree and the sun."""
    node = Node("Drawing", position=at)
    strokes = [((-4.0, -2.2), (-4.0, 0.2)), ((-1.0, -2.2), (-1.0, 0.2)), ((-4.0, 0.2), (-1.0, 0.2)),
               ((-4.3, 0.1), (-2.5, 1.7)), ((-2.5, 1.7), (-0.7, 0.1)), ((-2.9, -2.2), (-2.9, -1.0)),
               ((-2.1, -2.2), (-2.1, -1.0)), ((-2.9, -1.0), (-2.1, -1.0)), ((-3.7, -0.8), (-3.1, -0.8)),
               ((-3.7, -0.2), (-3.1, -0.2)), ((-3.7, -0.8), (-3.7, -0.2)), ((-3.1, -0.8), (-3.1, -0.2)),
               ((-4.5, -2.2), (3.4, -2.2)), ((1.55, -2.2), (1.55, -1.2)), ((2.05, -2.2), (2.05, -1.2))]
    for i, (a, b) in enumerate(strokes):
        node.add(line(f"Stroke{i}", a, b))
    # Rings: an ink disc under a paper disc, both under the paint.
    for name, (cx, cy), r in (("Crown", (1.8, -0.4), 0.95), ("Sun", (1.9, 2.1), 0.6)):
        node.add(dab(name + "Ink", [cx, cy, 0.016], 2 * r + 0.14, "Ink"))
        node.add(dab(name, [cx, cy, 0.013], 2 * r, "White"))
    for k in range(8):
        angle = math.radians(k * 45)
        node.add(line(f"Ray{k}", (1.9 + 0.8 * math.cos(angle), 2.1 + 0.8 * math.sin(angle)),
                      (1.9 + 1.15 * math.cos(angle), 2.1 + 1.15 * math.sin(angle))))
    return node


JIGSAW_ROWS = PORTRAIT_ROWS  # the pieces a row, as tools/make_pictures.py cuts the portrait
JIGSAW_PICTURE = (-1.8, -1.0, 1.8, 3.4)  # inside the shaker's rectangle, so every slot is in reach
JIGSAW_PIECES = sum(JIGSAW_ROWS)


def board_materials():
    """The boards' textured materials (textures by tools/make_pictures.py): the portrait's
    pieces, the portrait itself faded behind the slots as a guide, and as a photo."""
    found = {f"FamilyPiece{i}": {"color": [1, 1, 1], "texture": f"FamilyPiece{i}"} for i in range(JIGSAW_PIECES)}
    found["FamilyGhost"] = {"color": [0.55, 0.55, 0.6], "texture": "FamilyPortrait"}
    found["FamilyPhoto"] = {"color": [1, 1, 1], "texture": "FamilyPortrait"}
    return found


def jigsaw_board(board, zone, main_camera):
    """A family picture in 22 pieces: slots in place, the pieces in a pile beside it."""
    z = BOARD_SHAKE_Z
    camera = board_camera(board, [0, 0, z - 10])
    # Close behind the pieces, so the sun's shadows stay under them.
    board.add(quad("Table", [0, 0, z + 0.06], [18, 10.2], "BoardTable"))
    x0, y0, x1, y1 = JIGSAW_PICTURE
    board.add(quad("Frame", [(x0 + x1) / 2, (y0 + y1) / 2, z + 0.05], [x1 - x0 + 0.2, y1 - y0 + 0.2], "Ink"))
    board.add(quad("Guide", [(x0 + x1) / 2, (y0 + y1) / 2, z + 0.04], [x1 - x0, y1 - y0], "FamilyGhost"))
    slots = board.add(Node("settledObjects"))
    pieces = board.add(Node("setUpObjects"))
    row_h = (y1 - y0) / len(JIGSAW_ROWS)
    index = 0
    for r, count in enumerate(JIGSAW_ROWS):
        w = (x1 - x0) / count
        for c in range(count):
            cx, cy = x0 + w * (c + 0.5), y1 - row_h * (r + 0.5)
            mat = f"FamilyPiece{index}"
            slots.add(quad(f"Slot{index}", [cx, cy, z], [w, row_h], mat, collider=[1, 1, 1], enabled=False))
            if index == 0:
                at, tag = [0, -2.6, z - 0.05], "1"
            else:
                at, tag = [2.9 + (index % 11) * 0.52, -2.2 - (index // 11) * 1.05, z - 0.05 - index * 0.001], None
            piece = pieces.add(Node(f"Piece{index}", position=at, scale=[w, row_h, 1], tag=tag))
            piece.component("MeshRenderer", {"mesh": "Quad", "material": mat})
            piece.component("BoxCollider", {"size": [0.9, 0.9, 1]})
            piece.component("DragShake")
            piece.add(quad("Edge", [0, 0, 0.01], [(w + 0.06) / w, (row_h + 0.06) / row_h], "Ink"))
            index += 1
    board.add(Node("pPos", position=[0, -2.6, z - 0.05]))
    board.add(sound("thinkSound", "Beep"))
    for k in range(1, 5):
        board.add(sound(f"SPARKLE{k}", f"Sparkle{k}"))
    board.add(burst("newStar", [1, 0.9, 0.3, 1], 30, 0.16, [0, 0, z - 0.5]))
    puzzle = board.add(Node("Puzzle"))
    puzzle.component("JigSaw", {"CompleteionCallBack": "Finish"})
    goal(puzzle, zone)
    board_frame(board, zone, "Put the family picture together!", camera, main_camera)


def rattle_board(board, zone, main_camera):
    """A baby's rattle to shake inside the cot."""
    z = BOARD_SHAKE_Z
    camera = board_camera(board, [0, 0, z - 10])
    board.add(quad("Blanket", [0, 0, z + 0.06], [18, 10.2], "BoardBlanket"))
    board.add(quad("Cot", [0, 0, z + 0.04], [4.6, 7.6], "CotSheet"))
    baby = board.add(Node("Baby", position=[0, 2.6, z + 0.03]))
    baby.add(dab("Head", [0, 0, 0], 1.4, "Skin"))
    baby.add(dab("Bonnet", [0, 0.25, 0.005], 1.6, "ShirtBlue"))
    for side in (-1, 1):
        baby.add(dab(f"Eye{side + 1}", [0.25 * side, 0.05, -0.01], 0.14, "Ink"))
    baby.add(dab("Mouth", [0, -0.3, -0.01], 0.22, "Paint"))
    rattle = board.add(Node("Rattle", position=[0, -1, z]))
    rattle.component("BoxCollider", {"size": [1.2, 2.6, 1], "center": [0, 0.4, 0]})
    rattle.add(quad("Handle", [0, -0.3, 0], [0.25, 1.4], "ShirtBlue"))
    rattle.add(dab("Ball", [0, 0.9, -0.01], 1.1, "SunYellow"))
    rattle.add(dab("Spot", [0.2, 1.05, -0.02], 0.3, "ShirtRed"))
    rattle.component("DragShake")
    board_frame(board, zone, "Shake the rattle for the baby!", camera, main_camera)
    goal(board, zone, rattle, 240)


def strip_board(board, zone, main_camera):
    """A strip of pictures to scroll through."""
    y = BOARD_SKY_Y
    camera = board_camera(board, [0, y, -10])
    board.add(quad("Wall", [0, y, 0.3], [18, 10.2], "BoardTable"))
    strip = board.add(Node("Strip", position=[0, y, 0]))
    strip.component("BoxCollider", {"size": [16, 3.2, 1]})
    strip.add(quad("Film", [0, 0, 0.1], [16, 3.2], "Ink"))
    for i, mat in enumerate(["FamilyPhoto", "FamilyPiece2", "FamilyPiece13", "FamilyPhoto", "FamilyPiece6",
                             "FamilyPiece16", "FamilyPhoto"]):
        strip.add(quad(f"Picture{i}", [-6.9 + i * 2.3, 0, 0], [2.0, 2.4], mat))
    strip.component("Scroller")
    board_frame(board, zone, "Scroll through the picture strip!", camera, main_camera)
    goal(board, zone, strip, 240)


BOARDS = {"painting": painting_board, "jigsaw": jigsaw_board, "rattle": rattle_board, "strip": strip_board}


def activity_zone(zone, task, next_zone, main_camera, group, number):
    """A zone whose button opens an activity board, kept switched off in the level's group."""
    kind = task["board"]
    if kind not in BOARDS:
        raise DescriptionError(f"{zone.path()}: no board {kind!r}; boards: {', '.join(sorted(BOARDS))}")
    board = group.add(Node(f"Board{number}", active=False))
    BOARDS[kind](board, zone, main_camera)
    zone.component("ActivityZone", {"board": board, "nextObjective": next_zone,
                                    "hiddenOnBoard": [main_camera.parent.find("TouchCanvas")],
                                    "showIntructions": number > 1, "objectiveInfo": task["info"]})


def build_tutorial(messages):
    """Messages at the foot of the screen, one after another, each confirmed by its button.

    The card stays between the joystick (bottom left) and the jump button (bottom right),
    so that neither lies over it."""
    tutorial = Node("Tutorial")
    tutorial.component("Canvas", screen_canvas(5))
    panel = tutorial.add(ui("MsgPanel", ui_rect((0.5, 0), pivot=(0.5, 0), size=(620, 170)), [0.2, 0.15, 0.3, 0.85],
                            [0, 30, 0], active=False))
    entries = []
    for k, text in enumerate(messages, 1):
        msg = panel.add(Node(f"Message{k}", active=False))
        msg.component(*STRETCH)
        msg.add(label("Text", text, 24, [1, 1, 1, 1], ui_rect((0, 0.5), pivot=(0, 0.5), size=(410, 150)),
                      "MiddleLeft", [22, 0, 0]))
        msg.add(button("OkButton", "Got it" if k < len(messages) else "Let's start", [
            (tutorial, "GameTutorial", "ShowInstruction", k)], [210, 0], size=(160, 76), text_size=26))
        entries.append(msg)
    tutorial.component("GameTutorial", {"Instruction": entries, "MsgPanel": panel})
    return tutorial


def zone_glow():
    """A soft column of light over the zone's marker that swells and settles, so the way to
    the next task shows from across the room. The pulse node is turned so that its local x
    and y, which the punch scales, are the floor's two axes; the column stands up inside it."""
    pulse = Node("Glow", rotation=[-90, 0, 0])
    pulse.component("punchScaleEffect", {"scaleX": 0.12, "scaleY": 0.12, "time": 1.2})
    # Standing on the marker rather than the floor, whose face its see-through foot would stripe.
    pulse.add(part_node(P("Halo", "Cylinder", [0, 0, 0.53], [ZONE_SIZE[0] - 0.3, 1.0, ZONE_SIZE[2] - 0.3], "ZoneHalo",
                          [90, 0, 0], solid=False), False))
    return pulse


def check_level(name, level, spawn, zones):
    sx, sz = spawn.position[0], spawn.position[2]
    half = ZONE_SIZE[0] / 2 + 0.35  # the zone and the player's radius
    for i, zone in enumerate(zones, 1):
        zx, zz = zone.position[0], zone.position[2]
        if abs(zx - sx) < half and abs(zz - sz) < half:
            raise DescriptionError(f"{name}: the player would start inside Zone{i}")
        if i > 1:
            px, pz = zones[i - 2].position[0], zones[i - 2].position[2]
            if abs(zx - px) < ZONE_SIZE[0] and abs(zz - pz) < ZONE_SIZE[2]:
                raise DescriptionError(f"{name}: Zone{i} overlaps Zone{i - 1}")
    picks = sum(1 for z in level["zones"] if z.get("pick"))
    pickables = sum(1 for p in level.get("props", []) if p["name"] == "pickableItem")
    if picks > 1 or picks != pickables:
        raise DescriptionError(f"{name}: a level with a picked-up item has one task that picks it and one "
                               f"object named pickableItem among its props")


# Where the hero camera starts, from the spawn point: it keeps the rig's heading (north)
# and 20 degrees' pitch at the start distance, turning about a point over her waist.
SPAWN_CAMERA = [0, HERO_HEIGHT / 1.2 + HERO_DISTANCE * math.sin(math.radians(20)),
                -HERO_DISTANCE * math.cos(math.radians(20))]


def check_spawn_view(desc, obstacles, name, spawn):
    """The camera's start place lies in her room, with room round it, and sees her past the
    furniture: a level begins with her seen from behind at the full distance."""
    sx, sz = spawn.position[0], spawn.position[2]
    eye = [sx + SPAWN_CAMERA[0], SPAWN_CAMERA[1], sz + SPAWN_CAMERA[2]]
    rooms = {r["name"]: r["rect"] for r in desc["rooms"]}
    room, rect = room_of(rooms, sx, sz)
    if room is not None and not inside(rect, eye[0], eye[2], WALL_THICKNESS / 2 + CAMERA_CLEARANCE):
        raise DescriptionError(f"{name}: the camera would start in a wall of the {room}, south of the spawn point")
    if not clear_view(obstacles, eye, [sx, 1.2, sz]):
        raise DescriptionError(f"{name}: furniture stands between the start camera and the spawn point")


# ---------------------------------------------------------------------------------------

def build_scene(desc, actions):
    """The scene file's content; `actions` are the states the cutscene dummies can play."""
    roots = []
    # Made before the level controller, so the level's spawn point, placed later, wins.
    placement = Node("MomPlacement")
    roots.append(placement)
    controller = Node("GameController", tag="GameController")
    roots.append(controller)

    first = desc["levels"][0]["spawn"]
    spawn_at = [first[0], 0, first[1]]
    rig = hero_rig()
    place_rig(rig, spawn_at, first[2])
    roots.append(rig)
    player = rig.find("Player")
    main_camera = rig.find("Main Camera")
    placement.component("NewPositionMom", {"PlayerCar": "Outside/Driveway/FamilyCar", "PlayerMain": player,
                                           "Position": spawn_at})

    fade = Node("ScreenFade")
    fade.component("ScreenFade", {"color": [0, 0, 0, 1]})
    roots.append(fade)

    audio = Node("Audio")
    background = audio.add(Node("Background"))
    level_music(background)
    fx = audio.add(Node("FX"))
    fx.component("AudioSource", {"playOnAwake": False})
    countdown = audio.add(Node("Countdown", active=False))
    countdown.component("AudioSource", {"clip": "Clock", "loop": True})
    roots.append(audio)

    obstacles = build_house(desc, roots)
    scene_effects(desc, roots)

    levels_root = Node("Levels")
    roots.append(levels_root)
    levels = [build_level(desc, actions, obstacles, n, level, main_camera, levels_root)
              for n, level in enumerate(desc["levels"], 1)]

    canvas, task_button, dialogues = build_ui(controller)
    task_button.component("ActionHandler")  # marks the action button, as the game's data has it
    roots.append(canvas)

    controller.component("LevelManager", {
        "taskButton": task_button,
        "PlayerMain": player,
        "Game_Elements": dialogues,
        "SFX_Elements": {"Background_SFX": background, "FXAudioSource": fx, "LevelCompleteSFX": "Fanfare",
                         "LevelFailedSFX": "Fail", "CoundDownSFX": countdown},
        "Levels": levels,
        "StartLevel": 1,
    })
    return {"name": "Gameplay", "objects": [node_json(r) for r in roots]}, prefab_files(roots, {})


def prefab_files(nodes, found):
    """The file of every prefab instanced among `nodes` or below them, by prefab name."""
    for node in nodes:
        if node.prefab:
            content = {"name": node.prefab, "root": node_json(node, expand=True)}
            if found.setdefault(node.prefab, content) != content:
                raise DescriptionError(f"two instances of {node.prefab} hold different objects")
        prefab_files(node.children, found)
    return found


LOOK_MATERIALS = ("skin", "hair", "top", "bottom", "shoes")


def used_materials(value, found):
    if isinstance(value, dict):
        if value.get("type") == "MeshRenderer":
            found.add(value["fields"]["material"])
        if value.get("type") == "BodyLook":
            found.update(value["fields"][k] for k in LOOK_MATERIALS if k in value["fields"])
        if value.get("type") == "MummySelected":
            found.update(look[k] for look in value["fields"].get("looks", []) for k in LOOK_MATERIALS if k in look)
        for v in value.values():
            used_materials(v, found)
    elif isinstance(value, list):
        for v in value:
            used_materials(v, found)
    return found


# ---------------------------------------------------------------------------------------
# The level-selection screen (scene 3) has one button per level of the house. The rest of
# that scene is written by hand; only its grid and the LevelSelect's button list follow the
# levels here, from its first button as the pattern, so the two never disagree.

GRID_PATH = "Canvas/Background/Grid"
GRID_CENTRE_Y = -27.5
GRID_SPACING = (220, 195)  # between button centres with two rows of four
GRID_SPAN = (880, 390)  # the spacings never make the grid wider or taller than this
GRID_BUTTON = 170
GRID_FONT = 76


def grid_columns(count):
    if count <= 8:
        return 4
    return min(8, max(4, math.ceil(count / 3)))


def level_button(pattern, number, position, scale):
    button = copy.deepcopy(pattern)
    name = f"Level{number}"
    button["name"] = name
    button["position"] = [clean_number(position[0]), clean_number(position[1]), 0]
    size = clean_number(GRID_BUTTON * scale)
    for component in button["components"]:
        fields = component["fields"]
        if component["type"] == "UIRect":
            fields["size"] = [size, size]
        if component["type"] == "Button":
            fields["targetGraphic"] = f"{GRID_PATH}/{name}/Lock"
            fields["onClick"][0]["intValue"] = number
    for child in button["children"]:
        for component in child["components"]:
            if component["type"] == "Text":
                component["fields"]["text"] = str(number)
                component["fields"]["fontSize"] = max(20, round(GRID_FONT * scale))
    return button


def level_selection(scene, count):
    canvas = next(o for o in scene["objects"] if o["name"] == "Canvas")
    background = next(c for c in canvas["children"] if c["name"] == "Background")
    grid = next(c for c in background["children"] if c["name"] == "Grid")
    pattern = next(c for c in grid["children"] if c["name"] == "Level1")
    columns = grid_columns(count)
    rows = math.ceil(count / columns)
    spacing = (min(GRID_SPACING[0], GRID_SPAN[0] / columns), min(GRID_SPACING[1], GRID_SPAN[1] / rows))
    scale = min(1, spacing[0] / GRID_SPACING[0], spacing[1] / GRID_SPACING[1])
    buttons = []
    for i in range(count):
        row, column = divmod(i, columns)
        x = (column - (columns - 1) / 2) * spacing[0]
        y = GRID_CENTRE_Y + ((rows - 1) / 2 - row) * spacing[1]
        buttons.append(level_button(pattern, i + 1, (x, y), scale))
    grid["children"] = buttons
    select = next(c for c in canvas["components"] if c["type"] == "LevelSelect")
    select["fields"]["LevelButtons"] = [f"{GRID_PATH}/Level{i + 1}" for i in range(count)]
    return scene


def write_level_selection(count):
    path = os.path.join(ASSETS, "scenes", "LevelSelection.json")
    with open(path, encoding="utf-8") as f:
        scene = json.load(f)
    write_file(path, json.dumps(level_selection(scene, count), indent=1, ensure_ascii=False) + "\n")


# ---------------------------------------------------------------------------------------
# Surfaces that fight: two faces in one plane, overlapping, drawn at one depth so that
# neither wins and the picture stripes. Boxes and the caps of cylinders are checked where
# they stand square to the world's axes (a cap as the square inside it).

PLANE = 0.0001  # metres: faces closer than this lie in one plane
OVERLAP = 0.001  # metres: faces that share less than this either way only meet at an edge


def square_faces(objects, materials, turn_scale=None, offset=(0, 0, 0), path=""):
    """Each face of the scene's axis-aligned boxes and cylinder caps: (axis, side, plane,
    rect over the other two axes, material, path)."""
    turn_scale = turn_scale or [[1, 0, 0], [0, 1, 0], [0, 0, 1]]
    for o in objects:
        if "prefab" in o:
            continue
        m = euler_matrix(o.get("rotation", [0, 0, 0]))
        s = o.get("scale", [1, 1, 1])
        local = [[m[i][j] * s[j] for j in range(3)] for i in range(3)]
        world = matmul(turn_scale, local)
        p = o.get("position", [0, 0, 0])
        at = [sum(turn_scale[i][k] * p[k] for k in range(3)) + offset[i] for i in range(3)]
        here = f"{path}/{o['name']}"
        for c in o.get("components", []):
            fields = c.get("fields", {})
            if c["type"] == "MeshRenderer" and fields.get("mesh") in ("Box", "Cylinder"):
                yield from shape_faces(fields["mesh"], world, at, fields["material"], here)
        yield from square_faces(o.get("children", []), materials, world, at, here)


def shape_faces(mesh, world, at, material, path):
    axes = []
    for j in range(3):
        along = [i for i in range(3) if abs(world[i][j]) > 1e-6]
        if len(along) != 1:
            return
        axes.append((along[0], abs(world[along[0]][j]) / 2))
    half = [0.0] * 3
    for i, h in axes:
        half[i] = h
    cap = axes[1][0] if mesh == "Cylinder" else None
    if cap is not None:
        half = [h if i == cap else h / math.sqrt(2) for i, h in enumerate(half)]
    for axis in range(3):
        if cap is not None and axis != cap:
            continue
        a, b = [i for i in range(3) if i != axis]
        rect = (at[a] - half[a], at[a] + half[a], at[b] - half[b], at[b] + half[b])
        for side in (-1, 1):
            yield axis, side, at[axis] + side * half[axis], rect, material, path


def shared_area(r, q):
    x, y = min(r[1], q[1]) - max(r[0], q[0]), min(r[3], q[3]) - max(r[2], q[2])
    return (x, y) if x > OVERLAP and y > OVERLAP else None


def fighting_faces(scene, materials):
    """Pairs of faces that stripe: facing one way in different looks, where no solid
    surface they rest on hides them; or facing each other where one is see-through."""
    def look(name):
        entry = materials[name]
        entry = entry if isinstance(entry, dict) else {"color": entry}
        return entry

    def see_through(name):
        colour = look(name)["color"]
        return len(colour) > 3 and colour[3] < 1

    def alike(a, b):
        # One material laid in world metres (or untextured) draws both faces the same.
        return a == b and (not look(a).get("texture") or look(a).get("tile"))

    planes = {}
    for face in square_faces(scene["objects"], materials):
        planes.setdefault((face[0], round(face[2] / PLANE / 10)), []).append(face)
    found = []
    for faces in planes.values():
        for i, f in enumerate(faces):
            for g in faces[i + 1:]:
                if abs(f[2] - g[2]) > PLANE or not (shared := shared_area(f[3], g[3])):
                    continue
                if f[1] == g[1] and not alike(f[4], g[4]):
                    rect = (max(f[3][0], g[3][0]), min(f[3][1], g[3][1]), max(f[3][2], g[3][2]), min(f[3][3], g[3][3]))
                    under = sum(math.prod(s) for h in faces if h[1] != f[1] and not see_through(h[4])
                                and abs(h[2] - f[2]) <= PLANE and (s := shared_area(rect, h[3])))
                    if under < 0.999 * math.prod(shared):
                        found.append(f"{f[5]} and {g[5]}")
                elif f[1] != g[1] and (see_through(f[4]) or see_through(g[4])) and f[4] != g[4]:
                    found.append(f"{f[5]} and {g[5]}")
    return found


def main():
    with open(DESCRIPTION, encoding="utf-8") as f:
        desc = json.load(f)
    with open(os.path.join(ASSETS, "controllers", "cutscene.json"), encoding="utf-8") as f:
        actions = {s["name"] for layer in json.load(f)["layers"] for s in layer["states"]}
    try:
        scene, prefabs = build_scene(desc, actions)
    except DescriptionError as problem:
        sys.exit(f"{os.path.relpath(DESCRIPTION, ROOT)}: {problem}")
    except KeyError as missing:
        sys.exit(f"{os.path.relpath(DESCRIPTION, ROOT)}: an entry lacks the key {missing}")
    materials = {**desc["materials"], **board_materials()}
    used = used_materials([scene, list(prefabs.values())], set())
    for problem, names in (("used but not given", used - set(materials)), ("given but not used", set(materials) - used)):
        if names:
            sys.exit(f"{os.path.relpath(DESCRIPTION, ROOT)}: materials {problem}: {', '.join(sorted(names))}")
    if fights := fighting_faces(scene, materials):
        sys.exit(f"{os.path.relpath(DESCRIPTION, ROOT)}: faces in one plane would stripe: " + "; ".join(fights))
    write_file(os.path.join(ASSETS, "scenes", "Gameplay.json"), dump(scene) + "\n")
    for name, prefab in prefabs.items():
        write_file(os.path.join(ASSETS, "prefabs", name + ".json"), dump(prefab) + "\n")
    for name in sorted(materials):
        entry = materials[name]
        write_file(os.path.join(ASSETS, "materials", name + ".json"),
                   inline(entry if isinstance(entry, dict) else {"color": entry}) + "\n")
    write_level_selection(len(desc["levels"]))


if __name__ == "__main__":
    main()
