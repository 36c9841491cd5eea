"""The "Structure_01" walk-through scene: six props that open and close, and a player.

Each prop is built from mesh shapes to look like what it is, and its moving part carries the
animator, pivoted where the real thing turns: the jail door on its hinge post, the flip box's
lid on its back edge, the blind rolls up to its roller, the curtain draws aside to its wall,
the security box's drawer and the sliding door slide. The prop's root holds the collider the
pointer finds and the class that takes the click. The props stand in a yard (yard.py) under a
warm afternoon light (YardLight).
"""
from scenelib import *
from yard import structure

WOOD, METAL, DARK = (0.55, 0.35, 0.2, 1), (0.4, 0.42, 0.46, 1), (0.22, 0.24, 0.26, 1)
CLOTH, GLASS, WHITE = (0.92, 0.86, 0.68, 1), (0.6, 0.8, 0.95, 1), (0.93, 0.93, 0.95, 1)
CURTAIN, TILE = (0.25, 0.55, 0.8, 1), (0.75, 0.85, 0.85, 1)


def part(name, size, color, pos, shape="box"):
    return obj(name, [mesh(shape, size, color)], pos=pos)


def moving(name, children, pos, closed, open_, first_state, second_state, kind):
    """The moving part: Idle is where it stands at load; `kind` is the transform the two
    states change ("position", "rotation" or "scale")."""
    key = {"position": "statePositions", "rotation": "stateRotations", "scale": "stateScales"}[kind]
    idle = closed
    anim = {"states": ["Idle", first_state, second_state], "state": "Idle", "duration": 0.6}
    return obj(name, [comp("Animator", **anim, **{key: [list(map(float, idle)), list(map(float, open_)),
                                                      list(map(float, closed))]})],
               children, pos=pos, euler=idle if kind == "rotation" else None,
               scale=idle if kind == "scale" else None)


def blinds():
    # A window whose blind rolls up into its roller at the top.
    return [part("FrameTop", (2.3, 0.15, 0.15), WOOD, (0, 2.6, 0)), part("FrameBottom", (2.3, 0.15, 0.15), WOOD, (0, 0.9, 0)),
            part("FrameLeft", (0.15, 1.85, 0.15), WOOD, (-1.08, 1.75, 0)),
            part("FrameRight", (0.15, 1.85, 0.15), WOOD, (1.08, 1.75, 0)),
            part("Glass", (2.0, 1.6, 0.02), GLASS, (0, 1.75, 0.04)),
            # A cylinder stands along its Y axis: laid on its side to span the window.
            obj("Roller", [mesh("cylinder", (0.12, 2.1, 0.12), WHITE)], pos=(0, 2.5, -0.12), euler=(0, 0, 90)),
            moving("Blind", [part("Cloth", (2.0, 1.6, 0.03), CLOTH, (0, -0.8, 0))], (0, 2.5, -0.12),
                   (1, 1, 1), (1, 0.06, 1), "BlindOpen", "BlindClose", "scale")]


def flip_box():
    # A crate whose lid lifts on its back edge.
    return [part("Crate", (1.2, 0.7, 1.0), WOOD, (0, 0.35, 0)),
            part("Band", (1.22, 0.08, 1.02), DARK, (0, 0.5, 0)),
            moving("Lid", [part("Board", (1.25, 0.08, 1.05), (0.62, 0.42, 0.25, 1), (0, 0.04, -0.52))],
                   (0, 0.7, 0.5), (0, 0, 0), (105, 0, 0), "FlipOpen", "FlipClose", "rotation")]


def security_box():
    # A steel deposit box whose drawer slides out towards the player.
    return [part("Case", (1.2, 1.0, 0.9), METAL, (0, 0.5, 0)),
            moving("Drawer", [part("Front", (1.0, 0.35, 0.8), DARK, (0, 0, 0)),
                              part("Handle", (0.4, 0.06, 0.08), WHITE, (0, 0, -0.44))],
                   (0, 0.55, -0.1), (0, 0.55, -0.1), (0, 0.55, -0.8), "Opening", "Closing", "position")]


def jail_door():
    # A door of bars between two posts, swinging on its left hinge.
    bars = [part(f"Bar{k}", (0.08, 2.4, 0.08), METAL, (0.2 + 0.4 * k, 1.2, 0), shape="cylinder") for k in range(5)]
    bars += [part("RailLow", (2.0, 0.08, 0.08), METAL, (1.0, 0.3, 0)), part("RailHigh", (2.0, 0.08, 0.08), METAL, (1.0, 2.2, 0))]
    return [part("PostLeft", (0.2, 2.7, 0.2), DARK, (-1.1, 1.35, 0)), part("PostRight", (0.2, 2.7, 0.2), DARK, (1.1, 1.35, 0)),
            part("Lintel", (2.4, 0.2, 0.2), DARK, (0, 2.7, 0)),
            moving("Door", bars, (-1.0, 0, 0), (0, 0, 0), (0, 95, 0), "Openingjail", "Closingjail", "rotation")]


