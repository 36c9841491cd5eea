"""Small helpers for writing scene files: objects, components, UI widgets and bindings.

The scene files under scenes/ are plain JSON that the game loads and checks; these helpers
only keep the authoring of large, regular trees (UI panels, level grids, five career levels)
short and consistent. Run build_scenes.py after editing; it rewrites scenes/.
"""
import json
import math
import os

UI_RECTS = True  # emit layout rectangles for the window's UI drawing

# The interface's theme (the game's ui_theme.h draws with the same colours): dark translucent
# panels, one warm accent for primary actions, blue for links, white text and grey labels.
PANEL = (0.06, 0.08, 0.11, 0.84)
NOTICE = (0.06, 0.08, 0.11, 0.97)
SCRIM = (0.0, 0.0, 0.0, 0.55)  # behind a card that stops the game: the world stays in sight
ACCENT = (0.97, 0.55, 0.13, 1.0)
SECONDARY = (0.22, 0.25, 0.31, 0.95)
LINK = (0.2, 0.45, 0.85, 1.0)
TEXT = [1.0, 1.0, 1.0, 1.0]
GREY = [0.7, 0.73, 0.78, 1.0]
TOUCH = 74  # the smallest side of a touch target, in reference pixels: 48 dp on a 6-inch phone
TITLE_SIZE = 44
BODY_SIZE = 26


def obj(name, comps=(), children=(), active=True, tag=None, pos=None, euler=None, scale=None):
    o = {"name": name}
    if not active:
        o["active"] = False
    if tag:
        o["tag"] = tag
    if pos is not None:
        o["position"] = [float(v) for v in pos]
    if euler is not None:
        o["euler"] = [float(v) for v in euler]
    if scale is not None:
        o["scale"] = [float(v) for v in scale]
    comps = [c for c in comps if c]
    if comps:
        o["components"] = list(comps)
    children = [c for c in children if c]
    if children:
        o["children"] = list(children)
    return o


def comp(type_, **fields):
    c = {"type": type_}
    c.update(fields)
    return c


def rect(x, y, w, h):
    """Placement inside the parent's rectangle: (x, y) from its top-left corner, y downwards."""
    if not UI_RECTS:
        return None
    return comp("UiRect", anchor="top-left", x=float(x), y=float(-y), width=float(w), height=float(h))


def look_at(frm, to):
    """The euler angles (degrees) that turn an object at `frm` to face `to`: yaw about Y turns
    forward (+Z) to the right (+X); a positive pitch looks down."""
    dx, dy, dz = (to[i] - frm[i] for i in range(3))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return (round(pitch, 2), round(yaw, 2), 0.0)


def call(op, arg=None, on=None):
    a = {"call": op}
    if arg is not None:
        a["arg"] = arg
    if on:
        a["on"] = on
    return a


def activate(path):
    return {"activate": path}


def deactivate(path):
    return {"deactivate": path}


def panel(name, x, y, w, h, children=(), active=False, color=PANEL, extra=()):
    """A panel takes the touches that land on it, so nothing under a shown panel can be pressed.
    `extra` components (a controller of its rows) go on the panel's own object."""
    return obj(name, [rect(x, y, w, h), comp("Image", color=list(color), raycastTarget=True), *extra], children,
               active=active)


def notice(name, text, size=BODY_SIZE + 2):
    """A small panel in the middle of the screen with one line of text. It stands over the menu's
    buttons, so its backing is all but opaque: their labels showing through jumbled its words."""
    return panel(name, 400, 270, 480, 180, [label("Text", 20, 60, 440, 60, text, size)], color=NOTICE)


def screen_cover(name, text, color, seconds=2.0):
    """A full-screen panel: the advert-loading and loading screens, with a bar that fills over
    about the time the screen shows."""
    return panel(name, 0, 0, 1280, 720, [
        label("Text", 0, 300, 1280, 60, text, 34),
        # Narrow enough to stay clear of the advert rectangle a break shows bottom left.
        obj("Progress", [rect(490, 392, 300, 14), comp("UiProgress", seconds=float(seconds))]),
    ], color=color)


def card(name="Card", x=0, y=0, w=100, h=100):
    """The visible panel inside a full-screen scrim; it takes no touches (the scrim does)."""
    return obj(name, [rect(x, y, w, h), comp("Image", color=list(PANEL), raycastTarget=False)])


def icon(name, x, y, w, h, shape, color=TEXT, active=True):
    return obj(name, [rect(x, y, w, h), comp("UiIcon", icon=shape, color=list(color))], active=active)


def weather_panel(controller, extra=()):
    """The day / night / rain choice; `controller` is "MainMenu." or "OverViewScript."."""
    return panel("WeatherPanel", 240, 140, 800, 440, [
        label("Title", 0, 24, 800, 56, "Weather", TITLE_SIZE),
        button("DayBtn", 60, 120, 200, 140, "Day", [call(controller + "Day")], children=[
            icon("Icon", 70, 16, 60, 60, "sun", [1.0, 0.8, 0.25, 1.0])], label_at=(0, 84, 200, 48), color=SECONDARY),
        button("NightBtn", 300, 120, 200, 140, "Night", [call(controller + "Night")], children=[
            icon("Icon", 70, 16, 60, 60, "moon", [0.75, 0.82, 1.0, 1.0])], label_at=(0, 84, 200, 48), color=SECONDARY),
        button("RainyBtn", 540, 120, 200, 140, "Rain", [call(controller + "Rainy")], children=[
            icon("Icon", 70, 16, 60, 60, "rain", [0.55, 0.78, 1.0, 1.0])], label_at=(0, 84, 200, 48), color=SECONDARY),
        *extra,
    ])


