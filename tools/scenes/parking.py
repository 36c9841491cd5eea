"""Parking challenges: one short, precise course per level's world, ending in a marked bay.

Each course stands on a flat yard carved into its level's terrain, far from the career track
(so the career's road, zones and scenery near it are untouched). A course is a lane of cones
along a centre line that weaves and then runs straight into the bay; gates of solid posts, a
narrow bridge or a ramp stand on it where the challenge asks. The bay is a painted slot between
walls. The route the autopilot follows runs along the centre line and ends at the bay's centre.

Written as scenes/gameplay/parkingN.json, included under GamePlay's "Parking" object; each
challenge carries its own copy of its world's terrain and scenery colliders, so it plays with
the career level's root left off.
"""
import math

import terrain as T
from scenelib import comp, mesh, obj

YARD_WIDTH = 40.0
YARD_LENGTH = 110.0
YARD_BLEND = 14.0
TRACK_CLEARANCE = T.HALF_TRACK + T.BLEND + YARD_BLEND + 6.0  # the career road and its banks stay as they are
EDGE_CLEARANCE = 10.0 + 4.0  # the cliff rim (scenery.RIM) and a little more
START_Z = 8.0
BAY_SIZE = (3.4, 6.2)  # width, length: about 0.75 m to spare each side of the wheels, 1.6 m each end
BAY_WALL_GAP = 0.9  # from the bay's side line to its wall's inner face
WALL = 0.4
CONE_STEP = 5.0
FINAL_STRAIGHT = 18.0  # metres straight into the bay

CONE_ORANGE, CONE_WHITE = (1.0, 0.45, 0.05, 1), (0.95, 0.95, 0.95, 1)
WALL_COLOR = (0.85, 0.2, 0.15, 1)
POST_COLOR = (0.95, 0.85, 0.2, 1)
BAY_LINE = (0.98, 0.98, 0.98, 1)
BAY_INSIDE = (0.2, 0.85, 0.35, 0.8)
DECK_COLOR = (0.55, 0.4, 0.25, 1)

# Per challenge (index = level index): the weave of its centre line (amplitude, wavelength,
# from z, to z), the lane's half width between cone rows, gates (z), a set piece, the time
# allowed, the seconds a cone adds, and what a wall does (seconds added, or "fail").
CHALLENGES = [
    dict(name="Cone lane", weave=(4.0, 56.0, 16.0, 72.0), lane=2.9, gates=[13.0, 75.0], piece=None,
         time=60.0, cone=5.0, wall=5.0),
    dict(name="Slalom", weave=(4.5, 40.0, 14.0, 74.0), lane=2.7, gates=[12.0, 45.0, 76.0], piece=None,
         time=60.0, cone=5.0, wall=10.0),
    dict(name="Narrow bridge", weave=(3.0, 32.0, 12.0, 44.0), lane=2.9, gates=[10.0], piece=("bridge", 50.0, 72.0),
         time=70.0, cone=5.0, wall=10.0),
    dict(name="Ramp", weave=(3.5, 36.0, 12.0, 48.0), lane=3.0, gates=[10.0], piece=("ramp", 52.0, 72.0),
         time=110.0, cone=5.0, wall=10.0, trailer=True, jackknife=10.0),
    dict(name="Tight slot", weave=(4.0, 36.0, 12.0, 48.0), lane=2.7, gates=[10.0, 50.0],
         piece=("bridge", 54.0, 72.0), time=120.0, cone=5.0, wall="fail", trailer=True, jackknife="fail"),
]

# A trailer challenge tows a trailer over the course, drives on past the bay (which stands to the
# left of the line, its mouth away from the start), swings across in front of it and reverses the
# trailer in. The trailer's coupler sits on the vehicle's hitch; its axle is TRAILER_BAR behind.
TRAILER_BAY_X = -5.0
TRAILER_BAY_AFTER = 10.0   # metres from the set piece's end to the bay's centre
TRAILER_SWING = (5.0, 14.0)  # the swing across to the bay's line, metres past the bay's centre
TRAILER_PULL_UP = 21.0     # where the vehicle stops to reverse, metres past the bay's centre
TRAILER_HITCH = (0.0, -0.25, -2.45)  # in the vehicle's frame, behind its box
TRAILER_BAR = 2.6
TRAILER_BOX = (2.0, 0.5, 2.5)  # the trailer's collider, over its wheels
JACKKNIFE_DEG = 60.0
TRAILER_COLOR = (0.25, 0.45, 0.3, 1)


