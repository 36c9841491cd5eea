"""The three vehicles, shared by the garage (MainMenu) and the level (GamePlay): the garage
shows the same names and figures the level drives with.

Each vehicle is better at something a player feels:
  Ridge Runner  light and firm, the tightest lock; the weakest pull
  Mud Hauler    heavy, soft long-travel springs and the most grip; pulls hard, not fast
  Summit King   the best pull for its weight and the highest top speed
Every one of them climbs every grade of the career (the autopilot drives each level with each).
"""

NAMES = ["Ridge Runner", "Mud Hauler", "Summit King"]
# The game's own model of each (src/art/vehicle_models.h): a light open jeep, a heavy
# truck-like off-roader, a mid-size pickup; each in a paint that stands out from the land.
MODELS = ["jeep", "truck", "pickup"]
COLORS = [(0.8, 0.2, 0.1, 1), (0.2, 0.5, 0.8, 1), (0.95, 0.68, 0.12, 1)]
# Where the four wheels sit on every vehicle, as the level's physics mounts them: x, z of the
# suspension tops, their height below the root, the radius; and the wheel's centre at rest.
WHEEL_SPOTS = [("WheelFL", -0.85, 1.35), ("WheelFR", 0.85, 1.35), ("WheelRL", -0.85, -1.35), ("WheelRR", 0.85, -1.35)]
WHEEL_MOUNT_Y, WHEEL_RADIUS, WHEEL_REST_Y = -0.15, 0.42, -0.28
WHEEL_SIZE = (2 * WHEEL_RADIUS, 0.35, 2 * WHEEL_RADIUS)
TYRE = (0.1, 0.1, 0.1, 1)
# The passenger seat of each model, where its rider sits.
SEATS = [(0.38, 0.56, 0.32), (0.42, 0.36, 0.05), (0.4, 0.32, 0.15)]

# torque N m at each wheel, top speed km/h, mass kg, grip (tyre friction slip), suspension
# stiffness and damping (per kg of the vehicle), travel m, steering lock degrees at walking pace
VEHICLES = [
    dict(torque=900.0, top_speed=45.0, mass=1200.0, grip=1.7, stiffness=34.0, damper=4.2, travel=0.18, steer=34.0),
    dict(torque=1400.0, top_speed=48.0, mass=1650.0, grip=2.1, stiffness=26.0, damper=4.0, travel=0.24, steer=30.0),
    dict(torque=1350.0, top_speed=58.0, mass=1450.0, grip=1.9, stiffness=30.0, damper=4.2, travel=0.20, steer=32.0),
]
# torque (N m), top speed (km/h), mass (kg)
SPECS = [(int(v["torque"]), int(v["top_speed"]), int(v["mass"])) for v in VEHICLES]


def figures(i):
    torque, speed, mass = SPECS[i]
    return f"{torque} N m, {speed} km/h, {mass} kg"
