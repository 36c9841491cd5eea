"""Level terrain: a heightfield from a fixed seed, a track carved along the route, a surface map.

Written as a small binary beside the level's scene file (read by src/world/terrain_map.h):
"ORTM", version 1, columns, rows, cell size, height scale, base height, then u16 heights and
u8 surface ids, row-major. Pure Python: each octave of noise is a coarse random lattice
sampled with precomputed weights, so all five levels take a few seconds.
"""
import math
import random
import struct

TRACK, GRASS, MUD, SAND, ROCK, WATER, SNOW = range(7)
CELL = 2.0
SIDE = 321  # grid points a side: 640 m
HALF_TRACK = 6.0  # the flattened track is 12 m wide
BLEND = 14.0  # banks between the track and the natural ground
HEIGHT_STEP = 0.002  # metres per u16 step


def _octave(rng, lattice, side):
    """Value noise in -1..1 on side x side points from a (lattice+1)^2 random lattice."""
    grid = [[rng.uniform(-1, 1) for _ in range(lattice + 1)] for _ in range(lattice + 1)]
    idx, wts = [], []
    for i in range(side):
        g = i * lattice / (side - 1)
        k = min(int(g), lattice - 1)
        f = g - k
        idx.append(k)
        wts.append(f * f * (3 - 2 * f))
    out = []
    for r in range(side):
        kr, fr = idx[r], wts[r]
        row0, row1 = grid[kr], grid[kr + 1]
        line = [a + (b - a) * fr for a, b in zip(row0, row1)]
        out.append([line[k] + (line[k + 1] - line[k]) * f for k, f in zip(idx, wts)])
    return out


def fbm(seed, octaves, base_lattice=3, ridged=False):
    rng = random.Random(seed)
    total = [[0.0] * SIDE for _ in range(SIDE)]
    amp, lattice, norm = 1.0, base_lattice, 0.0
    for _ in range(octaves):
        o = _octave(rng, lattice, SIDE)
        for r in range(SIDE):
            tr, orow = total[r], o[r]
            if ridged:
                for c in range(SIDE):
                    tr[c] += amp * (1 - 2 * abs(orow[c]))
            else:
                for c in range(SIDE):
                    tr[c] += amp * orow[c]
        norm += amp
        amp *= 0.5
        lattice *= 2
    return [[v / norm for v in row] for row in total]


class Terrain:
    """Heights and surfaces on a SIDE x SIDE grid whose point (0, 0) stands at `origin` (x, z)."""

    def __init__(self, origin, heights, surfaces):
        self.origin = origin
        self.h = heights
        self.s = surfaces

    def natural_at(self, x, z):
        c = min(max((x - self.origin[0]) / CELL, 0), SIDE - 1.001)
        r = min(max((z - self.origin[1]) / CELL, 0), SIDE - 1.001)
        ci, ri = int(c), int(r)
        fc, fr = c - ci, r - ri
        h = self.h
        a = h[ri][ci] + (h[ri][ci + 1] - h[ri][ci]) * fc
        b = h[ri + 1][ci] + (h[ri + 1][ci + 1] - h[ri + 1][ci]) * fc
        return a + (b - a) * fr

    def relief(self):
        flat = [v for row in self.h for v in row]
        return max(flat) - min(flat)

    def surfaces_used(self):
        names = ["track", "grass", "mud", "sand", "rock", "water", "snow"]
        used = {v for row in self.s for v in row}
        return [names[i] for i in sorted(used)]

    def carve(self, samples, crossings):
        """Flattens the track along `samples` [(x, z, y, heading_deg, tilt, s)]: level across
        except for a tilt (rise per metre to the right) in off-camber bends. `crossings` lists
        (s0, s1, surface) stretches of the track that are mud or water."""
        reach = HALF_TRACK + BLEND
        best = {}
        for (x, z, y, heading, tilt, s) in samples:
            c0 = int((x - reach - self.origin[0]) / CELL)
            r0 = int((z - reach - self.origin[1]) / CELL)
            n = int(2 * reach / CELL) + 2
            for r in range(max(r0, 0), min(r0 + n, SIDE)):
                dz = self.origin[1] + r * CELL - z
                for c in range(max(c0, 0), min(c0 + n, SIDE)):
                    dx = self.origin[0] + c * CELL - x
                    d2 = dx * dx + dz * dz
                    if d2 > reach * reach:
                        continue
                    old = best.get((r, c))
                    if old is None or d2 < old[0]:
                        best[(r, c)] = (d2, dx, dz, y, heading, tilt, s)
        for (r, c), (d2, dx, dz, y, heading, tilt, s) in best.items():
            hr = math.radians(heading)
            lateral = dx * math.cos(hr) - dz * math.sin(hr)  # metres to the right of the centre line
            target = y + tilt * max(-HALF_TRACK, min(HALF_TRACK, lateral))
            d = abs(lateral)
            if d <= HALF_TRACK:
                self.h[r][c] = target
                surface = TRACK
                for (a, b, kind) in crossings:
                    if a <= s <= b:
                        surface = kind
                        # Water stands in a shallow dip across the track.
                        if kind == WATER:
                            self.h[r][c] -= 0.25 * math.sin(math.pi * (s - a) / (b - a))
                self.s[r][c] = surface
            else:
                f = (d - HALF_TRACK) / BLEND
                f = f * f * (3 - 2 * f)
                self.h[r][c] = target + (self.h[r][c] - target) * f

    def write(self, path):
        flat = [v for row in self.h for v in row]
        base = min(flat)
        steps = [min(65535, max(0, int(round((v - base) / HEIGHT_STEP)))) for v in flat]
        with open(path, "wb") as f:
            f.write(b"ORTM" + struct.pack("<HHIIfff", 1, 0, SIDE, SIDE, CELL, HEIGHT_STEP, base))
            f.write(struct.pack("<%dH" % len(steps), *steps))
            f.write(bytes(v for row in self.s for v in row))


def natural(character, seed, origin):
    """The level's ground before the track: heights and surfaces by the level's character."""
    hills = fbm(seed, 5)
    detail = fbm(seed + 1, 3, base_lattice=12)
    ridges = fbm(seed + 2, 4, ridged=True)
    h = [[0.0] * SIDE for _ in range(SIDE)]
    s = [[GRASS] * SIDE for _ in range(SIDE)]
    for r in range(SIDE):
        z = origin[1] + r * CELL
        for c in range(SIDE):
            x = origin[0] + c * CELL
            n, d, g = hills[r][c], detail[r][c], ridges[r][c]
            if character == "forest":
                v = 45 * n + 3 * d
                kind = MUD if d > 0.55 else GRASS
            elif character == "savanna":
                v = 30 * n + 10 * g + 2 * d
                kind = SAND if n + 0.3 * d < -0.05 else GRASS
            elif character == "river":
                valley = min(1.0, abs(z - 260.0) / 120.0)  # a river runs across the map
                v = 35 * valley + 15 * n + 2 * d
                kind = WATER if valley < 0.06 else (MUD if valley < 0.15 else GRASS)
            elif character == "canyon":
                v = 30 * g + 20 * n + 2 * d
                kind = ROCK if g > 0.1 else SAND
            else:  # mountain pass
                v = 45 * n + 25 * g + 3 * d
                kind = SNOW if v > 25 else (ROCK if g > 0.3 else GRASS)
            h[r][c] = v
            s[r][c] = kind
    return Terrain(origin, h, s)
