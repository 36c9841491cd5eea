"""The "OverView" scene: the off-road introduction with its own weather and level choice.

Its world is a small stretch of country made by the levels' own machinery: a forest route
carved into a terrain (routes.py, terrain.py) with trees, bushes and rocks along it
(scenery.py), written beside the scene as overview/overview.terrain and .scenery. Only the
scenery within sight of the jeep is kept, so the intro loads in a blink.
"""
import os

import scenery
from routes import Route
from scenelib import *
import vehicles as V

C = "Canvas/"
OV = "OverViewScript."


# A forest trail: a gentle bend ahead of the jeep, so the first camera looks along the track
# into the trees.
WORLD = dict(character="forest", span=420, amp=45, waves=1.0, sway=-30, grade=0.15, seed=5)
JEEP_AT = 20.0  # metres along the route: on its level start
SIGHT = 240.0  # metres from the jeep: the scenery kept


def world(out_dir):
    """Writes the intro's terrain and scenery; the jeep's place and heading on its track."""
    route = Route(WORLD, WORLD["seed"])
    (x, y, z), heading = route.at(JEEP_AT)
    items = [it for it in scenery.place(route, WORLD, [(x, z, 6.0)])
             if (it[3] - x) ** 2 + (it[5] - z) ** 2 < SIGHT * SIGHT]
    os.makedirs(os.path.join(out_dir, "overview"), exist_ok=True)
    route.terrain.write(os.path.join(out_dir, "overview", "overview.terrain"))
    scenery.write(os.path.join(out_dir, "overview", "overview.scenery"), items)
    print(f"overview: {len(items)} scenery items ({scenery.counts(items)})")
    return route.terrain.origin, (x, y, z), heading


def build(out_dir):
    (ox, oz), (jx, jy, jz), heading = world(out_dir)
    field = {
        "environment": "Environment", "cutscene": "CutScene", "startUp": C + "StartUp",
        "internetpanel": C + "internetpanel", "AdNotAvailblePanel": C + "AdNotAvailblePanel",
        "ModePanel": C + "ModePanel", "LevelSelectionPanel": C + "LevelSelectionPanel",
        "LoadingPanel": C + "LoadingPanel", "AdLoadingPanel": C + "AdLoadingPanel",
        "modeSkipBTn": C + "SkipBtn", "Cam": "Cam", "nullObj": "nullObj",
        "button": [C + f"LevelSelectionPanel/Level{i}" for i in range(5)],
        "weatherpanel": C + "WeatherPanel", "music": "Audio/Music", "overviewMusic": "Audio/OverviewMusic",
    }
    objects = [
        obj("Controller", [comp("OverViewScript", **field)]),
        obj("SceneSwitch", [comp("SceneSwitch")]),
        obj("nullObj", active=False),
        obj("Environment", [], [
            # The levels' ground and scenery, and the garage's first jeep on its wheels on the track.
            obj("Terrain", [comp("TerrainCollider", heightmap="overview/overview.terrain", friction=0.9)],
                pos=(ox, 0, oz)),
            obj("Scenery", [comp("SceneryCollider", file="overview/overview.scenery")]),
            obj("Jeep", [mesh(V.MODELS[0], (1, 1, 1), V.COLORS[0])],
                [obj(name, [mesh("wheel", V.WHEEL_SIZE, V.TYRE)], pos=(x, V.WHEEL_REST_Y, z), euler=(0, 0, 90))
                 for name, x, z in V.WHEEL_SPOTS], pos=(jx, jy + V.WHEEL_RADIUS - V.WHEEL_REST_Y, jz),
                euler=(0, heading, 0)),
        ], active=False),
        obj("Cam", [comp("Camera", fieldOfView=55)], pos=(0, 6, 0), euler=(12, 0, 0)),
        obj("CutScene", [], [
            obj("FlyCam", [comp("Camera", fieldOfView=60),
                           comp("CameraRotateAround", RotateCamera="CutScene/FlyCam", Player="Environment/Jeep",
                                CheckForRotate=True, speed=4.0)], pos=(0, 8, -10), euler=(20, 0, 0)),
        ], active=False),
        obj("Audio", [], [
            obj("Music", [comp("MusicVolume"), comp("AudioSource", clip="menuMusic", loop=True, volume=1.0, playOnAwake=True)]),
            obj("OverviewMusic", [comp("MusicVolume"), comp("AudioSource", clip="overviewMusic", loop=True, volume=1.0)]),
        ]),
        obj("Canvas", [rect(0, 0, 1280, 720)], [
            # The intro's caption on a dark pill, as the level's name is: bare white text went pale
            # over the wet track in rain.
            obj("StartUp", [rect(330, 560, 620, 60), comp("Image", color=list(PANEL), raycastTarget=False)],
                [label("Text", 0, 0, 620, 60, "Follow the trail into the forest", 34)], active=False),
            icon_button("SkipBtn", 1000, 630, 264, 76, "Skip (video)", [call(OV + "ClickToSkipOverView")], "video",
                        color=ACCENT),
            panel("ModePanel", 0, 0, 10, 10),
            weather_panel(OV, [icon_button("BackBtn", 40, 340, 170, 76, "Menu", [call(OV + "ModeBackBtn")], "back")]),
            # Right of the bottom-left advert rectangle its break leaves on screen.
            panel("LevelSelectionPanel", 470, 90, 790, 520, [
                label("Title", 0, 20, 790, 56, "Choose a trail", TITLE_SIZE),
                *[level_button(f"Level{i}", 20 + (i % 3) * 255, 96 + (i // 3) * 170, i, OV + "SelectLevel",
                               f"Trail {i + 1}") for i in range(5)],
                icon_button("BackBtn", 530, 280, 170, 76, "Menu", [call(OV + "ModeBackBtn")], "back"),
                link("SiblingBtn", 530, 420, 240, 76, "City Parking", [call(OV + "ModeSelectionLink")]),
            ]),
            *failure_and_loading_panels("AdLoadingPanel", "LoadingPanel"),
        ]),
    ]
    clips = {
        "menuMusic": {"sound": "music", "tone": 196, "seconds": 8, "loop": True},
        "overviewMusic": {"sound": "music", "tone": 147, "seconds": 12, "loop": True},
    }
    return write_scene(out_dir, "OverView", objects, clips)