def _smoothstep(f):
    return f * f * (3 - 2 * f)


def _route_distance(points, x0, z0, x1, z1):
    """Nearest distance from the route's samples to the rectangle [x0, x1] x [z0, z1]."""
    best = 1e9
    for px, pz in points:
        dx = max(x0 - px, 0.0, px - x1)
        dz = max(z0 - pz, 0.0, pz - z1)
        best = min(best, math.hypot(dx, dz))
    return best


def find_yard(route):
    """The yard's near edge centre (x, z) on the terrain: clear of the career road, inside the
    rim, on the most even ground. The yard runs along +Z from there."""
    terrain = route.terrain
    ox, oz = terrain.origin
    size = (T.SIDE - 1) * T.CELL
    points = [(p[0], p[2]) for p in route.fine]
    reach = YARD_BLEND + EDGE_CLEARANCE
    best = None
    x = ox + reach + YARD_WIDTH / 2
    while x <= ox + size - reach - YARD_WIDTH / 2:
        z = oz + reach
        while z <= oz + size - reach - YARD_LENGTH:
            x0, x1, z0, z1 = x - YARD_WIDTH / 2, x + YARD_WIDTH / 2, z, z + YARD_LENGTH
            if _route_distance(points, x0, z0, x1, z1) > TRACK_CLEARANCE:
                heights = [terrain.natural_at(x0 + i * (x1 - x0) / 6, z0 + j * (z1 - z0) / 10)
                           for i in range(7) for j in range(11)]
                score = max(heights) - min(heights)
                if best is None or score < best[0]:
                    best = (score, x, z)
            z += 10.0
        x += 10.0
    if best is None:
        raise RuntimeError("no room for a parking yard clear of the career road")
    return best[1], best[2]


def carve_yard(terrain, x, z):
    """Flattens the yard at the mean height of its ground, with banks back to the natural
    ground. Returns the yard's height. Heights stay within the terrain's range, so the terrain
    file keeps its base and every other height as it was."""
    x0, x1, z0, z1 = x - YARD_WIDTH / 2, x + YARD_WIDTH / 2, z, z + YARD_LENGTH
    ox, oz = terrain.origin
    samples = [terrain.h[r][c] for r in range(T.SIDE) for c in range(T.SIDE)
               if x0 <= ox + c * T.CELL <= x1 and z0 <= oz + r * T.CELL <= z1]
    level = sum(samples) / len(samples)
    for r in range(T.SIDE):
        wz = oz + r * T.CELL
        dz = max(z0 - wz, 0.0, wz - z1)
        if dz > YARD_BLEND:
            continue
        for c in range(T.SIDE):
            wx = ox + c * T.CELL
            d = math.hypot(max(x0 - wx, 0.0, wx - x1), dz)
            if d > YARD_BLEND:
                continue
            if d == 0.0:
                terrain.h[r][c] = level
                terrain.s[r][c] = T.TRACK
            else:
                terrain.h[r][c] = level + (terrain.h[r][c] - level) * _smoothstep(d / YARD_BLEND)
    return level


def outside_yard(x, z, items):
    """Scenery items that do not stand on the yard or its banks."""
    x0, x1 = x - YARD_WIDTH / 2 - YARD_BLEND - 2, x + YARD_WIDTH / 2 + YARD_BLEND + 2
    z0, z1 = z - YARD_BLEND - 2, z + YARD_LENGTH + YARD_BLEND + 2
    return [it for it in items if not (x0 <= it[3] <= x1 and z0 <= it[5] <= z1)]


