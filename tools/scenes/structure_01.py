"""The "Structure_01" walk-through scene: six props that open and close, and a player."""
from scenelib import *

# class, animator field, open state, closed state, where it stands
PROPS = [
    ("BlindOpenClose", "Blinds", "BlindOpen", "BlindClose", (-8, 1.5, 6)),
    ("FlipBox", "FlipOpenClose", "FlipOpen", "FlipClose", (-4, 0.5, 10)),
    ("openclosesecuritybox", "openandcloseSB", "Opening", "Closing", (0, 0.5, 12)),
    ("openclosesejail", "openandclosejail", "Openingjail", "Closingjail", (4, 1.5, 10)),
    ("opencloseslide", "openandcloseslide", "OpeningS", "ClosingS", (8, 1.5, 6)),
    ("ShowerCurtainOC", "ShowerCurtain", "SCO", "SCC", (0, 1.5, 40)),
]


def prop(cls, field, open_state, closed_state, pos):
    return obj(cls, [
        mesh("box", (2, 3, 0.3), (0.6, 0.5, 0.4, 1)),
        comp("BoxCollider", size=[2.0, 3.0, 0.3], isTrigger=True),
        comp("Animator", states=["Idle", open_state, closed_state], state="Idle",
             statePositions=[[0, 0, 0], [0, 2.5, 0], [0, 0, 0]]),
        comp(cls, **{field: cls, "Player": "Player"}),
    ], pos=pos)


def build(out_dir):
    # Animator positions are relative to each prop's parent (the scene root), so give each its
    # own open/closed positions.
    objects = [
        obj("SceneSwitch", [comp("SceneSwitch")]),
        obj("Floor", [mesh("plane", (60, 0.1, 80), (0.6, 0.6, 0.55, 1)), comp("BoxCollider", size=[60.0, 0.1, 80.0])],
            pos=(0, -0.05, 20)),
        # Seen in the first person: the camera rides at the player's eyes, so a body mesh around
        # it would fill the view and stand in front of every prop the pointer aims at.
        obj("Player", [comp("WalkController", speed=4.0, view="Camera")], pos=(0, 0.9, 0)),
        obj("Camera", [comp("Camera", fieldOfView=65)], pos=(0, 1.7, -1)),
        # The keys stay (1 reloads, Escape quits); the button is the way back a player can see.
        obj("Canvas", [rect(0, 0, 1280, 720)], [
            button("MenuBtn", 20, 20, 200, 60, "Main menu", [call("SceneSwitch.MainMenuBtn")])]),
    ]
    for cls, field, o, c, pos in PROPS:
        p = prop(cls, field, o, c, pos)
        anim = next(x for x in p["components"] if x["type"] == "Animator")
        x, y, z = pos
        anim["statePositions"] = [[x, y, z], [x, y + 2.5, z], [x, y, z]]
        objects.append(p)
    return write_scene(out_dir, "Structure_01", objects)
