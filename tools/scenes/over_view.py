"""The "OverView" scene: the off-road introduction with its own weather and level choice."""
from scenelib import *

C = "Canvas/"
OV = "OverViewScript."


def build(out_dir):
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
            obj("Ground", [mesh("plane", (200, 0.1, 200), (0.4, 0.5, 0.3, 1))]),
            obj("Hill", [mesh("sphere", (30, 12, 30), (0.35, 0.42, 0.25, 1))], pos=(20, -4, 60)),
            obj("Jeep", [mesh("box", (2, 1.4, 4), (0.8, 0.2, 0.1, 1))], pos=(0, 0.7, 20)),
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
            obj("StartUp", [rect(0, 600, 1280, 60), comp("Text", text="Explore the open hills", fontSize=30)],
                active=False),
            button("SkipBtn", 1100, 640, 160, 60, "Skip (video)", [call(OV + "ClickToSkipOverView")]),
            panel("ModePanel", 0, 0, 10, 10),
            weather_panel(OV, [button("BackBtn", 40, 320, 160, 60, "Menu", [call(OV + "ModeBackBtn")])]),
            panel("LevelSelectionPanel", 140, 120, 1000, 480, [
                label("Title", 0, 20, 1000, 50, "Choose a trail", 34),
                *[level_button(f"Level{i}", 40 + i * 190, 120, i, OV + "SelectLevel", f"Trail {i + 1}")
                  for i in range(5)],
                button("BackBtn", 40, 400, 160, 60, "Menu", [call(OV + "ModeBackBtn")]),
                link("SiblingBtn", 760, 400, 200, 60, "City Parking", [call(OV + "ModeSelectionLink")]),
            ]),
            *failure_and_loading_panels("AdLoadingPanel", "LoadingPanel"),
        ]),
    ]
    clips = {
        "menuMusic": {"sound": "music", "tone": 196, "seconds": 8, "loop": True},
        "overviewMusic": {"sound": "music", "tone": 147, "seconds": 12, "loop": True},
    }
    return write_scene(out_dir, "OverView", objects, clips)
