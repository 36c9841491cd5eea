"""The "OverView" scene: the off-road introduction with its own weather and level choice."""
from scenelib import *
import vehicles as V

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
            # Grass drawn in the levels' own textured ground, and the garage's first jeep on it.
            obj("Ground", [dict(mesh("plane", (200, 0.1, 200), (0.4, 0.5, 0.3, 1)), surface="grass")]),
            obj("Hill", [dict(mesh("sphere", (30, 12, 30), (0.35, 0.42, 0.25, 1)), surface="grass")], pos=(20, -4, 60)),
            obj("Jeep", [mesh(V.MODELS[0], (1, 1, 1), V.COLORS[0])],
                [obj(name, [mesh("wheel", V.WHEEL_SIZE, V.TYRE)], pos=(x, V.WHEEL_REST_Y, z), euler=(0, 0, 90))
                 for name, x, z in V.WHEEL_SPOTS], pos=(0, 0.7, 20)),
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
            obj("StartUp", [rect(0, 560, 1280, 60), comp("Text", text="Explore the open hills", fontSize=34)],
                active=False),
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