def failure_and_loading_panels(advert_loading, loading):
    """The rewarded gate's two notices and the two covers every scene with adverts has."""
    return [notice("internetpanel", "No internet connection"), notice("AdNotAvailblePanel", "No video available"),
            screen_cover(advert_loading, "Advert loading...", (0.02, 0.03, 0.05, 0.88), seconds=3.5),
            screen_cover(loading, "Loading...", (0.03, 0.04, 0.06, 1), seconds=2.0)]


def label(name, x, y, w, h, text, size=BODY_SIZE, active=True, color=None):
    t = comp("Text", text=text, fontSize=size)
    if color:
        t["color"] = list(color)
    return obj(name, [rect(x, y, w, h), t], active=active)


def button(name, x, y, w, h, text, on_click, active=True, interactable=True, takes_touches=True, children=(),
           color=ACCENT, label_at=None, size=BODY_SIZE):
    """A button at least TOUCH high and wide (a smaller box grows about its centre)."""
    if h < TOUCH:
        y -= (TOUCH - h) / 2
        h = TOUCH
    if w < TOUCH:
        x -= (TOUCH - w) / 2
        w = TOUCH
    lx, ly, lw, lh = label_at or (8, 0, w - 16, h)
    kids = [label("Label", lx, ly, lw, lh, text, size)] + list(children)
    return obj(name, [rect(x, y, w, h), comp("Image", color=list(color), raycastTarget=takes_touches),
                      comp("Button", interactable=interactable, onClick=on_click)], kids, active=active)


LINK_MARK = " >"


def link(name, x, y, w, h, text, on_click):
    """A button that leaves the game for an outside page: blue, underlined by its mark, never a
    mode's or a menu's orange."""
    return button(name, x, y, w, h, text + LINK_MARK, on_click, color=LINK)


def icon_button(name, x, y, w, h, text, on_click, shape, color=SECONDARY, **kw):
    """A button with a drawn icon on its left and its label beside it."""
    if h < TOUCH:
        y -= (TOUCH - h) / 2
        h = TOUCH
    side = h * 0.5
    return button(name, x, y, w, h, text, on_click, color=color, label_at=(side * 1.6, 0, w - side * 1.9, h),
                  children=[icon("Icon", side * 0.45, side * 0.5, side, side, shape)], size=24, **kw)


def slider(name, x, y, w, h, lo, hi, value, on_change=(), whole=False):
    if h < TOUCH:  # the track is drawn thin; the box a finger can grab is a touch target
        y -= (TOUCH - h) / 2
        h = TOUCH
    return obj(name, [rect(x, y, w, h), comp("Slider", minValue=float(lo), maxValue=float(hi), value=float(value),
                                             wholeNumbers=whole, onValueChanged=list(on_change))])


def level_button(name, x, y, index, op, text):
    """A level button: image that takes touches only once opened; lock, open and marker children.

    The controllers address the marks by index (0 lock, 1 open, 2 marker), so the caption goes
    after them.
    """
    b = button(name, x, y, 160, 150, text, [call(op, index)], takes_touches=False, label_at=(6, 10, 148, 50),
               size=28, color=SECONDARY, children=[
        # Each mark carries its picture, so a padlock shows exactly while the level is locked.
        with_child(label("Lock", 0, 96, 160, 40, "locked", 24, color=GREY),
                   icon("Picture", 62, -38, 36, 36, "lock", GREY)),
        # The word in white over the picture's shaded foot (green on grass could not be read);
        # the flag keeps the open level's green.
        with_child(label("Open", 0, 96, 160, 40, "open", 24, active=False, color=TEXT),
                   icon("Picture", 58, -40, 44, 40, "flag", [0.5, 0.9, 0.55, 1])),
        # A small green light inside the corner, not a white patch over the button's edge; it
        # shows once the level opens (level_buttons.h), so a locked card shows its lock alone.
        obj("Marker", [rect(10, 10, 16, 16), comp("Image", color=[0.3, 0.85, 0.4, 1], raycastTarget=False)],
            active=False),
    ])
    caption = b["children"].pop(0)
    b["children"].append(caption)
    # The world's picture across the button (drawn only where the window renders it).
    b["components"].append(comp("LevelPicture", level=index))
    return b


def with_child(o, child):
    o.setdefault("children", []).append(child)
    return o


def mesh(shape, size, color):
    return comp("MeshShape", shape=shape, size=[float(v) for v in size], color=list(color))


def write_scene(root_dir, name, objects, clips=None, includes=None):
    scene = {"scene": name}
    if clips:
        scene["clips"] = clips
    scene["objects"] = objects
    path = os.path.join(root_dir, name + ".json")
    with open(path, "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")
    return path


def write_json(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")
