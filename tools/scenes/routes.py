"""Career routes: a centre line per level, sampled every few metres, and placement along it."""
import math

STEP = 6.0  # metres between route samples
RUN_UP = 18.0  # road behind the start point, so a vehicle starts level on it


class Route:
    def __init__(self, length, wiggle, period, hills, phase=0.0):
        self.points = []
        # A straight, flat run-up behind the start point, then the route proper from s = 0.
        self.run_up = [(0.0, 0.0, -RUN_UP + k * STEP) for k in range(int(RUN_UP / STEP))]
        s = 0.0
        while s <= length + 1e-6:
            x = wiggle * math.sin(2 * math.pi * s / period + phase) - wiggle * math.sin(phase)
            y = hills * (1 - math.cos(2 * math.pi * s / (period * 1.7))) * 0.5
            self.points.append((x, y, s))
            s += STEP
        self.length = length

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
