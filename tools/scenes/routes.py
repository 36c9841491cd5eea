"""Career routes: a centre line per level over its terrain, sampled every few metres, and
placement along it.

The line is a serpentine (x = A (1 - cos(2 pi k z / Z)) plus a slow sway) from the start point
at the origin, heading +Z. Its heights follow the natural ground, smoothed and held to a
grade limit, with bumps and off-camber bends where the level asks for them; the terrain is then
carved to it (terrain.py). Heights are shifted so that the start point stands at y = 0.
"""
import math

import terrain as T

STEP = 6.0  # metres between route samples
FINE = 2.0  # metres between the samples the track is carved along
RUN_UP = 18.0  # road behind the start point, so a vehicle starts level on it
START_FLAT = 40.0  # level track after the start point
FINISH_FLAT = 70.0  # level track at the end of the route


def _smooth(values, half):
    out = []
    n = len(values)
    for i in range(n):
        a, b = max(0, i - half), min(n, i + half + 1)
        out.append(sum(values[a:b]) / (b - a))
    return out


class Route:
    def __init__(self, spec, seed):
        z_len, amp, waves, sway = spec["span"], spec["amp"], spec["waves"], spec.get("sway", 0.0)
        # Dense centre line, then even spacing by arc length.
        dense, t = [], -RUN_UP
        while t <= z_len:
            zt = max(t, 0.0)
            x = amp * (1 - math.cos(2 * math.pi * waves * zt / z_len)) + sway * math.sin(math.pi * zt / z_len) ** 2
            dense.append((x, t))
            t += 0.25
        fine, acc = [dense[0]], 0.0
        for a, b in zip(dense, dense[1:]):
            seg = math.hypot(b[0] - a[0], b[1] - a[1])
            acc += seg
            while acc >= FINE:
                acc -= FINE
                f = 1 - acc / seg
                fine.append((a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f))
        run_up_n = int(RUN_UP / FINE)
        self.start_index = run_up_n
        xs, zs = [p[0] for p in fine], [p[1] for p in fine]
        origin = ((min(xs) + max(xs)) / 2 - (T.SIDE - 1) * T.CELL / 2,
                  (min(zs) + max(zs)) / 2 - (T.SIDE - 1) * T.CELL / 2)
        self.terrain = T.natural(spec["character"], seed, origin)
        headings = []
        for i in range(len(fine)):
            a, b = fine[max(i - 1, 0)], fine[min(i + 1, len(fine) - 1)]
            headings.append(math.degrees(math.atan2(b[0] - a[0], b[1] - a[1])))
        # Profile: the natural ground, smoothed, held to the grade limit both ways.
        ys = _smooth([self.terrain.natural_at(x, z) for x, z in fine], 15)
        ys = _smooth(ys, 8)
        rise = spec["grade"] * FINE
        for _ in range(3):
            for i in range(1, len(ys)):
                ys[i] = min(max(ys[i], ys[i - 1] - rise), ys[i - 1] + rise)
            for i in range(len(ys) - 2, -1, -1):
                ys[i] = min(max(ys[i], ys[i + 1] - rise), ys[i + 1] + rise)
        # A level run-up and start: a vehicle waiting out the intro with its engine off must not
        # roll away from the start point.
        start_end = run_up_n + int(START_FLAT / FINE)
        for i in range(start_end):
            ys[i] = ys[start_end]
        # A level finish: a vehicle whose engine stops there must not roll out of the last zone.
        end = len(ys) - int(FINISH_FLAT / FINE)
        for i in range(end, len(ys)):
            ys[i] = ys[end]
        for (a, b) in spec.get("bumps", []):
            for i in range(len(ys)):
                s = (i - run_up_n) * FINE
                if a <= s <= b:
                    ys[i] += 0.12 * math.sin(2 * math.pi * s / 7.0)
        # Off-camber: in the bends of the given stretches the outside of the bend lies lower.
        tilts = [0.0] * len(fine)
        for (a, b) in spec.get("off_camber", []):
            for i in range(1, len(fine) - 1):
                s = (i - run_up_n) * FINE
                turn = (headings[i + 1] - headings[i - 1] + 540) % 360 - 180
                if a <= s <= b and abs(turn) > 1.0:
                    tilts[i] = 0.07 if turn > 0 else -0.07
        tilts = _smooth(tilts, 6)
        y0 = ys[run_up_n]
        ys = [y - y0 for y in ys]
        self.terrain.h = [[v - y0 for v in row] for row in self.terrain.h]
        samples = [(x, z, y, h, tl, (i - run_up_n) * FINE)
                   for i, ((x, z), y, h, tl) in enumerate(zip(fine, ys, headings, tilts))]
        self.terrain.carve(samples, spec.get("crossings", []))
        self.fine = [(x, y, z) for (x, z), y in zip(fine, ys)]
        route = self.fine[run_up_n:]
        every = int(STEP / FINE)
        self.points = route[::every]
        self.length = (len(self.points) - 1) * STEP
        self.run_up = self.fine[:run_up_n:every]
        # Steepest grade over 10 m, so the bumps do not count as climbs.
        self.max_grade = max(abs(b[1] - a[1]) / 10.0 for a, b in zip(route, route[5:]))

    def at(self, s):
        """Position and heading (degrees about +Y, 0 = +Z) at distance s along the route."""
        s = max(0.0, min(self.length, s))
        i = min(int(s / STEP), len(self.points) - 2)
        a, b = self.points[i], self.points[i + 1]
        f = (s - i * STEP) / STEP
        p = tuple(a[k] + (b[k] - a[k]) * f for k in range(3))
        heading = math.degrees(math.atan2(b[0] - a[0], b[2] - a[2]))
        return p, heading

    def road(self):
        """Centre line of the road: the run-up and the route."""
        return self.run_up + self.points

    def waypoints(self, every=3):
        return self.points[::every] + ([self.points[-1]] if (len(self.points) - 1) % every else [])
