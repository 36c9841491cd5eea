"""The "GamePlay" scene: the level controller, three vehicles, five career levels, the UI.

Each career level lives in its own included file (scenes/gameplay/levelN.json): a start point,
a road to drive on, the route the path followers and the autopilot use, and the trigger zones
of the level's story, placed by distance along the road.
"""
import math
import os

import parking
import scenery
import set_pieces
import terrain as T
from routes import Route
from scenelib import *
import vehicles as V

C = "Canvas/"
GP = "GamePlay."
VEHICLE_COLORS = V.COLORS

# Each level: its character, the serpentine of its route (span along +Z, amplitude, waves,
# sway; routes.py), the grade limit, the stretches (metres along the route) with bumps,
# off-camber bends and mud or water crossings, and its zones by distance along the route.
# The zones' order is the level's story.
LEVELS = [
    dict(character="forest", span=560, amp=110, waves=1.5, sway=40, grade=0.2, seed=11,
         bumps=[(160, 230)], off_camber=[(300, 520)], crossings=[(600, 630, T.MUD)], zones=[
        (120, "checkPoint"), (180, "Coins"), (204, "Coins"), (228, "Coins"), (330, "Warning"),
        (450, "SmallBander"), (555, "checkPoint"), (645, "Gorila"), (705, "Coins"), (855, "Finish")]),
    dict(character="savanna", span=560, amp=120, waves=1.5, sway=-50, grade=0.18, seed=23,
         bumps=[(250, 320)], off_camber=[(500, 700)], crossings=[(430, 460, T.SAND)], zones=[
        (120, "Coins"), (240, "Bander"), (405, "checkPoint"), (525, "GiraffeCutScene"), (645, "Coins"),
        (669, "Coins"), (750, "Capture"), (930, "Finish")]),
    dict(character="river", span=560, amp=100, waves=1.75, sway=0, grade=0.2, seed=37,
         bumps=[(120, 180)], off_camber=[(600, 800)], crossings=[(250, 285, T.WATER), (700, 725, T.MUD)], zones=[
        (90, "checkPoint"), (180, "DummyJeep"), (300, "Coins"), (324, "Coins"), (420, "checkPoint"),
        (555, "DeAttach"), (705, "Memories"), (825, "Coins"), (1020, "Finish")]),
    dict(character="canyon", span=560, amp=130, waves=1.5, sway=30, grade=0.22, seed=41,
         bumps=[(400, 470)], off_camber=[(150, 350)], crossings=[(520, 545, T.SAND)], zones=[
        (120, "checkPoint"), (180, "Coins"), (300, "Army"), (450, "Warning"), (600, "checkPoint"),
        (690, "Coins"), (900, "NoFuel")]),
    dict(character="mountain", span=540, amp=120, waves=1.5, sway=45, grade=0.22, seed=53,
         bumps=[(300, 360)], off_camber=[(450, 650)], crossings=[(380, 400, T.SNOW)], zones=[
        (120, "Coins"), (210, "checkPoint"), (330, "SmallBander"), (450, "Coins"), (570, "Capture"),
        (810, "Final")]),
]
ZONE_SIZE = [20.0, 24.0, 3.0]  # wider than the track, taller than a jump: a drive cannot miss it
ZONE_CENTER = [0.0, 10.0, 0.0]
# The photo camera, in the follow camera's frame: that camera looks down at the vehicle from 7.5 m
# behind and 2.38 m above it (VehicleCamera's distance and height), so the vehicle stands 7.9 m
# along its view. The photo is taken from 6.5 m ahead of the vehicle and 1.6 m above its centre:
# lower, on a road that falls away ahead, it stood under the ground there, which then showed the
# clear colour through its back faces as a strip along the photo's foot.
TARGET_CAMERA = (2.5, 3.5, 13.6)
TARGET_LOOK = (0.0, 0.0, 7.9)


def sign(name, color, pos=(0, 2, 0), size=(1.5, 1, 0.2), active=True):
    return obj(name, [mesh("box", size, color)], pos=pos, active=active)


CHECKPOINT_GREEN, FINISH_RED = (0.2, 0.8, 0.3, 1), (0.95, 0.3, 0.2, 1)


def marker(name, model, color, place):
    """A model made in code standing on the track at `place` ((x, y, z), heading), across it."""
    (x, y, z), heading = place
    return obj(name, [mesh(model, (1, 1, 1), color)], pos=(x, y, z), euler=(0, heading, 0))


