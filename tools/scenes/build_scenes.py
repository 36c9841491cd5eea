#!/usr/bin/env python3
"""Rewrites the game's scene files under scenes/ from the authoring scripts in this folder.

    python3 tools/scenes/build_scenes.py [OUT_DIR]

The output is what the game reads; check it with `offroad --check --scenes scenes`.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import game_play  # noqa: E402
import main_menu  # noqa: E402
import over_view  # noqa: E402
import structure_01  # noqa: E402


def main():
    root = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "scenes")
    os.makedirs(out, exist_ok=True)
    for module in (main_menu, over_view, game_play, structure_01):
        print(module.build(out))


if __name__ == "__main__":
    main()
