"""Small helpers for writing scene files: objects, components, UI widgets and bindings.

The scene files under scenes/ are plain JSON that the game loads and checks; these helpers
only keep the authoring of large, regular trees (UI panels, level grids, five career levels)
short and consistent. Run build_scenes.py after editing; it rewrites scenes/.
"""
import json
import math
import os

UI_RECTS = True  # emit layout rectangles for the window's UI drawing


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


def panel(name, x, y, w, h, children=(), active=False, color=(0.1, 0.12, 0.15, 0.92)):
    """A panel takes the touches that land on it, so nothing under a shown panel can be pressed."""
    return obj(name, [rect(x, y, w, h), comp("Image", color=list(color), raycastTarget=True)], children, active=active)


def notice(name, text, size=26):
    """A small panel in the middle of the screen with one line of text."""
    return panel(name, 440, 260, 400, 200, [label("Text", 0, 70, 400, 60, text, size)])


def screen_cover(name, text, color):
    """A full-screen panel: the advert-loading and loading screens."""
    return panel(name, 0, 0, 1280, 720, [label("Text", 0, 330, 1280, 60, text, 30)], color=color)


def weather_panel(controller, extra=()):
    """The day / night / rain choice; `controller` is "MainMenu." or "OverViewScript."."""
    return panel("WeatherPanel", 240, 160, 800, 400, [
        label("Title", 0, 20, 800, 50, "Weather", 34),
        button("DayBtn", 60, 140, 200, 120, "Day", [call(controller + "Day")]),
        button("NightBtn", 300, 140, 200, 120, "Night", [call(controller + "Night")]),
        button("RainyBtn", 540, 140, 200, 120, "Rain", [call(controller + "Rainy")]),
        *extra,
    ])


def failure_and_loading_panels(advert_loading, loading):
    """The rewarded gate's two notices and the two covers every scene with adverts has."""
    return [notice("internetpanel", "No internet connection"), notice("AdNotAvailblePanel", "No video available"),
            screen_cover(advert_loading, "Advert loading...", (0, 0, 0, 0.85)),
            screen_cover(loading, "Loading...", (0.05, 0.05, 0.05, 1))]


def label(name, x, y, w, h, text, size=24, active=True):
    return obj(name, [rect(x, y, w, h), comp("Text", text=text, fontSize=size)], active=active)


def button(name, x, y, w, h, text, on_click, active=True, interactable=True, takes_touches=True, children=(),
           color=(0.85, 0.55, 0.15, 1.0)):
    kids = [label("Label", 0, 0, w, h, text, 22)] + list(children)
    return obj(name, [rect(x, y, w, h), comp("Image", color=list(color), raycastTarget=takes_touches),
                      comp("Button", interactable=interactable, onClick=on_click)], kids, active=active)


LINK_MARK = " >"


def link(name, x, y, w, h, text, on_click):
    """A button that leaves the game for an outside page: blue, underlined by its mark, never a
    mode's or a menu's orange."""
    return button(name, x, y, w, h, text + LINK_MARK, on_click, color=(0.12, 0.3, 0.62, 1.0))


def slider(name, x, y, w, h, lo, hi, value, on_change=(), whole=False):
    return obj(name, [rect(x, y, w, h), comp("Slider", minValue=float(lo), maxValue=float(hi), value=float(value),
                                             wholeNumbers=whole, onValueChanged=list(on_change))])


def level_button(name, x, y, index, op, text):
    """A level button: image that takes touches only once opened; lock, open and marker children.

    The controllers address the marks by index (0 lock, 1 open, 2 marker), so the caption goes
    after them.
    """
    b = button(name, x, y, 150, 110, text, [call(op, index)], takes_touches=False, children=[
        label("Lock", 0, 70, 150, 40, "locked", 18),
        label("Open", 0, 70, 150, 40, "open", 18, active=False),
        # A small green light inside the corner, not a white patch over the button's edge.
        obj("Marker", [rect(8, 8, 14, 14), comp("Image", color=[0.3, 0.85, 0.4, 1], raycastTarget=False)]),
    ])
    caption = b["children"].pop(0)
    b["children"].append(caption)
    return b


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
