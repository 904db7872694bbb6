#!/usr/bin/env python3
"""Holds every #include and every CMake link line against the layer table.

Dependencies run one way: engine <- persistence <- audio, ads <- board <-
gameui <- home <- content <- app. platform implements interfaces declared
above it, so it may include them but nothing that assembles the game; SDL is
used by platform/sdl alone. Prints each offending file:line and exits 1.
"""
import os
import re
import subprocess
import sys

GAME = ["engine", "persistence", "audio", "ads", "board", "gameui", "home", "content", "app"]

# What each layer may use, besides itself. "sdl" stands for the SDL headers and libraries.
ALLOWED = {
    "engine": set(),
    "persistence": {"engine"},
    "audio": {"engine", "persistence"},
    "ads": {"engine", "persistence"},
    "board": {"engine", "persistence", "audio", "ads"},
    "gameui": {"engine", "persistence", "audio", "ads", "board"},
    # The home screen's leaderboards are what the game screen reports best scores to.
    "home": {"engine", "persistence", "audio", "ads", "board", "gameui"},
    "content": {"engine", "persistence", "audio", "ads", "board", "gameui", "home"},
    "app": {"engine", "persistence", "audio", "ads", "board", "gameui", "home", "content", "platform",
            "platform/sdl"},
    "platform": {"engine", "persistence", "audio", "ads", "board", "gameui", "home"},
    "platform/sdl": {"engine", "persistence", "audio", "ads", "board", "gameui", "home", "platform", "sdl"},
    # The server shares only the cipher and the configuration records with the game.
    "server": {"ads"},
    "tools": set(GAME) | {"platform", "platform/sdl", "sdl"},
    "tests": set(GAME) | {"platform", "platform/sdl", "sdl", "server", "tools", "tests"},
    "bench": set(GAME) | {"platform", "platform/sdl", "sdl", "server", "tests"},
    "fuzz": set(GAME) | {"platform", "server"},
}

# Files allowed one thing their layer is not, and why.
EXCEPTIONS = {
    # The "already running" box is shown before a backend, and so a window, exists.
    ("app/main.cpp", "sdl"),
}

# CMake targets and the layer they belong to; targets not listed (outside
# libraries, executables, test frameworks) are not held against the table.
TARGETS = {
    "wp_engine": "engine",
    "wp_persistence": "persistence",
    "wp_audio": "audio",
    "wp_configcodec": "ads",
    "wp_ads": "ads",
    "wp_board": "board",
    "wp_gameui": "gameui",
    "wp_home": "home",
    "wp_content": "content",
    "wp_app": "app",
    "wp_platform": "platform",
    "wp_sdl": "platform/sdl",
    "wp_server": "server",
    "wp_testsupport": "tests",
    "PkgConfig::SDL2": "sdl",
}

SOURCE = re.compile(r"\.(h|hpp|cpp|cc)$")
QUOTED = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SDL_HEADER = re.compile(r"^\s*#\s*include\s+<(SDL2/|SDL[_.])")
LINK = re.compile(r"target_link_libraries\s*\(")


def layer_of(path):
    parts = path.split("/")
    if parts[0] == "platform" and len(parts) > 2 and parts[1] == "sdl":
        return "platform/sdl"
    return parts[0] if parts[0] in ALLOWED else None


def tracked_files(root):
    try:
        out = subprocess.run(["git", "ls-files", "--cached", "--others", "--exclude-standard"], cwd=root,
                             capture_output=True, text=True, check=True).stdout
        return [f for f in out.splitlines() if os.path.exists(os.path.join(root, f))]
    except (OSError, subprocess.CalledProcessError):
        found = []
        for base, dirs, files in os.walk(root):
            dirs[:] = [d for d in dirs if not d.startswith(".") and d != "build"]
            found += [os.path.relpath(os.path.join(base, f), root) for f in files]
        return found


def allowed(path, own, used):
    return used == own or used in ALLOWED[own] or (path, used) in EXCEPTIONS


def check_includes(root, path, own, faults):
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = QUOTED.match(line)
            used = layer_of(m.group(1)) if m else ("sdl" if SDL_HEADER.match(line) else None)
            if used and not allowed(path, own, used):
                faults.append(f"{path}:{number}: {own} may not use {used}: {line.strip()}")


def link_lines(text):
    """Yields (line number, first word, words) of each target_link_libraries call."""
    for m in LINK.finditer(text):
        end = text.find(")", m.end())
        body = text[m.end():end if end >= 0 else len(text)]
        words = re.sub(r"#[^\n]*", "", body).split()
        if words:
            yield text.count("\n", 0, m.start()) + 1, words[0], words[1:]


def check_links(root, path, faults):
    folder_layer = layer_of(path)
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        text = f.read()
    for number, target, words in link_lines(text):
        own = TARGETS.get(target, folder_layer)
        if own is None:
            continue
        for word in words:
            used = TARGETS.get(word)
            if used and not allowed(path, own, used):
                faults.append(f"{path}:{number}: {own} may not link {word} ({used}): "
                              f"target_link_libraries({target} ... {word} ...)")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    faults = []
    for path in sorted(tracked_files(root)):
        own = layer_of(path)
        if own is None:
            continue
        if SOURCE.search(path):
            check_includes(root, path, own, faults)
        elif path.endswith("CMakeLists.txt") or path.endswith(".cmake"):
            check_links(root, path, faults)
    for fault in faults:
        print(fault)
    if faults:
        print(f"layer check failed: {len(faults)} line(s) against the table in scripts/check-layers.py")
        return 1
    print("layer check: every include and link line follows the table")
    return 0


if __name__ == "__main__":
    sys.exit(main())
