"""The "MainMenu" scene: first-run panels, intro cut scene, menu, settings, garage, selection."""
import parking
from scenelib import *
import vehicles as V

C = "Canvas/"
MM = "MainMenu."
BODY_HEIGHT = 1.4  # the garage body's height: it stands on the ground at half of it
PRICES = [0, 1500, 3000]


FLAG_NAMES = ["Canada", "Brazil", "India", "Norway"]


def flag(i):
    # The first child of a flag is its selection mark; the picture is drawn; the label names it.
    x = 70 + i * 170
    return obj(f"Flag{i}", [rect(x, 250, 150, 150), comp("Image", color=list(SECONDARY)),
                            comp("Button", onClick=[call(MM + "OnflagClick", i)])], [
        obj("Mark", [rect(0, 142, 150, 8), comp("Image", color=list(ACCENT), raycastTarget=False)], active=False),
        obj("Picture", [rect(15, 14, 120, 80), comp("UiFlag", country=FLAG_NAMES[i])]),
        label("Label", 0, 100, 150, 40, FLAG_NAMES[i], 24),
    ])


def garage_panel():
    # GarageBckBtn plays "VehicleAnimation2" on the panel's own animator. A translucent strip
    # along the bottom: the vehicle on show stands in the open above it.
    garage = panel("VehicleSelectionPanel", 0, 470, 1280, 250, [
        button("PreviousBtn", 24, 30, 110, 110, "<", [call(MM + "PreviousBtn")], color=SECONDARY, size=44),
        button("NextBtn", 1146, 30, 110, 110, ">", [call(MM + "NextBtn")], color=SECONDARY, size=44),
        # The card draws the vehicle on show: its name, its figures, its lock.
        obj("VehicleCard", [rect(150, 10, 520, 150), comp("GarageCard")]),
        # The price stands under the buy button, where the player looks to buy: the purse's coin,
        # then the controller's text ("Purchased", without the coin, under Select for one owned).
        icon("PriceCoin", 712, 134, 36, 36, "coin", [1, 1, 1, 1], active=False),
        label("PriceText", 690, 128, 200, 48, "0", 30),
        # The advert unlock sits on the buy button, so it shows only for a vehicle not yet owned.
        button("BuyBtn", 690, 40, 200, 84, "Buy", [call(MM + "Buy")], active=False, children=[
            icon_button("AdUnlockBtn", 214, 0, 230, 84, "Unlock", [call(MM + "ClickToBuyWithAd")], "video",
                        color=LINK)]),
        button("SelectBtn", 690, 40, 200, 84, "Select", [call(MM + "SelectedBtn")]),
        icon_button("BackBtn", 24, 160, 170, 74, "Back", [call(MM + "GarageBckBtn"), call(MM + "VehicleBackBTn")],
                    "back"),
        obj("Specs", [rect(170, 62, 480, 30), comp("Animator", states=["Idle", "Specs2", "Specs4"], state="Idle")], [
            label("SpecsText", 0, 0, 480, 30, "Torque, top speed, mass", 24, color=GREY)]),
    ], active=False, color=(0.06, 0.08, 0.11, 0.72))
    garage["components"].append(comp("Animator", states=["Idle", "VehicleAnimation2"], state="Idle"))
    return garage