# Where an episode's camera stands, relative to the object it belongs to (a zone, a level's
# start or its ending), whose Z runs along the road: a few metres up and along the road, so the
# carved track keeps the terrain out of the shot, looking at the vehicle and its set piece.
EPISODE_CAMERA = (2.5, 4.5, -10.0)
EPISODE_LOOK = (0.0, 1.0, 4.0)
EPISODE_SET = (3.5, 1.0, 8.0)  # beside the road, ahead of the vehicle
HOOK_UP_CAMERA = (3.0, 5.5, -14.0)
CONVOY_CAMERA = (3.0, 6.0, -20.0)
ENDING_CAMERA = (3.0, 4.0, 17.0)  # ahead on the level's flat finish, looking back
ENDING_LOOK = (0.0, 1.0, 5.0)


def episode_camera(pos=EPISODE_CAMERA, look=EPISODE_LOOK):
    return obj("Camera", [comp("Camera", fieldOfView=50, depth=1)], pos=pos, euler=look_at(pos, look))


def scene_piece(name, length, color, active=False, pos=None, euler=None, camera=None, set_pos=EPISODE_SET):
    """A cut-scene or episode object: its camera (child 0, the one a photo is taken through)
    frames the vehicle at the object's origin and the set piece beside it: a pennant on its pole
    in the episode's colour, standing on the track's level beside the vehicle (a bare box there
    read as something left unfinished)."""
    x, _, z = set_pos
    return obj(name, [], [
        camera or episode_camera(),
        obj("Set", [mesh("flag", (1, 1, 1), color)], pos=(x, 1.5, z), euler=(0, 0 if x > 0 else 180, 0)),
    ], active=active, pos=pos, euler=euler)


def flag(name, color, x):
    # A pole 3 m tall beside the track, its pennant flying away from the road.
    return obj(name, [mesh("flag", (1, 1, 1), color)], pos=(x, 1.5, 0), euler=(0, 0 if x > 0 else 180, 0))


def framing_look(subject):
    """Where a long episode's camera looks: midway between the vehicle and the episode's subject
    (in the zone's frame), so both stand in the picture's middle, clear of the buttons at the
    screen's edges on a phone's wide screen too."""
    if subject is None:
        return EPISODE_LOOK
    return ((EPISODE_LOOK[0] + subject[0]) / 2, EPISODE_LOOK[1], (EPISODE_LOOK[2] + subject[2]) / 2)


def zone_children(tag, level, rise=0.0, subject=None):
    red, yellow, green = (0.8, 0.2, 0.2, 1), (0.9, 0.8, 0.2, 1), (0.2, 0.8, 0.3, 1)
    if tag == "checkPoint":
        # The gate stands beside the track; the respawn point 4 m on, 1 m above the track there.
        return [obj("RespawnPoint", pos=(0, 1.0 + rise, 4)), flag("FlagLeft", green, -7.5), flag("FlagRight", green, 7.5)]
    if tag == "DummyJeep":
        # The hook-up is watched for 17 s: the camera stands further back than an episode's and
        # aims between the vehicle and the stranded jeep (`subject`).
        look = framing_look(subject)
        return [sign("StrandedSign", yellow, (4, 1.5, 0)), sign("Rope", yellow, (0, 0.2, 0), (0.2, 0.2, 3)),
                scene_piece("HookUpScene", 17.15, yellow, active=False, camera=episode_camera(HOOK_UP_CAMERA, look))]
    if tag == "Bander":
        return [obj("Monkey", [mesh("monkey", (1, 1, 1), (0.5, 0.3, 0.2, 1))], pos=(3, 0, 2), active=False),
                scene_piece("MonkeyScene", 6, (0.5, 0.3, 0.2, 1))]
    if tag == "GiraffeCutScene":
        giraffe = obj("Giraffe", [mesh("giraffe", (1, 1, 1), (0.9, 0.7, 0.3, 1)), comp("Animation", clips=["Eating"])],
                      pos=(6, 0, 3), euler=(0, -60, 0), active=False)
        return [giraffe, scene_piece("GiraffeScene", 4, (0.9, 0.7, 0.3, 1)),
                scene_piece("GiraffeEating", 6, (0.9, 0.7, 0.3, 1))]
    if tag == "Army":
        # Watched for 49 s: aimed between the vehicle and the middle truck, from far enough back
        # that the nearest truck clears the Pause button on a 4:3 screen too.
        return [scene_piece("ArmyConvoyScene", 49, (0.3, 0.35, 0.2, 1),
                            camera=episode_camera(CONVOY_CAMERA, framing_look(subject)))]
    if tag in ("Warning", "SmallBander", "Memories"):
        return [sign(tag + "Sign", red if tag == "Warning" else yellow, (4, 2, 0), active=False)]
    if tag == "Final":
        return [scene_piece("FinalScene", 12, green), sign("PedalHint", green, (0, 3, 0))]
    return []