def sliding_door():
    # A doorway in a wall; the door slides along the wall's front.
    return [part("WallLeft", (1.5, 3.0, 0.2), TILE, (-1.75, 1.5, 0)), part("WallRight", (1.5, 3.0, 0.2), TILE, (1.75, 1.5, 0)),
            part("Header", (2.0, 0.6, 0.2), TILE, (0, 2.7, 0)),
            part("Track", (5.0, 0.08, 0.08), DARK, (0, 2.45, -0.2)),
            moving("Panel", [part("Leaf", (1.95, 2.4, 0.08), WOOD, (0, 0, 0)),
                             part("Pull", (0.06, 0.3, 0.06), WHITE, (-0.8, 0, -0.06))],
                   (0, 1.2, -0.16), (0, 1.2, -0.16), (1.9, 1.2, -0.16), "OpeningS", "ClosingS", "position")]


def shower():
    # A shower whose curtain hangs drawn aside at first; the first click draws it across.
    return [part("Tray", (1.6, 0.1, 1.6), WHITE, (0, 0.05, 0)), part("BackWall", (1.6, 2.3, 0.08), TILE, (0, 1.15, 0.8)),
            part("SideWall", (0.08, 2.3, 1.6), TILE, (0.8, 1.15, 0)),
            part("Rail", (1.6, 0.05, 0.05), METAL, (0, 2.1, -0.8)),
            moving("Curtain", [part("Cloth", (1.6, 1.9, 0.03), CURTAIN, (0.8, -0.95, 0))], (-0.8, 2.07, -0.8),
                   (0.12, 1, 1), (1, 1, 1), "SCC", "SCO", "scale")]


# class, animator field, what it looks like, where it stands, the collider the pointer finds
PROPS = [
    ("BlindOpenClose", "Blinds", blinds, (-8, 0, 6), ((2.4, 2.0, 0.5), (0, 1.75, 0))),
    ("FlipBox", "FlipOpenClose", flip_box, (-4, 0, 10), ((1.3, 1.0, 1.1), (0, 0.5, 0))),
    ("openclosesecuritybox", "openandcloseSB", security_box, (0, 0, 12), ((1.3, 1.1, 1.0), (0, 0.55, 0))),
    ("openclosesejail", "openandclosejail", jail_door, (4, 0, 10), ((2.5, 2.8, 0.4), (0, 1.4, 0))),
    ("opencloseslide", "openandcloseslide", sliding_door, (8, 0, 6), ((5.0, 3.0, 0.5), (0, 1.5, 0))),
    ("ShowerCurtainOC", "ShowerCurtain", shower, (0, 0, 40), ((1.8, 2.4, 1.8), (0, 1.2, 0))),
]


def prop(cls, field, shape, pos, collider):
    parts = shape()
    mover = next(p["name"] for p in parts if any(c["type"] == "Animator" for c in p.get("components", [])))
    size, center = collider
    return obj(cls, [
        comp("BoxCollider", size=[float(v) for v in size], center=[float(v) for v in center], isTrigger=True),
        comp(cls, **{field: f"{cls}/{mover}", "Player": "Player"}),
    ], parts, pos=pos)


def build(out_dir):
    objects = [
        obj("SceneSwitch", [comp("SceneSwitch")]),
        # The lit, tone-mapped look with a sky, for as long as the scene is loaded.
        obj("Daylight", [comp("YardLight")]),
        obj("Floor", [dict(mesh("plane", (60, 0.1, 80), (0.45, 0.55, 0.3, 1)), surface="grass"),
                      comp("BoxCollider", size=[60.0, 0.1, 80.0])], pos=(0, -0.05, 20)),
        # Seen in the first person: the camera rides at the player's eyes, so a body mesh around
        # it would fill the view and stand in front of every prop the pointer aims at.
        obj("Player", [comp("WalkController", speed=4.0, view="Camera")], pos=(0, 0.9, 0)),
        obj("Camera", [comp("Camera", fieldOfView=65)], pos=(0, 1.7, -1)),
        obj("Music", [comp("MusicVolume"), comp("AudioSource", clip="walkMusic", loop=True, playOnAwake=True)]),
        # The keys stay (1 reloads, Escape quits); the button is the way back a player can see.
        obj("Canvas", [rect(0, 0, 1280, 720), comp("ReachNotice", notice="Canvas/TooFar", seconds=2.0)], [
            icon_button("MenuBtn", 20, 92, 220, 76, "Main menu", [call("SceneSwitch.MainMenuBtn")], "back"),
            obj("TooFar", [rect(390, 560, 500, 60), comp("Image", color=[0, 0, 0, 0.7], raycastTarget=False)], [
                label("Text", 0, 0, 500, 60, "Too far away: walk closer", 26)], active=False),
        ]),
    ]
    objects += structure() + [prop(*p) for p in PROPS]
    clips = {"walkMusic": {"sound": "music", "tone": 233, "seconds": 8, "loop": True}}
    return write_scene(out_dir, "Structure_01", objects, clips)