def canvas():
    return obj("Canvas", [rect(0, 0, 1280, 720)], [
        panel("ProfilePanel", 240, 90, 800, 560, [
            label("Title", 0, 20, 800, 56, "Create your driver", TITLE_SIZE),
            label("AgeCaption", 60, 110, 200, 56, "Age", color=GREY),
            slider("AgeSlider", 260, 121, 400, 34, 6, 99, 18, [call(MM + "Ageslider")], whole=True),
            label("AgeText", 680, 110, 80, 56, "18", 30),
            label("FlagCaption", 60, 196, 680, 44, "Your country flag", color=GREY),
            flag(0), flag(1), flag(2), flag(3),
            button("CreateBtn", 280, 450, 240, 84, "Create",
                   [call(MM + "CreateBtn"), deactivate(C + "ProfilePanel"), activate(C + "PrivacyPanel")]),
        ]),
        panel("PrivacyPanel", 200, 100, 880, 520, [
            label("Title", 0, 24, 880, 56, "Your privacy", TITLE_SIZE),
            obj("PrivacyText", [rect(40, 110, 800, 240), comp("Text", text="", fontSize=28),
                                comp("AudioSource", clip="typing", loop=True, volume=0.4),
                                comp("typeforMenu", delay=0.03,
                                     # One line each: the label does not wrap.
                                     LevelStatement="We keep your progress on this device only.\n"
                                                    "Adverts help us keep the hills open for free.",
                                     TypingSound=C + "PrivacyPanel/PrivacyText")]),
            link("PolicyBtn", 80, 400, 300, 80, "Privacy policy", [call(MM + "PrivacyPolicy")]),
            button("AcceptBtn", 500, 400, 300, 80, "Accept", [call(MM + "PrivacyBtn")]),
        ]),
        # Over the garage: a light dim, so the vehicle on show stays in sight behind the menu.
        panel("MenuPanel", 0, 0, 1280, 720, [
            label("Title", 0, 96, 1280, 80, "OFF-ROAD HILLS", 60),
            button("PlayBtn", 500, 230, 280, 100, "Play",
                   [call(MM + "Play"), deactivate(C + "MenuPanel"), activate(C + "VehicleSelectionPanel")], size=40),
            icon_button("SettingsBtn", 500, 346, 280, 76, "Settings", [call(MM + "Setting")], "settings"),
            icon_button("FreeCoinsBtn", 500, 432, 280, 76, "+500 coins", [call(MM + "OnRewardClick")], "video"),
            # It shows an advert break and gives nothing, so it says so.
            button("BonusBtn", 500, 518, 280, 76, "Watch an advert", [call(MM + "ShowAd")], color=SECONDARY),
            icon_button("ExitBtn", 24, 630, 170, 76, "Exit", [call(MM + "MenuExit")], "back"),
            link("MoreGamesBtn", 870, 630, 190, 76, "More games", [call(MM + "MoreGames")]),
            link("RateBtn", 1070, 630, 190, 76, "Rate us", [call(MM + "RateUs")]),
            link("ShareBtn", 1070, 544, 190, 76, "Share", [call(MM + "Share")]),
            link("MenuAdBtn", 24, 544, 250, 76, "Mountain Trails", [call(MM + "MenuAd")]),
            link("MenuGameBtn", 24, 458, 250, 76, "Desert Rally", [call(MM + "MenuGameLink")]),
            link("StudioBtn", 870, 544, 190, 76, "Our studio", [call(MM + "OpenUrl", "https://example.com/offroad")]),
        ], color=(0.02, 0.03, 0.05, 0.35)),
        # Settings and the exit question show the advert rectangle bottom left: they stand right of it.
        # Sound, then the graphics rows (GraphicsSettings: stored only when moved), a touch
        # target apart; between the top-right banner and the bottom edge.
        panel("SettingPanel", 540, 78, 600, 636, [
            label("Title", 0, 8, 600, 56, "Settings", TITLE_SIZE),
            *setting_row("Music", "Music", 0, slider("MusicSlider", 220, 0, 320, 30, 0, 1, 1)),
            *setting_row("Sfx", "Effects", 1, slider("SfxSlider", 220, 0, 320, 30, 0, 1, 1)),
            *setting_row("Shadows", "Shadows", 2, slider("ShadowsSlider", 220, 0, 320, 30, 0, 1, 1, whole=True)),
            *setting_row("Particles", "Particles", 3, slider("ParticlesSlider", 220, 0, 320, 30, 0, 1, 1)),
            *setting_row("Scenery", "Scenery", 4, slider("ScenerySlider", 220, 0, 320, 30, 50, 1000, 1000)),
            *setting_row("Scale", "Sharpness", 5, slider("ScaleSlider", 220, 0, 320, 30, 0.25, 1, 0.5)),
            # 0 the weak GPU's cheaper shading, 1 the normal: a short two-step slider, Save beside it.
            *setting_row("Detail", "Detail", 6, slider("DetailSlider", 220, 0, 130, 30, 0, 1, 1, whole=True)),
            button("SaveBtn", 380, 514, 190, 84, "Save", [call(MM + "SettingSaveBtn"), call("GraphicsSettings.Save")]),
        ], extra=[comp("GraphicsSettings", shadowsSlider=C + "SettingPanel/ShadowsSlider",
                       particlesSlider=C + "SettingPanel/ParticlesSlider",
                       scenerySlider=C + "SettingPanel/ScenerySlider", scaleSlider=C + "SettingPanel/ScaleSlider",
                       detailSlider=C + "SettingPanel/DetailSlider")]),
        panel("ExitPanel", 560, 210, 500, 300, [
            label("Question", 0, 30, 500, 60, "Leave the hills?", 34),
            button("YesBtn", 50, 180, 180, 84, "Yes", [call(MM + "yessBtn")], color=SECONDARY),
            button("NoBtn", 270, 180, 180, 84, "No", [call(MM + "NoBtn")]),
        ]),
        garage_panel(),
        panel("ModePanel", 240, 140, 800, 440, [
            label("Title", 0, 24, 800, 56, "Choose a mode", TITLE_SIZE),
            button("OffRoadBtn", 80, 110, 300, 140, "Off-road", [call(MM + "OffRoadMode")], size=34),
            # Each mode is labelled for what it plays; the sibling game is a link, and looks it.
            button("ParkingBtn", 420, 110, 300, 140, "Parking", [call(MM + "ParkingMode")], size=34),
            icon_button("BackBtn", 40, 330, 170, 76, "Back", [call(MM + "ModeBackBtn")], "back"),
            link("SiblingBtn", 520, 330, 240, 76, "City Parking", [call(MM + "ModeSelectionLink")]),
        ]),
        weather_panel(MM, [icon_button("BackBtn", 40, 340, 170, 76, "Back",
                                       [deactivate(C + "WeatherPanel"), activate(C + "ModePanel")], "back")]),
        panel("LevelSelectionPanel", 120, 110, 1040, 500, [
            label("Title", 0, 20, 1040, 56, "Choose a level", TITLE_SIZE),
            obj("Mode1", [rect(0, 110, 1040, 200)],
                [level_button(f"Level{i}", 30 + i * 200, 0, i, MM + "SelectLevel", f"Trail {i + 1}") for i in range(5)]),
            obj("Mode2", [rect(0, 110, 1040, 200)], [parking_button(i) for i in range(5)], active=False),
            icon_button("BackBtn", 40, 400, 170, 76, "Back", [call(MM + "LevelBack")], "back"),
        ]),
        # Below the top-right banner: the purse, a coin and its count.
        obj("Coinsimg", [rect(1064, 88, 200, 56), comp("Image", color=list(PANEL), raycastTarget=False)], [
            icon("Coin", 12, 8, 40, 40, "coin", [1, 1, 1, 1]),
            obj("CoinText", [rect(60, 0, 130, 56), comp("Text", text="0", fontSize=30, color=TEXT)])],
            active=False),
        icon_button("SkipBtn", 1090, 630, 170, 76, "Skip", [call(MM + "OnSkip")], "play", active=False, color=ACCENT),
        notice("sucessfullyPurchase", "Vehicle unlocked!", 30),
        notice("NoCashPanel", "Not enough coins", 30),
        *failure_and_loading_panels("AdLoadingPanel", "LoadingPanel"),
    ])