def point_in_zone_frame(point, pos, heading):
    """A world point in the frame of a zone at `pos` turned `heading`."""
    h = math.radians(heading)
    dx, dz = point[0] - pos[0], point[2] - pos[2]
    return [dx * math.cos(h) - dz * math.sin(h), point[1] - pos[1], dx * math.sin(h) + dz * math.cos(h)]


def in_zone_frame(prop, pos, heading):
    """`prop`, placed in the world, moved into the frame of a zone at `pos` turned `heading`."""
    ex, ey, ez = prop.get("euler", [0.0, 0.0, 0.0])
    prop["position"] = point_in_zone_frame(prop["position"], pos, heading)
    prop["euler"] = [ex, ey - heading, ez]
    return prop


def zone(i, tag, pos, heading, level, rise=0.0, episode=None):
    comps = [comp("BoxCollider", size=ZONE_SIZE, center=ZONE_CENTER, isTrigger=True)]
    if tag == "Coins":
        comps.append(mesh("coin", (1, 1, 1), (0.95, 0.8, 0.1, 1)))
    if tag == "Gorila":
        comps += [mesh("gorilla", (1, 1, 1), (0.2, 0.2, 0.2, 1)), comp("Animation", clips=["Idle", "Death Back"])]
    episode = episode or {"props": [], "subject": None}
    props = [in_zone_frame(p, pos, heading) for p in episode["props"]]
    subject = point_in_zone_frame(episode["subject"], pos, heading) if episode["subject"] else None
    children = zone_children(tag, level, rise, subject) + props
    return obj(f"{i:02d}_{tag}", comps, children, tag=tag, pos=pos, euler=(0, heading, 0))


def level_zones(spec, route):
    """The zones by distance along the route, stretched so the last stands 40 m before its end."""
    k = (route.length - 40) / spec["zones"][-1][0]
    return [(round(s * k, 1), tag) for s, tag in spec["zones"]]


def level_route(n, spec):
    return Route(spec, spec["seed"])


def level_root(n, spec, route, terrain_file, extra=(), episode_props=None):
    root = f"Levels/Level{n + 1}/"
    zones = []
    for i, (s, tag) in enumerate(level_zones(spec, route)):
        p, h = route.at(s)
        zones.append(zone(i, tag, p, h, n + 1, rise=route.at(s + 4)[0][1] - p[1],
                          episode=(episode_props or {}).get(s)))
    waypoints = route.waypoints()
    route_obj = obj("Route", [comp("EditorPath", rayColor=[1, 0.6, 0.1, 1],
                                   path_objs=[root + f"Route/W{i:02d}" for i in range(len(waypoints))])],
                    [obj(f"W{i:02d}", pos=(p[0], p[1] + 0.5, p[2])) for i, p in enumerate(waypoints)])
    # A bird on a loop over the road, carried by a path follower.
    bird_path = []
    for k, s in enumerate((40, 80, 160, 200)):
        p = route.at(s)[0]
        bird_path.append((p[0] + (-20 if k % 2 == 0 else 20), p[1] + 18 + k, p[2]))
    birds = obj("BirdLoop", [comp("EditorPath", path_objs=[root + f"BirdLoop/P{i}" for i in range(4)])],
                [obj(f"P{i}", pos=p) for i, p in enumerate(bird_path)])
    bird = obj("Bird", [mesh("sphere", (1, 0.4, 1.6), (0.95, 0.95, 0.95, 1)),
                        comp("MovePathScript1", PathFollow=root + "BirdLoop", speed=8.0, rotationSpeed=3.0,
                             pathName="birds")], pos=bird_path[0])
    children = []
    if n == 4:
        # Level 5's short intro is the first child of its root.
        children.append(scene_piece("Intro", 7, CHECKPOINT_GREEN))
    ox, oz = route.terrain.origin
    children += [
        obj("StartPoint", [comp("Spwan")], pos=(0, 1.0, 0)),
        # The terrain is the whole drivable world: heights and surfaces from its own file.
        obj("Terrain", [comp("TerrainCollider", heightmap=terrain_file, friction=0.9)], pos=(ox, 0, oz)),
        route_obj,
        # An arch across the track at each checkpoint and a chequered one at the finish.
        obj("CheckpointMarkers", [], [marker(f"Arrow{j}", "checkpoint", CHECKPOINT_GREEN, route.at(s))
                                      for j, (s, tag) in enumerate(level_zones(spec, route)) if tag == "checkPoint"]
            + [marker("FinishGate", "finish", FINISH_RED, route.at(s))
               for s, tag in level_zones(spec, route) if tag in ("Finish", "Final")],
            active=False),
        obj("Zones", [], zones),
        birds, bird,
    ] + list(extra)
    return obj(f"Level{n + 1}", [], children, active=False)