class Course:
    """The centre line of a challenge in yard coordinates (x across, z along), with its bay."""

    def __init__(self, spec):
        self.spec = spec
        amp, wave, za, zb = spec["weave"]
        self.amp, self.wave, self.za, self.zb = amp, wave, za, zb
        self.trailer = spec.get("trailer", False)
        piece_end = max(zb, spec["piece"][2] if spec["piece"] else zb)
        self.bay_x = TRAILER_BAY_X if self.trailer else 0.0
        self.bay_z = piece_end + (TRAILER_BAY_AFTER if self.trailer else FINAL_STRAIGHT)
        self.end_z = self.bay_z + TRAILER_PULL_UP if self.trailer else self.bay_z

    def x(self, z):
        if self.trailer and z > self.bay_z + TRAILER_SWING[0]:
            z0, z1 = (self.bay_z + t for t in TRAILER_SWING)
            return self.bay_x * _smoothstep(min((z - z0) / (z1 - z0), 1.0))
        if z <= self.za or z >= self.zb:
            return 0.0
        # A sine weave eased in and out, so the line starts and ends straight.
        f = (z - self.za) / (self.zb - self.za)
        return self.amp * math.sin(2 * math.pi * (z - self.za) / self.wave) * math.sin(math.pi * f)

    def normal(self, z):
        """Unit vector to the right of the line at z (x grows to the right)."""
        dx = (self.x(z + 0.5) - self.x(z - 0.5))
        length = math.hypot(dx, 1.0)
        return (1.0 / length, -dx / length)


def _box(name, size, color, pos, euler=None, solid=True):
    comps = [mesh("box", size, color)]
    if solid:
        comps.append(comp("BoxCollider", size=list(size)))
    return obj(name, comps, pos=pos, euler=euler)


def _cone(name, pos):
    """A traffic cone from stacked discs, narrowing to the top, with a white band."""
    return obj(name, [mesh("cylinder", (0.46, 0.3, 0.46), CONE_ORANGE)], [
        obj("Band", [mesh("cylinder", (0.36, 0.16, 0.36), CONE_WHITE)], pos=(0, 0.23, 0)),
        obj("Top", [mesh("cylinder", (0.24, 0.3, 0.24), CONE_ORANGE)], pos=(0, 0.46, 0)),
        obj("Base", [mesh("box", (0.62, 0.06, 0.62), CONE_ORANGE)], pos=(0, -0.17, 0)),
    ], pos=pos)


def _ramp(name, width, z0, run, rise, y, color, down=False, t=0.3):
    """A slab whose top rises `rise` over `run` metres along +Z from z0 (falls, when down)."""
    theta = math.atan2(rise, run)
    length = math.hypot(run, rise)
    mid_y = y + rise / 2 - 0.03  # the lip sits a little into the ground
    cz = z0 + run / 2 + (math.sin(theta) * t / 2) * (-1 if down else 1)
    cy = mid_y - math.cos(theta) * t / 2
    pitch = math.degrees(theta) * (1 if down else -1)
    return _box(name, (width, t, length), color, (0, cy, cz), euler=(pitch, 0, 0))


def set_piece(kind, z0, z1, y):
    """A narrow bridge (a low deck with a ramp at each end) or a ramp over a raised table."""
    if kind == "bridge":
        width, rise, run = 3.2, 0.5, 4.0
    else:
        width, rise, run = 5.0, 1.2, 8.0
    t = 0.3
    deck = z1 - z0 - 2 * run
    parts = [
        _ramp("RampUp", width, z0, run, rise, y, DECK_COLOR),
        _box("Deck", (width, t, deck + 0.2), DECK_COLOR, (0, y + rise - t / 2, z0 + run + deck / 2)),
        _ramp("RampDown", width, z0 + run + deck, run, rise, y, DECK_COLOR, down=True),
    ]
    if kind == "bridge":
        # Short white rails along the deck's edges show how narrow it is; they are not walls.
        for side in (-1, 1):
            parts.append(_box(f"Edge{'L' if side < 0 else 'R'}", (0.08, 0.06, deck), BAY_LINE,
                              (side * (width / 2 - 0.04), y + rise + 0.02, z0 + run + deck / 2), solid=False))
    return obj("Bridge" if kind == "bridge" else "Ramp", [], parts)


def bay(y, x, z):
    w, l = BAY_SIZE
    line = 0.12
    lines = [
        _box("LineLeft", (line, 0.02, l), BAY_LINE, (-w / 2, y + 0.02, 0), solid=False),
        _box("LineRight", (line, 0.02, l), BAY_LINE, (w / 2, y + 0.02, 0), solid=False),
        _box("LineFront", (w, 0.02, line), BAY_LINE, (0, y + 0.02, -l / 2), solid=False),
        _box("LineBack", (w, 0.02, line), BAY_LINE, (0, y + 0.02, l / 2), solid=False),
        # Lit when all four wheels stand inside.
        obj("Inside", [mesh("plane", (w - 0.2, 1, l - 0.2), BAY_INSIDE)], pos=(0, y + 0.015, 0), active=False),
    ]
    return obj("Bay", [], lines, pos=(x, 0, z))