def setting_row(name, caption, row, control):
    """A settings row: its grey caption on the left and its control beside it, rows a touch
    target (74) apart from 70 down."""
    top = 70 + row * 74
    box = control["components"][0]
    box["y"] = float(-(top + (74 - box["height"]) / 2))
    return [label(name + "Caption", 40, top + 7, 170, 60, caption, color=GREY), control]


PARKING_CARD_WIDTH = 190.0


def parking_button(i):
    """A parking level button: its challenge's name, and its best time (written by the menu)."""
    b = level_button(f"Level{i}", 25 + i * 200, 0, i, MM + "SelectLevel", parking.CHALLENGES[i]["name"])
    # Taller than an off-road button: the best time goes under the lock. Wider too, so the
    # longest name ("Narrow bridge") fits its caption whole; the cards stand in order, so the
    # name needs no number.
    b["components"][0]["height"] = 186.0
    b["components"][0]["width"] = PARKING_CARD_WIDTH
    for child in b["children"]:
        box = child["components"][0]
        if child["name"] == "Marker":  # in the picture's corner, clear of the caption
            box["x"], box["y"] = PARKING_CARD_WIDTH - 26.0, -58.0
        elif child["name"] == "Label":  # the caption, its type size the smallest body text
            box["width"] = PARKING_CARD_WIDTH - 12.0
            child["components"][1]["fontSize"] = 24
        else:  # the lock and open marks, their pictures kept over the middle
            box["width"] = PARKING_CARD_WIDTH
            for mark in child.get("children", []):
                mark["components"][0]["x"] += (PARKING_CARD_WIDTH - 160.0) / 2
    b["children"].append(label("Best", 0, 140, PARKING_CARD_WIDTH, 40, "No best time", 24, color=GREY))
    return b


