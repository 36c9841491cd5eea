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
    # The first child of a flag is its selection mark; the label names the country.
    x = 90 + i * 160
    return obj(f"Flag{i}", [rect(x, 300, 120, 80), comp("Image", color=[0.9, 0.9, 0.9, 1]),
                            comp("Button", onClick=[call(MM + "OnflagClick", i)])], [
        obj("Mark", [rect(0, 0, 120, 8), comp("Image", color=[0.2, 0.9, 0.3, 1], raycastTarget=False)], active=False),
        obj("Label", [rect(0, 20, 120, 40), comp("Text", text=FLAG_NAMES[i], fontSize=20,
                                                  color=[0.1, 0.1, 0.1, 1])]),
    ])


def garage_panel():
    # GarageBckBtn plays "VehicleAnimation2" on the panel's own animator.
    garage = panel("VehicleSelectionPanel", 0, 480, 1280, 240, [
        button("PreviousBtn", 40, 60, 120, 80, "<", [call(MM + "PreviousBtn")]),
        button("NextBtn", 1120, 60, 120, 80, ">", [call(MM + "NextBtn")]),
        label("PriceText", 440, 10, 400, 50, "0", 30),
        # The advert unlock sits on the buy button, so it shows only for a vehicle not yet owned.
        button("BuyBtn", 440, 80, 190, 70, "Buy", [call(MM + "Buy")], active=False, children=[
            button("AdUnlockBtn", 210, 0, 190, 70, "Unlock (video)", [call(MM + "ClickToBuyWithAd")])]),
        button("SelectBtn", 440, 80, 190, 70, "Select", [call(MM + "SelectedBtn")]),
        button("BackBtn", 40, 170, 160, 60, "Back", [call(MM + "GarageBckBtn"), call(MM + "VehicleBackBTn")]),
        obj("Specs", [rect(900, 160, 340, 70), comp("Animator", states=["Idle", "Specs2", "Specs4"], state="Idle")], [
            label("SpecsText", 0, 0, 340, 70, "Torque, top speed, mass", 20)]),
    ], active=False)
    garage["components"].append(comp("Animator", states=["Idle", "VehicleAnimation2"], state="Idle"))
    return garage