def walls(course, y):
    w, l = BAY_SIZE
    spec = course.spec
    wall_x = w / 2 + BAY_WALL_GAP + WALL / 2
    # A forward bay closes at its far end; a trailer's at its near end, and a wall across the
    # yard beyond the pull-up point stops whoever drives on.
    ahead = -1 if course.trailer else 1
    bx = course.bay_x
    out = [
        _box("BayLeft", (WALL, 1.0, l + 1.0), WALL_COLOR, (bx - wall_x, y + 0.5, course.bay_z + ahead * 0.5)),
        _box("BayRight", (WALL, 1.0, l + 1.0), WALL_COLOR, (bx + wall_x, y + 0.5, course.bay_z + ahead * 0.5)),
        _box("BayBack", (2 * wall_x + WALL, 1.0, WALL), WALL_COLOR,
             (bx, y + 0.5, course.bay_z + ahead * (l / 2 + 1.4))),
    ]
    if course.trailer:
        out.append(_box("EndWall", (12.0, 1.0, WALL), WALL_COLOR, (bx / 2, y + 0.5, course.end_z + 4.5)))
    for k, gz in enumerate(spec["gates"]):
        cx = course.x(gz)
        nx, nz = course.normal(gz)
        half = spec["lane"] + 0.4
        for side, tag in ((-1, "L"), (1, "R")):
            out.append(_box(f"Gate{k}{tag}", (0.35, 1.6, 0.35), POST_COLOR,
                            (cx + side * half * nx, y + 0.8, gz + side * half * nz)))
    return out


def cones(course, y):
    spec = course.spec
    out = []
    z = START_Z + 6.0
    piece = spec["piece"]
    k = 0
    while z < course.bay_z - BAY_SIZE[1] / 2 - 2.0:
        on_piece = piece and piece[1] - 2.0 <= z <= piece[2] + 2.0
        near_gate = any(abs(z - g) < 2.0 for g in spec["gates"])
        if not on_piece and not near_gate:
            cx = course.x(z)
            nx, nz = course.normal(z)
            for side in (-1, 1):
                out.append(_cone(f"Cone{k:02d}", (cx + side * spec["lane"] * nx, y + 0.2,
                                                  z + side * spec["lane"] * nz)))
                k += 1
        z += CONE_STEP
    return out


def rules_text(spec):
    """The goal on one line and what each mistake costs on the next: each line fits the HUD's
    600 px box at its 24 px text with the challenge's name before the goal."""
    wall = "a wall fails it" if spec["wall"] == "fail" else f"a wall +{spec['wall']:.0f} s"
    if spec.get("trailer"):
        knife = "a jack-knife fails it" if spec["jackknife"] == "fail" else f"a jack-knife +{spec['jackknife']:.0f} s"
        return (f"Reverse the trailer into the bay in {spec['time']:.0f} s.\n"
                f"A cone +{spec['cone']:.0f} s, {wall}, {knife}.")
    return f"Park in the bay within {spec['time']:.0f} s.\nA cone +{spec['cone']:.0f} s, {wall}."


def trailer(root, start):
    """The trailer, hooked on when the challenge starts: it stands behind the start point, its
    coupler on the vehicle's hitch."""
    hx, hy, hz = TRAILER_HITCH
    sx, sy, sz = start
    return obj("Trailer", [
        comp("RigidBody", mass=350.0, drag=0.05, angularDrag=0.5, centerOfMass=[0.0, -0.1, 0.3]),
        comp("BoxCollider", size=list(TRAILER_BOX), center=[0.0, 0.15, 0.0]),
        comp("TrailerLink", hitch=list(TRAILER_HITCH), wheelRadius=0.35, axle=[0.0, -0.11, 0.0], track=1.8,
             suspensionDistance=0.25),
        mesh("trailer", (1, 1, 1), TRAILER_COLOR),
    ], pos=(sx + hx, sy + hy + 0.13, sz + hz - TRAILER_BAR), active=False)