def wheel(name, x, z, spec):
    # The wheel shape rides the suspension, steers and spins with the physics wheel.
    return obj(name, [comp("WheelCollider", radius=V.WHEEL_RADIUS, suspensionDistance=spec["travel"],
                           suspensionStiffness=spec["stiffness"], suspensionDamper=spec["damper"],
                           frictionSlip=spec["grip"]),
                      mesh("wheel", V.WHEEL_SIZE, V.TYRE)], pos=(x, V.WHEEL_MOUNT_Y, z),
               euler=(0, 0, 90))


def vehicle(i):
    spec = V.VEHICLES[i]
    path = f"Jeeps/Jeep{i}/"
    return obj(f"Jeep{i}", [
        comp("RigidBody", mass=spec["mass"], drag=0.05, angularDrag=0.5, centerOfMass=[0.0, -0.45, 0.0]),
        comp("BoxCollider", size=[1.9, 1.0, 4.0], center=[0.0, 0.35, 0.0]),
        comp("VehicleController", maxEngineTorque=spec["torque"], maxSpeed=spec["top_speed"],
             maxSteerAngle=spec["steer"],
             brakeTorque=2500.0, wheelFL=path + "WheelFL", wheelFR=path + "WheelFR", wheelRL=path + "WheelRL",
             wheelRR=path + "WheelRR"),
        comp("JeepCollisions", Smoke=path + "Smoke", Passanger=path + "Passanger", dummyJeep=path + "DummyJeep",
             tuChain=path + "TuChain", Pos=[0.0, 1.0, 0.0], Ros=[0.0, 0.0, 0.0, 1.0], Magic=path + "Magic",
             stars=path + "Stars"),
        mesh(V.MODELS[i], (1, 1, 1), VEHICLE_COLORS[i]),
    ], [
        *[wheel(name, x, z, spec) for name, x, z in V.WHEEL_SPOTS],
        # Where the exhaust leaves: the level's drive effects blow soft smoke from here, thicker
        # while it is active. It has no shape of its own: a solid ball read as a grey stone.
        obj("Smoke", [comp("ParticleSystem")], pos=(0.6, 0.2, -2.2), active=False),
        # The driver's companion in the passenger seat.
        obj("Passanger", [mesh("rider", (1, 1, 1), (0.92, 0.9, 0.82, 1))], pos=V.SEATS[i]),
        obj("DummyJeep", [comp("RigidBody", mass=900.0, drag=0.2, angularDrag=0.5, centerOfMass=[0.0, -0.3, 0.0]),
                          comp("BoxCollider", size=[1.8, 1.2, 3.6], center=[0.0, 0.2, 0.0]),
                          comp("TrailerLink", hitch=[0.0, 0.2, -2.3]),
                          mesh("towedJeep", (1, 1, 1), set_pieces.JEEP)], pos=(0, 0.1, -6.5), active=False),
        # Spans the hitch and the towed jeep's nose (the renderer stretches it between them).
        obj("TuChain", [mesh("rope", (1, 1, 2.4), set_pieces.ROPE)], pos=(0, 0.2, -3.5), active=False),
        obj("Magic", [comp("ParticleSystem")]),
        obj("Stars", [comp("ParticleSystem")]),
    ], active=False, pos=(0, 1.0, 0))


