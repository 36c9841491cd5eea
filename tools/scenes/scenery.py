"""Level scenery: trees, bushes, rocks, fences and signs placed from the level's seed along and
around its track, and the rim that closes the world at the terrain's edge.

Written as a small binary beside the level's scene file (read by src/world/scenery_list.h):
"ORSC", version 1, item count, then 20 bytes an item: kind, shade, yaw (u16 over a turn),
x, y, z and scale (f32). Nothing stands on the track: every item keeps a clearance from the
centre line that grows with what a vehicle would hit.
"""
import math
import random
import struct

import terrain as T

PINE, SAVANNA_TREE, BROAD_TREE, BUSH, ROCK, BIG_ROCK, FENCE, SIGN = range(8)
SOLID = {PINE, SAVANNA_TREE, BROAD_TREE, BIG_ROCK, FENCE, SIGN}
CLEAR_SOLID = 11.0  # metres from the centre line: past the track's 6 m and a wide swerve
CLEAR_SOFT = 8.5  # bushes and small rocks may stand on the banks
RIM = 10.0  # metres of cliff at the terrain's edge
RIM_RISE = 16.0
FENCE_STEP = 4.0  # a fence section's length

# By character: how many of each kind to try to place across the map.
MIX = {
    "forest": {PINE: 1700, BROAD_TREE: 900, BUSH: 900, ROCK: 250, BIG_ROCK: 80},
    "savanna": {SAVANNA_TREE: 700, BUSH: 1300, ROCK: 500, BIG_ROCK: 150},
    "river": {BROAD_TREE: 1200, PINE: 400, BUSH: 1300, ROCK: 300, BIG_ROCK: 60},
    "canyon": {BUSH: 700, ROCK: 1500, BIG_ROCK: 700, SAVANNA_TREE: 120},
    "mountain": {PINE: 1800, ROCK: 900, BIG_ROCK: 350, BUSH: 300},
}


def raise_rim(terrain):
    """A cliff of rock along every edge, so the world visibly ends and cannot be driven off."""
    last = T.SIDE - 1
    for r in range(T.SIDE):
        for c in range(T.SIDE):
            d = min(r, c, last - r, last - c) * T.CELL
            if d >= RIM:
                continue
            f = 1 - d / RIM
            terrain.h[r][c] += RIM_RISE * f * f * (3 - 2 * f)
            terrain.s[r][c] = T.ROCK