def vehicle(i):
    # Departing, the vehicle drives off along the ground: every pose keeps it at its resting
    # height. Its name and figures (the level's own drive data) travel with it. The model and
    # its wheels at rest are the level's own.
    y = BODY_HEIGHT / 2
    wheels = [obj(name, [mesh("wheel", V.WHEEL_SIZE, V.TYRE)], pos=(x, V.WHEEL_REST_Y, z), euler=(0, 0, 90))
              for name, x, z in V.WHEEL_SPOTS]
    return obj(f"Vehicle{i}", [mesh(V.MODELS[i], (1, 1, 1), V.COLORS[i]),
                               comp("Animator", states=["Idle", "JeepDep"], state="Idle",
                                    statePositions=[[0, y, 0], [0, y, 14]])], [
        label("Name", 0, 0, 10, 10, V.NAMES[i], 18),
        label("Figures", 0, 0, 10, 10, V.figures(i), 16), *wheels], active=False, pos=(0, y, 0))


CONCRETE, WALL, ACCENT = (0.46, 0.46, 0.47, 1), (0.72, 0.68, 0.6, 1), (0.85, 0.55, 0.15, 1)
STEEL, DARK = (0.55, 0.57, 0.6, 1), (0.16, 0.16, 0.18, 1)


def garage_room():
    """The workshop around the turntable: walls with an accent band and roller doors, racks of
    tyres, barrels and a bench, all clear of the camera's orbit (8 m around the turntable)."""
    parts = [
        # The turntable: a dark disc in an accent ring, flush with the floor.
        obj("Platform", [mesh("cylinder", (6.8, 0.04, 6.8), ACCENT)], pos=(0, 0.0, 0)),
        obj("PlatformTop", [mesh("cylinder", (6.3, 0.06, 6.3), DARK)], pos=(0, 0.0, 0)),
    ]
    half = 16.0
    for k, (x, z, w, d) in enumerate(((0, half, 2 * half, 0.4), (0, -half, 2 * half, 0.4),
                                      (half, 0, 0.4, 2 * half), (-half, 0, 0.4, 2 * half))):
        parts.append(obj(f"Wall{k}", [mesh("box", (w, 7, d), WALL)], pos=(x, 3.5, z)))
        inward = -1 if (x > 0 or z > 0) else 1
        band = (w, 0.5, d + 0.1) if d < w else (w + 0.1, 0.5, d)
        parts.append(obj(f"Band{k}", [mesh("box", band, ACCENT)], pos=(x, 1.3, z)))
        # Two roller doors a wall, their slats as ribs.
        for side in (-5.5, 5.5):
            px, pz = (side, z + inward * 0.25) if d < w else (x + inward * 0.25, side)
            size = (4.2, 4.6, 0.1) if d < w else (0.1, 4.6, 4.2)
            parts.append(obj(f"Door{k}{'L' if side < 0 else 'R'}", [mesh("box", size, STEEL)], pos=(px, 2.3, pz)))
    for k, (x, z) in enumerate(((-11.5, 11.5), (11.5, 11.5), (-11.5, -11.5), (11.5, -11.5))):
        # A stack of tyres and a pair of barrels in each corner.
        for h in range(4):
            parts.append(obj(f"Tyres{k}{h}", [mesh("wheel", (1.0, 0.36, 1.0), V.TYRE)], pos=(x, 0.18 + 0.37 * h, z)))
        for b, dx in enumerate((1.6, 2.5)):
            parts.append(obj(f"Barrel{k}{b}", [mesh("cylinder", (0.7, 1.0, 0.7), (0.7, 0.16, 0.1, 1) if b else (0.15, 0.35, 0.6, 1))],
                             pos=(x + (dx if x < 0 else -dx), 0.5, z)))
    parts += [obj("Bench", [mesh("box", (4, 0.12, 1.0), (0.45, 0.3, 0.18, 1))], pos=(0, 1.0, -14.8)),
              obj("BenchBase", [mesh("box", (3.8, 0.9, 0.9), DARK)], pos=(0, 0.45, -14.8)),
              obj("ToolBox", [mesh("box", (0.9, 0.5, 0.5), (0.8, 0.12, 0.1, 1))], pos=(-1.0, 1.31, -14.8))]
    return parts