def hold(name, x, y, w, h, axis, on_down=(), on_up=()):
    """A driving control held by a finger; it draws itself as a pedal or an arrow button, over an
    invisible image that takes the touches."""
    return obj(name, [rect(x, y, w, h), comp("Image", color=[0, 0, 0, 0]),
                      comp("PedalButton", axis=axis, onDown=list(on_down), onUp=list(on_up))])


def hud():
    """The readouts at the screen's edges, clear of the road in the middle and of the banners at
    the top corners: coins and checkpoints top left, the minimap top right, speed and fuel bottom
    right beside the pedals. A mode's own readouts go in ModeReadouts, top centre."""
    return obj("Hud", [rect(0, 0, 1280, 720), comp("LevelHud")], [
        obj("Coins", [rect(16, 88, 150, 56), comp("HudCounter", reading="coins")]),
        obj("Checkpoints", [rect(176, 88, 150, 56), comp("HudCounter", reading="checkpoints")]),
        obj("Minimap", [rect(1104, 88, 160, 160), comp("HudMinimap")]),
        obj("Speedometer", [rect(770, 500, 190, 190), comp("HudSpeedometer")]),
        obj("Fuel", [rect(760, 448, 210, 44), comp("HudFuelGauge")]),
        obj("ModeReadouts", [rect(440, 160, 400, 120)]),
    ])