def challenge_root(n, route, yard, height, terrain_file, scenery_file):
    """Parking/ChallengeN+1 in world coordinates: the yard's near edge centre is `yard`."""
    spec = CHALLENGES[n]
    course = Course(spec)
    yx, yz = yard
    root = f"Parking/Challenge{n + 1}/"
    y = 0.0  # course pieces are placed relative to the Course object, which stands on the yard

    zs = []
    z = START_Z
    while z < course.end_z:
        zs.append(z)
        z += 4.0
    zs.append(course.end_z)
    waypoints = [(yx + course.x(z), height + 0.5, yz + z) for z in zs]
    reverse = []
    if course.trailer:
        # Back from where the trailer stands at the pull-up point to the bay's centre.
        z = course.end_z + TRAILER_HITCH[2] - TRAILER_BAR
        while z > course.bay_z:
            reverse.append((yx + course.bay_x, height + 0.5, yz + z))
            z -= 2.0
        reverse.append((yx + course.bay_x, height + 0.5, yz + course.bay_z))
    ox, oz = route.terrain.origin
    wall_rule = {"wallPenalty": 0.0, "wallFails": True} if spec["wall"] == "fail" else \
        {"wallPenalty": float(spec["wall"]), "wallFails": False}
    trailer_rule = {}
    start = (yx, height + 1.0, yz + START_Z)
    if course.trailer:
        knife = spec["jackknife"]
        trailer_rule = {"trailer": root + "Trailer", "jackknifeDeg": JACKKNIFE_DEG,
                        "jackknifePenalty": 0.0 if knife == "fail" else float(knife), "jackknifeFails": knife == "fail",
                        "cameraDistance": 8.0, "cameraHeight": 12.0, "cameraLookBehind": 0.0,
                        "reverseLookBehind": 3.5, "reverseCameraDistance": 12.0, "reverseCameraHeight": 14.0}
    challenge = comp("ParkingChallenge", title=spec["name"], rules=rules_text(spec),
                     timeLimit=float(spec["time"]), conePenalty=float(spec["cone"]), **wall_rule,
                     bay=root + "Course/Bay", bayInside=root + "Course/Bay/Inside",
                     bayWidth=BAY_SIZE[0], bayLength=BAY_SIZE[1],
                     cones=root + "Course/Cones", walls=root + "Course/Walls", startPoint=root + "StartPoint",
                     hud="Canvas/ParkingHud", timerText="Canvas/ParkingHud/Timer",
                     hintText="Canvas/ParkingHud/Hint", rulesText="Canvas/ParkingHud/Rules",
                     failPanel="Canvas/ParkingFailPanel", failText="Canvas/ParkingFailPanel/Reason",
                     **trailer_rule)
    course_obj = obj("Course", [], [
        obj("Cones", [], cones(course, y)),
        obj("Walls", [], walls(course, y)),
        set_piece(spec["piece"][0], spec["piece"][1], spec["piece"][2], y) if spec["piece"] else None,
        bay(y, course.bay_x, course.bay_z),
    ], pos=(yx, height, yz))
    return obj(f"Challenge{n + 1}", [challenge], [
        obj("StartPoint", [comp("Spwan")], pos=start),
        obj("Terrain", [comp("TerrainCollider", heightmap=terrain_file, friction=0.9)], pos=(ox, 0, oz)),
        obj("Scenery", [comp("SceneryCollider", file=scenery_file)]),
        obj("Route", [comp("EditorPath", rayColor=[0.2, 0.9, 0.4, 1],
                           path_objs=[root + f"Route/W{i:02d}" for i in range(len(waypoints))])],
            [obj(f"W{i:02d}", pos=p) for i, p in enumerate(waypoints)]),
        obj("ReverseRoute", [comp("EditorPath", rayColor=[0.9, 0.6, 0.2, 1],
                                  path_objs=[root + f"ReverseRoute/R{i:02d}" for i in range(len(reverse))])],
            [obj(f"R{i:02d}", pos=p) for i, p in enumerate(reverse)]) if reverse else None,
        trailer(root, start) if course.trailer else None,
        course_obj,
    ], active=False)