class _Near:
    """Distance to the route's centre line, through a bucket grid of its samples."""

    def __init__(self, points, bucket=16.0):
        self.bucket = bucket
        self.grid = {}
        for x, z in points:
            self.grid.setdefault((int(x // bucket), int(z // bucket)), []).append((x, z))

    def distance(self, x, z, reach=40.0):
        b = self.bucket
        best = reach
        for i in range(int((x - reach) // b), int((x + reach) // b) + 1):
            for j in range(int((z - reach) // b), int((z + reach) // b) + 1):
                for px, pz in self.grid.get((i, j), ()):
                    best = min(best, math.hypot(px - x, pz - z))
        return best


def place(route, spec, keep_clear):
    """Items as (kind, shade, yaw_radians, x, y, z, scale). `keep_clear` lists (x, z, radius)
    spots kept free for the episodes' props."""
    rng = random.Random(spec["seed"] * 7919 + 17)
    character = spec["character"]
    terrain = route.terrain
    ox, oz = terrain.origin
    size = (T.SIDE - 1) * T.CELL
    near = _Near([(p[0], p[2]) for p in route.fine])
    items = []

    def ground(x, z):
        return terrain.natural_at(x, z)

    def surface(x, z):
        c = min(max(int(round((x - ox) / T.CELL)), 0), T.SIDE - 1)
        r = min(max(int(round((z - oz) / T.CELL)), 0), T.SIDE - 1)
        return terrain.s[r][c]

    def free(x, z, radius):
        return all(math.hypot(x - kx, z - kz) > kr + radius for kx, kz, kr in keep_clear)

    # Scattered growth and stones: denser near the track, where a player sees them.
    for kind, tries in MIX[character].items():
        for _ in range(tries):
            x = ox + RIM + 2 + rng.random() * (size - 2 * RIM - 4)
            z = oz + RIM + 2 + rng.random() * (size - 2 * RIM - 4)
            d = near.distance(x, z)
            clear = CLEAR_SOLID if kind in SOLID else CLEAR_SOFT
            if d < clear or rng.random() > 0.35 + 0.65 * math.exp(-(d - clear) / 45.0):
                continue
            if surface(x, z) in (T.TRACK, T.WATER) or not free(x, z, 3.0):
                continue
            scale = {PINE: 0.8 + 0.6 * rng.random(), BROAD_TREE: 0.8 + 0.5 * rng.random(),
                     SAVANNA_TREE: 0.8 + 0.5 * rng.random(), BUSH: 0.6 + 0.8 * rng.random(),
                     ROCK: 0.5 + 0.9 * rng.random(), BIG_ROCK: 0.8 + 0.9 * rng.random()}[kind]
            items.append((kind, rng.randrange(256), rng.random() * 2 * math.pi, x, ground(x, z) - 0.1, z, scale))

    # A wall of big rocks at the cliff's foot and a fence along its top: the world's limit.
    for side in range(4):
        for k in range(int(size / FENCE_STEP)):
            t = k * FENCE_STEP
            edge = [(t, 1.0), (size - 1.0, t), (size - t, size - 1.0), (1.0, size - t)][side]
            heading = [math.pi / 2, 0.0, -math.pi / 2, math.pi][side]
            x, z = ox + edge[0], oz + edge[1]
            items.append((FENCE, rng.randrange(256), heading, x, ground(x, z) - 0.05, z, 1.0))
        for k in range(int(size / 7)):
            t = k * 7 + rng.random() * 3
            inset = RIM + 0.5 + rng.random() * 1.5
            spot = [(t, inset), (size - inset, t), (size - t, size - inset), (inset, size - t)][side]
            x, z = ox + spot[0], oz + spot[1]
            if near.distance(x, z) < CLEAR_SOLID:
                continue
            items.append((BIG_ROCK, rng.randrange(256), rng.random() * 6.28, x, ground(x, z) - 0.3, z,
                          1.0 + 0.8 * rng.random()))

    # Fences beside the track in the level's off-camber bends, on the outside where a car slides.
    for (a, b) in spec.get("off_camber", []):
        s = a
        while s < b:
            (px, py, pz), heading = route.at(s)
            h = math.radians(heading)
            for sign in (-1, 1):
                x = px + sign * 10.5 * math.cos(h)
                z = pz - sign * 10.5 * math.sin(h)
                if near.distance(x, z) >= 10.0 and free(x, z, 2.0):
                    items.append((FENCE, rng.randrange(256), h, x, ground(x, z) - 0.05, z, 1.0))
            s += FENCE_STEP
    # Signs by the track every 120 m, facing it.
    for s in range(60, int(route.length) - 40, 120):
        (px, py, pz), heading = route.at(s)
        h = math.radians(heading)
        x, z = px + 9.5 * math.cos(h), pz - 9.5 * math.sin(h)
        if near.distance(x, z) >= 9.0 and free(x, z, 2.0):
            items.append((SIGN, 0, h + math.pi, x, ground(x, z) - 0.05, z, 1.0))
    return items


def write(path, items):
    with open(path, "wb") as f:
        f.write(b"ORSC" + struct.pack("<HHI", 1, 0, len(items)))
        for kind, shade, yaw, x, y, z, scale in items:
            turn = int(round((yaw % (2 * math.pi)) / (2 * math.pi) * 65536)) % 65536
            f.write(struct.pack("<BBHffff", kind, shade, turn, x, y, z, scale))


def counts(items):
    names = ["pine", "savanna tree", "broad tree", "bush", "rock", "big rock", "fence", "sign"]
    tally = {}
    for it in items:
        tally[names[it[0]]] = tally.get(names[it[0]], 0) + 1
    return ", ".join(f"{n} {k}" for k, n in tally.items())