def canvas():
    return obj("Canvas", [rect(0, 0, 1280, 720)], [
        # The level's name in a HUD pill, top centre between the two banners.
        obj("LevelBadge", [rect(560, 14, 160, 52), comp("Image", color=list(PANEL), raycastTarget=False)],
            [label("LevelText", 0, 0, 160, 52, "Level 1", 28)]),
        # The view shows the steering buttons or the wheel, whichever scheme is in force.
        obj("Controls", [rect(0, 0, 1280, 720),
                         comp("ControlSchemeView", touchControls=C + "Controls/Steering",
                              wheelControls=C + "Controls/Wheel")], [
            hud(),
            obj("GasAndBrake", [rect(980, 420, 280, 280)], [
                hold("GasBtn", 150, 0, 130, 260, "gas", [call(GP + "OnGasDown")], [call(GP + "OnGasUp")]),
                hold("BrakeBtn", 0, 80, 130, 180, "brake"),
            ]),
            obj("Steering", [rect(20, 520, 330, 180)], [
                hold("LeftBtn", 0, 10, 160, 160, "left"),
                hold("RightBtn", 170, 10, 160, 160, "right"),
            ]),
            obj("Wheel", [rect(40, 460, 240, 240), comp("SteeringWheel", maxAngle=135.0, returnSpeed=3.0)],
                active=False),
            icon_button("ChangeControlsBtn", 16, 160, 170, 74, "Controls", [call(GP + "Controlchnge")], "controls"),
            icon_button("MusicBtn", 16, 246, 170, 74, "Music", [call(GP + "OnMusicChange")], "music"),
            icon_button("RespawnBtn", 1094, 338, 170, 74, "Respawn", [call(GP + "OnRespwan")], "respawn",
                        interactable=False),
        ], active=False),
        # Outside the controls, which the long episodes hide: Pause stays reachable whenever the
        # level runs. Below the top-right banner, beside the minimap.
        icon_button("PauseBtn", 1094, 256, 170, 74, "Pause", [call(GP + "Pause")], "pause"),
        button("EngineStartBtn", 1030, 490, 220, 130, "START", [call(GP + "EngineStart")], active=False, size=40),
        icon_button("SkipBtn", 1070, 630, 194, 74, "Skip (video)", [call(GP + "OnSkipTrue")], "video", active=False,
                    color=ACCENT),
        # Left of centre, clear of every control (Respawn and Pause on the right, the steering
        # below), and taking no touches: a photo never stands between the player and a button.
        # A white edge round it makes it a photo held up, not a patch of another view on the world.
        obj("FrameImage", [rect(200, 250, 320, 180), comp("Image", color=[1, 1, 1, 1], raycastTarget=False)],
            [obj(f"Edge{side}", [rect(*box), comp("Image", color=[0.96, 0.95, 0.92, 1], raycastTarget=False)])
             for side, box in (("Top", (-8, -8, 336, 8)), ("Bottom", (-8, 180, 336, 8)), ("Left", (-8, 0, 8, 180)),
                               ("Right", (320, 0, 8, 180)))],
            active=False),
        panel("LowFuel", 440, 90, 400, 70, [icon("Icon", 24, 13, 44, 44, "fuel", [1, 0.85, 0.6, 1]),
                                            label("Text", 60, 5, 320, 60, "Low fuel!", 32)],
              color=(0.75, 0.22, 0.08, 0.9)),
        obj("FadeOut", [rect(0, 0, 1280, 720), comp("Image", color=[0, 0, 0, 1], raycastTarget=False)], [
            obj("Overlay", [rect(0, 0, 1280, 720), comp("Image", color=[0.1, 0.1, 0.1, 1], raycastTarget=False)],
                [label("Text", 0, 330, 1280, 60, "Hooking up the tow rope...", 32)], active=False),
        ], active=False),
        # Shown for 20 s once the tow is over, while the player drives on: a pill under the low-fuel
        # warning's place, above the vehicle in the middle of the view, taking no touches.
        obj("ThankYou", [rect(390, 170, 500, 64), comp("Image", color=list(PANEL), raycastTarget=False)],
            [label("Text", 0, 0, 500, 64, "Thank you for the tow!", 30)], active=False),
        # Parking mode's own widgets: the challenge's rules (its goal, then what mistakes cost, on
        # two lines), its clock and the bay hint, top centre under the level number, on a light
        # backing that keeps them readable over bright sand; under the pause and completion
        # screens, which dim it.
        # Its foot stays where the one-line rules left it, so the backing camera still frames the
        # vehicle below it (tests/platform/ui/parking_framing_test.cpp).
        obj("ParkingHud", [rect(340, 78, 600, 134), comp("Image", color=[0.06, 0.08, 0.11, 0.45],
                                                         raycastTarget=False)], [
            label("Rules", 0, 2, 600, 54, "", 24),
            label("Timer", 0, 56, 600, 44, "0.0 s", 36),
            label("Hint", 0, 100, 600, 32, "", 24),
        ], active=False),
        # The pause and completion screens dim the whole level and hold their card on the right,
        # so the advert rectangle of the break (bottom left) stands clear of their buttons.
        panel("PausePanel", 0, 0, 1280, 720, [
            card("Card", 520, 150, 480, 440),
            label("Title", 520, 176, 480, 60, "Paused", TITLE_SIZE),
            button("ResumeBtn", 620, 260, 280, 80, "Resume", [call(GP + "Resume")]),
            button("RestartBtn", 620, 360, 280, 80, "Restart", [call(GP + "Restart")], color=SECONDARY),
            button("HomeBtn", 620, 460, 280, 80, "Home", [call(GP + "Home")], color=SECONDARY),
        ], color=SCRIM),
        panel("CompletePanel", 0, 0, 1280, 720, [
            card("Card", 500, 100, 700, 540),
            label("Title", 500, 124, 700, 60, "Level complete!", TITLE_SIZE),
            obj("CoinCounter", [rect(500, 210, 700, 240),
                                comp("coinCounter", LevelCompleteCoins=C + "CompletePanel/CoinCounter/LevelCoins/Value",
                                     LevelBonus=C + "CompletePanel/CoinCounter/Bonus/Value",
                                     TotalCoins=C + "CompletePanel/CoinCounter/Total/Value")], [
                obj(row, [rect(100, 70 * k, 500, 60)], [label("Caption", 0, 0, 300, 60, cap, 28, color=GREY),
                                                        label("Value", 320, 0, 180, 60, "0", 34)])
                for k, (row, cap) in enumerate([("LevelCoins", "Level reward"), ("Bonus", "Bonus"),
                                                ("Total", "Coins")])]),
            button("NextBtn", 960, 520, 210, 84, "Next", [call(GP + "NextBtn")]),
            button("RestartBtn", 740, 520, 200, 84, "Restart", [call(GP + "Restart")], color=SECONDARY),
            button("HomeBtn", 530, 520, 190, 84, "Home", [call(GP + "Home")], color=SECONDARY),
        ], color=SCRIM),
        # Parking mode's panel a failed challenge ends on: below the parking HUD, whose clock
        # and hint stay readable above it.
        panel("ParkingFailPanel", 390, 226, 500, 400, [
            label("Title", 0, 20, 500, 60, "Challenge failed", 36),
            label("Reason", 0, 100, 500, 50, "", 26),
            button("RestartBtn", 150, 190, 200, 60, "Restart", [call(GP + "Restart")]),
            button("HomeBtn", 150, 270, 200, 60, "Home", [call(GP + "Home")]),
        ]),
        *failure_and_loading_panels("AdLoading", "Loading"),
        notice("IntroOverPanel", "The intro had already ended"),
    ])