def build(out_dir):
    field = {
        "menuPanel": C + "MenuPanel", "ModePanel": C + "ModePanel", "LevelSelectionPanel": C + "LevelSelectionPanel",
        "VehicleSelectionPanel": C + "VehicleSelectionPanel", "ExitPanel": C + "ExitPanel",
        "SettingPanel": C + "SettingPanel", "LoadingPanel": C + "LoadingPanel", "AdLoadingPanel": C + "AdLoadingPanel",
        "ProfilePanel": C + "ProfilePanel", "internetpanel": C + "internetpanel",
        "AdNotAvailblePanel": C + "AdNotAvailblePanel", "environment": "Environment",
        "sucessfullyPurchase": C + "sucessfullyPurchase", "NoCashPanel": C + "NoCashPanel", "skipBtn": C + "SkipBtn",
        "button": [C + f"LevelSelectionPanel/Mode1/Level{i}" for i in range(5)],
        "Button2": [C + f"LevelSelectionPanel/Mode2/Level{i}" for i in range(5)],
        "Coinsimg": C + "Coinsimg", "Specs": C + "VehicleSelectionPanel/Specs",
        "jeepPosition": "Environment/Garage/JeepPosition", "MainCam": "MainCam", "PrivacyPanel": C + "PrivacyPanel",
        "weatherpanel": C + "WeatherPanel", "mode1": C + "LevelSelectionPanel/Mode1",
        "mode2": C + "LevelSelectionPanel/Mode2", "startCutScene": "StartCutScene",
        "Vehicles": [f"Environment/Garage/Vehicle{i}" for i in range(3)],
        "Flags": [C + f"ProfilePanel/Flag{i}" for i in range(4)],
        "SelectBtn": C + "VehicleSelectionPanel/SelectBtn", "BuyBtn": C + "VehicleSelectionPanel/BuyBtn",
        "next": C + "VehicleSelectionPanel/NextBtn", "previous": C + "VehicleSelectionPanel/PreviousBtn",
        "Prices": PRICES, "CoinText": C + "Coinsimg/CoinText", "PriceText": C + "VehicleSelectionPanel/PriceText",
        "PriceCoin": C + "VehicleSelectionPanel/PriceCoin",
        "AgeText": C + "ProfilePanel/AgeText", "AgeSlider": C + "ProfilePanel/AgeSlider",
        "musicSlider": C + "SettingPanel/MusicSlider", "sfxSlider": C + "SettingPanel/SfxSlider",
        "music": "Audio/Music", "clicksound": "Audio/Click",
    }
    objects = [
        obj("Tweaker", [comp("Tweaker", disableLogging=True, disableVSync=True, targetFrameRate=60,
                             disableScreenTimeout=True)]),
        obj("SceneSwitch", [comp("SceneSwitch")]),
        obj("Menu", [comp("MainMenu", **field)]),
        obj("Environment", [], [
            obj("Ground", [mesh("plane", (80, 0.1, 80), CONCRETE)]),
            obj("Garage", [], [
                obj("JeepPosition", pos=(0, BODY_HEIGHT / 2, 0)),
                *[vehicle(i) for i in range(3)],
                *garage_room(),
            ], pos=(0, 0, 10)),
        ], active=False),
        # Looks down on the garage vehicle so that it stands clear above the garage panel, and
        # circles it slowly: the turntable seen from every side.
        obj("MainCam", [comp("Camera", fieldOfView=55),
                        comp("CameraRotateAround", RotateCamera="MainCam", Player="Environment/Garage/JeepPosition",
                             CheckForRotate=True, speed=-9.0)], pos=(0, 3, 2), euler=(20, 0, 0)),
        obj("StartCutScene", [], [
            obj("CutCam", [comp("Camera", fieldOfView=60),
                           comp("CameraRotateAround", RotateCamera="StartCutScene/CutCam",
                                Player="Environment/Garage/JeepPosition", CheckForRotate=True, speed=40.0)],
                pos=(0, 4, 0), euler=(15, 0, 0)),
        ], active=False),
        obj("Audio", [], [
            obj("Music", [comp("AudioSource", clip="menuMusic", loop=True, volume=1.0, playOnAwake=True)]),
            obj("Click", [comp("AudioSource", clip="click", volume=1.0)]),
        ]),
        canvas(),
    ]
    clips = {
        "menuMusic": {"sound": "music", "tone": 196, "seconds": 8, "loop": True},
        "click": {"sound": "click", "seconds": 0.06},
        "typing": {"sound": "typing", "seconds": 0.09, "loop": True, "volume": 0.6},
    }
    return write_scene(out_dir, "MainMenu", objects, clips)