def canvas():
    return obj("Canvas", [rect(0, 0, 1280, 720)], [
        panel("ProfilePanel", 240, 100, 800, 520, [
            label("Title", 0, 20, 800, 50, "Create your driver", 34),
            label("AgeCaption", 80, 120, 200, 40, "Age"),
            slider("AgeSlider", 280, 130, 400, 30, 6, 99, 18, [call(MM + "Ageslider")], whole=True),
            label("AgeText", 700, 120, 80, 40, "18"),
            label("FlagCaption", 80, 250, 640, 40, "Your country flag"),
            flag(0), flag(1), flag(2), flag(3),
            button("CreateBtn", 300, 430, 200, 60, "Create",
                   [call(MM + "CreateBtn"), deactivate(C + "ProfilePanel"), activate(C + "PrivacyPanel")]),
        ]),
        panel("PrivacyPanel", 240, 100, 800, 520, [
            obj("PrivacyText", [rect(40, 40, 720, 260), comp("Text", text="", fontSize=22),
                                comp("AudioSource", clip="typing", loop=True, volume=0.4),
                                comp("typeforMenu", delay=0.03,
                                     # One line each: the label does not wrap.
                                     LevelStatement="We keep your progress on this device only.\n"
                                                    "Adverts help us keep the hills open for free.",
                                     TypingSound=C + "PrivacyPanel/PrivacyText")]),
            link("PolicyBtn", 80, 420, 260, 60, "Privacy policy", [call(MM + "PrivacyPolicy")]),
            button("AcceptBtn", 460, 420, 260, 60, "Accept", [call(MM + "PrivacyBtn")]),
        ]),
        panel("MenuPanel", 0, 0, 1280, 720, [
            label("Title", 0, 40, 1280, 70, "OFF-ROAD HILLS", 48),
            button("PlayBtn", 540, 260, 200, 80, "Play",
                   [call(MM + "Play"), deactivate(C + "MenuPanel"), activate(C + "VehicleSelectionPanel")]),
            button("SettingsBtn", 540, 360, 200, 60, "Settings", [call(MM + "Setting")]),
            button("FreeCoinsBtn", 540, 440, 200, 60, "+500 coins", [call(MM + "OnRewardClick")]),
            # It shows an advert break and gives nothing, so it says so.
            button("BonusBtn", 540, 520, 200, 60, "Watch an advert", [call(MM + "ShowAd")]),
            button("ExitBtn", 40, 620, 240, 60, "Exit", [call(MM + "MenuExit")]),
            link("MoreGamesBtn", 900, 620, 160, 60, "More games", [call(MM + "MoreGames")]),
            link("RateBtn", 1080, 620, 160, 60, "Rate us", [call(MM + "RateUs")]),
            link("ShareBtn", 1080, 540, 160, 60, "Share", [call(MM + "Share")]),
            link("MenuAdBtn", 40, 540, 240, 60, "Mountain Trails", [call(MM + "MenuAd")]),
            link("MenuGameBtn", 40, 460, 240, 60, "Desert Rally", [call(MM + "MenuGameLink")]),
            link("StudioBtn", 900, 540, 160, 60, "Our studio", [call(MM + "OpenUrl", "https://example.com/offroad")]),
        ]),
        panel("SettingPanel", 340, 160, 600, 400, [
            label("Title", 0, 20, 600, 50, "Settings", 34),
            label("MusicCaption", 40, 110, 160, 40, "Music"),
            slider("MusicSlider", 200, 120, 340, 30, 0, 1, 1),
            label("SfxCaption", 40, 190, 160, 40, "Effects"),
            slider("SfxSlider", 200, 200, 340, 30, 0, 1, 1),
            button("SaveBtn", 200, 300, 200, 60, "Save", [call(MM + "SettingSaveBtn")]),
        ]),
        panel("ExitPanel", 390, 220, 500, 280, [
            label("Question", 0, 30, 500, 60, "Leave the hills?", 30),
            button("YesBtn", 60, 170, 160, 60, "Yes", [call(MM + "yessBtn")]),
            button("NoBtn", 280, 170, 160, 60, "No", [call(MM + "NoBtn")]),
        ]),
        garage_panel(),
        panel("ModePanel", 240, 160, 800, 400, [
            label("Title", 0, 20, 800, 50, "Choose a mode", 34),
            button("OffRoadBtn", 80, 120, 300, 120, "Off-road", [call(MM + "OffRoadMode")]),
            # Each mode is labelled for what it plays; the sibling game is a link, and looks it.
            button("ParkingBtn", 420, 120, 300, 120, "Parking", [call(MM + "ParkingMode")]),
            button("BackBtn", 40, 320, 160, 60, "Back", [call(MM + "ModeBackBtn")]),
            link("SiblingBtn", 560, 320, 200, 60, "City Parking", [call(MM + "ModeSelectionLink")]),
        ]),
        weather_panel(MM, [button("BackBtn", 40, 320, 160, 60, "Back",
                                  [deactivate(C + "WeatherPanel"), activate(C + "ModePanel")])]),
        panel("LevelSelectionPanel", 140, 120, 1000, 480, [
            label("Title", 0, 20, 1000, 50, "Choose a level", 34),
            obj("Mode1", [rect(0, 100, 1000, 200)],
                [level_button(f"Level{i}", 40 + i * 190, 0, i, MM + "SelectLevel", f"Trail {i + 1}") for i in range(5)]),
            obj("Mode2", [rect(0, 100, 1000, 200)], [parking_button(i) for i in range(5)], active=False),
            button("BackBtn", 40, 400, 160, 60, "Back", [call(MM + "LevelBack")]),
        ]),
        # Below the top-right banner, dark text on the gold plate.
        obj("Coinsimg", [rect(1040, 70, 220, 50), comp("Image", color=[0.95, 0.75, 0.1, 1], raycastTarget=False)], [
            obj("CoinText", [rect(60, 0, 160, 50), comp("Text", text="0", fontSize=28, color=[0.2, 0.12, 0.0, 1])])],
            active=False),
        button("SkipBtn", 1100, 640, 160, 60, "Skip", [call(MM + "OnSkip")], active=False),
        notice("sucessfullyPurchase", "Vehicle unlocked!", 30),
        notice("NoCashPanel", "Not enough coins", 30),
        *failure_and_loading_panels("AdLoadingPanel", "LoadingPanel"),
    ])


def parking_button(i):
    """A parking level button: its challenge's name, and its best time (written by the menu)."""
    b = level_button(f"Level{i}", 40 + i * 190, 0, i, MM + "SelectLevel",
                     f"{i + 1}. {parking.CHALLENGES[i]['name']}")
    b["children"].append(label("Best", 0, 4, 150, 22, "No best time", 14))
    return b


def vehicle(i):
    # Departing, the vehicle drives off along the ground: every pose keeps it at its resting
    # height. Its name and figures (the level's own drive data) travel with it.
    y = BODY_HEIGHT / 2
    return obj(f"Vehicle{i}", [mesh("box", (2, BODY_HEIGHT, 4), V.COLORS[i]),
                               comp("Animator", states=["Idle", "JeepDep"], state="Idle",
                                    statePositions=[[0, y, 0], [0, y, 14]])], [
        label("Name", 0, 0, 10, 10, V.NAMES[i], 18),
        label("Figures", 0, 0, 10, 10, V.figures(i), 16)], active=False, pos=(0, y, 0))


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
            obj("Ground", [mesh("plane", (80, 0.1, 80), (0.35, 0.45, 0.25, 1))]),
            obj("Garage", [], [
                obj("JeepPosition", pos=(0, BODY_HEIGHT / 2, 0)),
                *[vehicle(i) for i in range(3)],
            ], pos=(0, 0, 10)),
        ], active=False),
        # Looks down on the garage vehicle so that it stands clear above the garage panel.
        obj("MainCam", [comp("Camera", fieldOfView=55)], pos=(0, 3, 2), euler=(20, 0, 0)),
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
