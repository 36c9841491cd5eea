"""The episodes' props: the monkeys, the giraffe, the stranded jeep and its tow rope, the army's
trucks, placed beside the track relative to their zones and stood on the terrain.

Each is a model made in code (src/art/prop_models.h) in the prop's colour. Props a vehicle could hit (the
jeep, the trucks) carry a static box collider; all stand clear of the track.
"""
import math

from scenelib import comp, mesh, obj

BROWN, TAN = (0.42, 0.27, 0.16, 1), (0.9, 0.72, 0.35, 1)
JEEP, TYRE, ROPE = (0.85, 0.55, 0.15, 1), (0.12, 0.12, 0.12, 1), (0.85, 0.8, 0.6, 1)
OLIVE, CANVAS = (0.3, 0.36, 0.2, 1), (0.42, 0.45, 0.3, 1)


def monkey():
    return mesh("monkey", (1, 1, 1), BROWN)


def giraffe():
    return mesh("giraffe", (1, 1, 1), TAN)


def jeep(color):
    # The same jeep the towing episode pulls; its model stands 0.4 m below its origin.
    return mesh("towedJeep", (1, 1, 1), color)


def truck():
    return mesh("armyTruck", (1, 1, 1), OLIVE)


def place_props(route, zones, ground):
    """Prop objects for the level's zones [(s, tag)], the (x, z, radius) spots they take, and
    each long episode's own ({s: {"props": [prop], "subject": (x, y, z)}}, in world poses): the
    point its camera frames beside the vehicle, and the props that go when the episode ends (the
    stranded jeep is towed away), which the zone itself carries. `ground(x, z)` is the terrain's
    height."""
    out, taken, episode = [], [], {}

    def beside(s, side, ahead=0.0):
        (px, _, pz), heading = route.at(s + ahead)
        h = math.radians(heading)
        x, z = px + side * math.cos(h), pz - side * math.sin(h)
        return x, z, heading

    def stand(name, look, s, side, ahead=0.0, turn=0.0, collider=None, radius=4.0, lift=0.0):
        # The look on the prop's own object, `lift` above the ground; the collider where it
        # would be on the ground (its own object hides it, which would otherwise be drawn).
        x, z, heading = beside(s, side, ahead)
        comps = [comp("BoxCollider", size=collider[0], center=[collider[1][0], collider[1][1] - lift, collider[1][2]])
                 ] if collider else []
        out.append(obj(name, comps + [look], pos=(x, ground(x, z) + lift, z), euler=(0, heading + turn, 0)))
        taken.append((x, z, radius))

    for s, tag in zones:
        if tag in ("Bander", "SmallBander"):
            for k, (side, ahead) in enumerate(((-11, -3), (-12.5, 1), (-10.5, 4))):
                stand(f"Monkey{tag}{k}", monkey(), s, side, ahead, turn=90, radius=1.5)
        elif tag == "GiraffeCutScene":
            stand("GiraffeStanding", giraffe(), s, 15, 6, turn=-70, radius=4)
        elif tag == "DummyJeep":
            # Stuck off the track, nose down the bank, with the rope laid out towards the road;
            # the towed jeep takes its place once hooked up, so neither outlives the episode.
            first = len(out)
            stand("StrandedJeep", jeep(JEEP), s, 12, 10, turn=25,
                  collider=([1.9, 1.8, 4.0], [0, 1.0, 0]), radius=5, lift=0.4)
            x, z, heading = beside(s, 8.5, 8)
            out.append(obj("TowRope", [mesh("rope", (1, 1, 5.5), ROPE)], pos=(x, ground(x, z) + 0.1, z),
                           euler=(0, heading + 80, 0)))
            episode[s] = {"props": out[first:], "subject": tuple(out[first]["position"])}
            del out[first:]
        elif tag == "Army":
            for k in range(3):
                stand(f"ArmyTruck{k}", truck(), s, 13, 6 + 9 * k, turn=0,
                      collider=([2.4, 3.2, 7.4], [0, 1.6, 0.2]), radius=5)
            episode[s] = {"props": [], "subject": tuple(out[-2]["position"])}  # the middle truck
    return out, taken, episode