def build(out_dir):
    os.makedirs(os.path.join(out_dir, "gameplay"), exist_ok=True)
    starts, endings = [], []
    for n, spec in enumerate(LEVELS):
        route = level_route(n, spec)
        start, heading = route.at(0)
        starts.append(((start[0], start[1], start[2]), heading))
        last, heading = route.at(level_zones(spec, route)[-1][0])
        endings.append(((last[0], last[1], last[2]), heading))
        scenery.raise_rim(route.terrain)
        props, taken, episode_props = set_pieces.place_props(route, level_zones(spec, route), route.terrain.natural_at)
        items = scenery.place(route, spec, taken)
        # The parking yard is carved last, far from the road, so the career's ground, props and
        # scenery stay exactly as they were; only the scenery on the yard itself goes.
        yard = parking.find_yard(route)
        yard_height = parking.carve_yard(route.terrain, *yard)
        items = parking.outside_yard(*yard, items)
        route.terrain.write(os.path.join(out_dir, "gameplay", f"level{n + 1}.terrain"))
        scenery.write(os.path.join(out_dir, "gameplay", f"level{n + 1}.scenery"), items)
        write_json(os.path.join(out_dir, "gameplay", f"parking{n + 1}.json"),
                   parking.challenge_root(n, route, yard, yard_height, f"level{n + 1}.terrain",
                                          f"level{n + 1}.scenery"))
        extra = [obj("Scenery", [comp("SceneryCollider", file=f"level{n + 1}.scenery")]),
                 obj("EpisodeProps", [], props)]
        write_json(os.path.join(out_dir, "gameplay", f"level{n + 1}.json"),
                   level_root(n, spec, route, f"level{n + 1}.terrain", extra, episode_props))
        print(f"level {n + 1} ({spec['character']}): route {route.length:.0f} m, relief "
              f"{route.terrain.relief():.1f} m, steepest {100 * route.max_grade:.0f} %, surfaces "
              f"{', '.join(route.terrain.surfaces_used())}; {len(items)} scenery items ({scenery.counts(items)})")
    field = {
        "CompletePanel": C + "CompletePanel", "PausePanel": C + "PausePanel", "controls": C + "Controls",
        "mainCam": "MainCam", "enginestartBtn": C + "EngineStartBtn", "fadeOut": C + "FadeOut", "env": "Env",
        "lowfuel": C + "LowFuel", "gasAndBrake": C + "Controls/GasAndBrake", "ArmedSnow": "SetPieces/ArmedSnow",
        "snowArea": "SetPieces/SnowArea", "respwanBtn": C + "Controls/RespawnBtn", "loading": C + "Loading",
        "adLoaging": C + "AdLoading", "thankuScene": C + "ThankYou", "SkipBtn": C + "SkipBtn",
        "AdNotAvailblePanel": C + "AdNotAvailblePanel", "internetpanel": C + "internetpanel",
        "IntroOverPanel": C + "IntroOverPanel", "nullObj": "nullObj",
        "jeeps": [f"Jeeps/Jeep{i}" for i in range(3)],
        "Levels": [f"Levels/Level{n + 1}" for n in range(5)],
        "cutScenes": [f"CutScenes/Intro{n + 1}" for n in range(4)],
        "CompleteCutscenes": [f"CompleteCutscenes/Complete{n}" for n in range(4)],
        "checkpoints": [f"Levels/Level{n + 1}/CheckpointMarkers" for n in range(5)],
        "drvCam": "MainCam", "targetCamera": "MainCam/TargetCamera", "frameImage": C + "FrameImage",
        "monkeydie": "Audio/MonkeyDie", "completesound": "Audio/Complete", "checkPoint": "Audio/CheckPoint",
        "music": "Audio/Music", "startSound": "Audio/Coin", "GearChange": "Audio/GearChange",
        "CutSceneMusic": [f"Audio/CutScene{n + 1}" for n in range(4)],
        "levelText": C + "LevelBadge/LevelText", "BgMusic": ["track1", "track2", "track3"],
        "ParkingLevels": [f"Parking/Challenge{n + 1}" for n in range(5)],
    }
    objects = [
        obj("Controller", [comp("GamePlay", **field)]),
        obj("nullObj", active=False),
        obj("Env", [], [
            obj("Sun", [mesh("sphere", (8, 8, 8), (1, 0.95, 0.7, 1))], pos=(-80, 120, 300)),
            obj("Hills", [mesh("sphere", (160, 40, 160), (0.3, 0.42, 0.25, 1))], pos=(-150, -12, 200)),
        ], active=False),
        obj("MainCam", [comp("Camera", fieldOfView=60),
                        comp("VehicleCamera", distance=7.5, height=2.38, smoothing=6.0)], [
            # The photos not taken through an episode's camera: carried by the follow camera, it
            # stands ahead of the vehicle and looks back at it. Rendered on demand by the capture
            # only: left active it would draw over the follow camera.
            obj("TargetCamera", [comp("Camera", fieldOfView=50, background=[0.55, 0.7, 0.85, 1])],
                pos=TARGET_CAMERA, euler=look_at(TARGET_CAMERA, TARGET_LOOK), active=False),
        ], pos=(0, 3.4, -7.5)),
        obj("Jeeps", [], [vehicle(i) for i in range(3)]),
        obj("Levels", [], [{"include": f"gameplay/level{n + 1}.json"} for n in range(5)]),
        obj("Parking", [], [{"include": f"gameplay/parking{n + 1}.json"} for n in range(5)]),
        # Each intro stands at its level's start, each ending at its level's last zone.
        obj("CutScenes", [], [scene_piece(f"Intro{n + 1}", 0, CHECKPOINT_GREEN, pos=starts[n][0],
                                          euler=(0, starts[n][1], 0)) for n in range(4)]),
        obj("CompleteCutscenes", [], [
            scene_piece(f"Complete{n}", 0, (0.9, 0.8, 0.2, 1), pos=endings[n][0], euler=(0, endings[n][1], 0),
                        camera=episode_camera(ENDING_CAMERA, ENDING_LOOK), set_pos=(-4.0, 1.5, 10.0))
            for n in range(4)]),
        obj("SetPieces", [], [
            # Drawn in the ground's snow (textured, normal-mapped, lit like the terrain's).
            obj("SnowArea", [dict(mesh("plane", (60, 1, 60), (0.82, 0.85, 0.89, 1)), surface="snow")],
                pos=(0, 0.05, 40), active=False),
            obj("ArmedSnow", [mesh("box", (6, 2, 10), (0.85, 0.88, 0.9, 1))], pos=(10, 1, 60), active=False),
        ]),
        obj("Audio", [], [
            obj("Music", [comp("AudioSource", clip="track1", loop=True, volume=1.0)]),
            obj("MonkeyDie", [comp("AudioSource", clip="monkey")]),
            obj("Complete", [comp("AudioSource", clip="fanfare")]),
            obj("CheckPoint", [comp("AudioSource", clip="chime")]),
            obj("Coin", [comp("AudioSource", clip="coin")]),
            obj("GearChange", [comp("AudioSource", clip="gear")]),
            *[obj(f"CutScene{n + 1}", [comp("AudioSource", clip="cutscene", loop=True)]) for n in range(4)],
        ]),
        canvas(),
    ]
    clips = {
        "track1": {"sound": "music", "tone": 220, "seconds": 8, "loop": True},
        "track2": {"sound": "music", "tone": 247, "seconds": 8, "loop": True},
        "track3": {"sound": "music", "tone": 262, "seconds": 8, "loop": True},
        "cutscene": {"sound": "music", "tone": 175, "seconds": 10, "loop": True},
        "monkey": {"sound": "hoot", "seconds": 0.7},
        "fanfare": {"sound": "fanfare", "seconds": 1.4},
        "chime": {"sound": "checkpoint", "seconds": 1.0},
        "coin": {"sound": "coin", "seconds": 0.5},
        "gear": {"sound": "clunk", "seconds": 0.3},
    }
    return write_scene(out_dir, "GamePlay", objects, clips)
