"""The three vehicles, shared by the garage (MainMenu) and the level (GamePlay): the garage
shows the same names and figures the level drives with."""

NAMES = ["Ridge Runner", "Mud Hauler", "Summit King"]
COLORS = [(0.8, 0.2, 0.1, 1), (0.2, 0.5, 0.8, 1), (0.3, 0.6, 0.2, 1)]
# torque (N m), top speed (km/h), mass (kg)
SPECS = [(900, 45, 1200), (1100, 50, 1400), (1300, 55, 1500)]


def figures(i):
    torque, speed, mass = SPECS[i]
    return f"{torque} N m, {speed} km/h, {mass} kg"
