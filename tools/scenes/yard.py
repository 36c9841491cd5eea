"""The yard the walk-through's props stand in: two houses, a cell, a wash house and a fence.

The player starts in the yard's middle looking at the houses' fronts. Every piece is a mesh
shape with no collider: the walk has no collisions, and the pointer finds the nearest shape,
so nothing stands between the start and a prop; walls only close the space behind them. The
blinds are a window in the left house's front, the sliding door a doorway in the right
house's, the jail door the front of a cell between the yard's back wall and the right house,
and the shower the corner of a wash house at the end of a path through the back gate.
"""
from scenelib import mesh, obj

PLASTER, PLASTER_DARK = (0.88, 0.78, 0.62, 1), (0.7, 0.6, 0.48, 1)
PALE, STONE = (0.75, 0.85, 0.85, 1), (0.58, 0.55, 0.5, 1)
ROOF, TIMBER = (0.6, 0.3, 0.22, 1), (0.5, 0.33, 0.2, 1)
GLASS, FRAME = (0.55, 0.72, 0.85, 1), (0.93, 0.93, 0.95, 1)
HEIGHT = 3.0


def block(name, x0, x1, y0, y1, z0, z1, color, surface=None):
    """An axis-aligned box from its corner coordinates."""
    shape = mesh("box", (x1 - x0, y1 - y0, z1 - z0), color)
    if surface:
        shape = dict(shape, surface=surface)
    return obj(name, [shape], pos=((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2))


def window(name, x, z, color=FRAME, yaw=0):
    """A closed window on a wall's face (at z, facing -z before `yaw` turns it about the
    vertical at x, z): frame, sill and glass."""
    return obj(name, [], [
        block("Glass", -0.7, 0.7, 1.0, 2.2, -0.02, 0, GLASS),
        block("Top", -0.8, 0.8, 2.2, 2.32, -0.06, 0, color), block("Sill", -0.85, 0.85, 0.9, 1.0, -0.12, 0, color),
        block("Left", -0.8, -0.7, 1.0, 2.2, -0.06, 0, color), block("Right", 0.7, 0.8, 1.0, 2.2, -0.06, 0, color),
        block("Bar", -0.7, 0.7, 1.57, 1.63, -0.05, 0, color)], pos=(x, 0, z), euler=(0, yaw, 0) if yaw else None)


def roof(name, x0, x1, z0, z1, color=ROOF):
    """A flat roof with an overhang and a darker edge band, as low-poly houses have."""
    return obj(name, [], [block("Slab", x0 - 0.3, x1 + 0.3, HEIGHT, HEIGHT + 0.18, z0 - 0.3, z1 + 0.3, color),
                          block("Edge", x0 - 0.32, x1 + 0.32, HEIGHT - 0.1, HEIGHT + 0.02, z0 - 0.32, z1 + 0.32,
                                PLASTER_DARK)])


def left_house():
    # Its front at z 6 leaves the blinds' frame (x -9.15..-6.85, y 0.83..2.67) open.
    return obj("LeftHouse", [], [
        block("FrontWest", -14, -9.15, 0, HEIGHT, 6.0, 6.2, PLASTER),
        block("FrontEast", -6.85, -5.5, 0, HEIGHT, 6.0, 6.2, PLASTER),
        block("UnderWindow", -9.15, -6.85, 0, 0.83, 6.0, 6.2, PLASTER),
        block("OverWindow", -9.15, -6.85, 2.67, HEIGHT, 6.0, 6.2, PLASTER),
        block("Plinth", -14, -5.5, 0, 0.35, 5.94, 6.0, PLASTER_DARK),
        block("WestWall", -14, -13.8, 0, HEIGHT, 6.0, 14, PLASTER),
        block("EastWall", -5.7, -5.5, 0, HEIGHT, 6.0, 14, PLASTER),
        block("BackWall", -14, -5.5, 0, HEIGHT, 13.8, 14, PLASTER),
        window("WindowWest", -12, 5.94),
        window("WindowYardNear", -5.44, 8.2, yaw=-90), window("WindowYardFar", -5.44, 11.8, yaw=-90),
        roof("Roof", -14, -5.5, 6.0, 14),
        block("Chimney", -12.6, -11.8, HEIGHT, HEIGHT + 1.3, 11, 11.8, PLASTER_DARK)])


def right_house():
    # The sliding door brings its own doorway walls (x 5.5..10.5 at z 6); the house goes on.
    return obj("RightHouse", [], [
        block("FrontEast", 10.5, 14, 0, HEIGHT, 5.9, 6.1, PALE),
        block("WestWall", 5.5, 5.7, 0, HEIGHT, 6.1, 14, PALE),
        block("EastWall", 13.8, 14, 0, HEIGHT, 6.1, 14, PALE),
        block("BackWall", 5.5, 14, 0, HEIGHT, 13.8, 14, PALE),
        block("Step", 6.9, 9.1, 0, 0.12, 5.2, 5.9, STONE),
        window("WindowEast", 12.3, 5.84),
        window("WindowYard", 5.44, 8.0, yaw=90),
        roof("Roof", 5.5, 14, 5.9, 14)])


def cell():
    # The jail door (posts at x 2.8..5.2, z 10) is the cell's front; the right house's west
    # wall is its far side.
    return obj("Cell", [], [
        block("WestWall", 2.6, 2.8, 0, HEIGHT, 9.9, 13.2, STONE),
        block("FrontEast", 5.2, 5.5, 0, HEIGHT, 9.9, 10.1, STONE),
        block("OverDoor", 2.6, 5.5, 2.8, HEIGHT, 9.9, 10.1, STONE),
        block("BackWall", 2.6, 5.5, 0, HEIGHT, 13.0, 13.2, STONE),
        block("Bench", 3.0, 5.3, 0, 0.45, 12.3, 13.0, TIMBER),
        block("Floor", 2.8, 5.5, 0, 0.03, 10.1, 13.0, STONE),
        roof("Roof", 2.6, 5.5, 9.9, 13.2, STONE)])


def back_wall():
    # Behind the security box, from the left house to the cell, with the gate to the path.
    return obj("YardWall", [], [
        block("West", -5.5, -3.2, 0, 2.2, 12.7, 12.9, PLASTER),
        block("East", -1.2, 2.6, 0, 2.2, 12.7, 12.9, PLASTER),
        block("Coping", -5.6, 2.6, 2.2, 2.32, 12.65, 12.95, PLASTER_DARK),
        block("GateWest", -3.4, -3.2, 0, 2.5, 12.6, 13.0, PLASTER_DARK),
        block("GateEast", -1.2, -1.0, 0, 2.5, 12.6, 13.0, PLASTER_DARK)])


def fence(name, start, end, posts):
    """A timber fence of `posts` posts from start to end (x, z), with two rails."""
    (x0, z0), (x1, z1) = start, end
    length = ((x1 - x0) ** 2 + (z1 - z0) ** 2) ** 0.5
    along_x = abs(x1 - x0) > abs(z1 - z0)
    rail = (length, 0.08, 0.06) if along_x else (0.06, 0.08, length)
    parts = [obj(f"Post{k}", [mesh("box", (0.14, 1.2, 0.14), TIMBER)],
                 pos=(x0 + (x1 - x0) * k / (posts - 1), 0.6, z0 + (z1 - z0) * k / (posts - 1))) for k in range(posts)]
    mid = ((x0 + x1) / 2, 0, (z0 + z1) / 2)
    parts += [obj(f"Rail{h}", [mesh("box", rail, TIMBER)], pos=(mid[0], y, mid[2])) for h, y in ((0, 0.45), (1, 1.0))]
    return obj(name, [], parts)


def wash_house():
    # The shower (at z 40, its tiles on its back and right) stands in the back right corner;
    # the front stays open so the curtain is in sight from the path.
    return obj("WashHouse", [], [
        block("Floor", -3.4, 1.1, 0, 0.04, 38.2, 41.0, PALE),
        block("WestWall", -3.4, -3.2, 0, 2.6, 38.2, 41.0, PLASTER),
        block("EastWall", 0.9, 1.1, 0, 2.6, 38.2, 41.0, PLASTER),
        block("BackWall", -3.4, 1.1, 0, 2.6, 40.85, 41.05, PLASTER),
        block("Bench", -3.1, -1.8, 0, 0.45, 40.2, 40.85, TIMBER),
        block("PostWest", -3.4, -3.2, 0, 2.6, 38.0, 38.2, TIMBER),
        block("PostEast", 0.9, 1.1, 0, 2.6, 38.0, 38.2, TIMBER),
        obj("Roof", [], [block("Slab", -3.7, 1.4, 2.6, 2.75, 37.7, 41.3, ROOF)])])


def grounds():
    # Laid just over the floor: packed dirt in the yard, paving along the houses' fronts,
    # and a dirt path from the gate to the wash house.
    return obj("Grounds", [], [
        block("Yard", -13.8, 13.8, 0, 0.02, -7.8, 12.7, (0.55, 0.45, 0.33, 1), "track"),
        block("PavingWest", -14, -5.5, 0, 0.03, 4.6, 6.0, STONE, "rock"),
        block("PavingEast", 5.5, 14, 0, 0.03, 4.6, 5.9, STONE, "rock"),
        block("Path", -3.2, -1.2, 0, 0.02, 12.9, 38.2, (0.55, 0.45, 0.33, 1), "track")])


def structure():
    objects = [left_house(), right_house(), cell(), back_wall(), wash_house(),
               fence("FenceWest", (-14, -8), (-14, 6), 8), fence("FenceEast", (14, -8), (14, 6), 8),
               fence("FenceSouthWest", (-14, -8), (-2, -8), 7), fence("FenceSouthEast", (2, -8), (14, -8), 7)]
    return [obj("Yard", [], objects + [grounds()])]
