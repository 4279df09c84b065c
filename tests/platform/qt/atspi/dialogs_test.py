#!/usr/bin/env python3
"""The twenty dialogs as a screen reader reads them, through AT-SPI itself: each dialog of the resource
script is shown on the screen, found on the accessibility bus by its process and walked. Every control
has a role and a name and is spoken with its group's context (the nearest group above it, else the
dialog); every group has a grouping role and its heading, a text inside it (or several, written one below
the other, joined by blanks), as its name; two controls of
one role and name differ in their context; nothing in a dialog has the role of a top-level window.

  dialogs_test.py PROGRAM RESOURCE_SCRIPT   (under an X server and a session bus)"""
import os
import re
import subprocess
import sys
import time

import pyatspi

GROUPING = {pyatspi.ROLE_PANEL, pyatspi.ROLE_GROUPING} if hasattr(pyatspi, "ROLE_GROUPING") else {pyatspi.ROLE_PANEL}
CONTROLS = {pyatspi.ROLE_PUSH_BUTTON: "push button", pyatspi.ROLE_CHECK_BOX: "check box",
            pyatspi.ROLE_RADIO_BUTTON: "radio button", pyatspi.ROLE_TEXT: "editable text",
            pyatspi.ROLE_ENTRY: "editable text", pyatspi.ROLE_LABEL: "label",
            pyatspi.ROLE_SEPARATOR: "separator"}
TOP_LEVEL = {pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW}


def dialog_names(script):
    with open(script, encoding="utf-8") as text:
        return re.findall(r"^(\w+) DIALOG\b", text.read(), re.MULTILINE)


def find_dialog(pid, deadline):
    """The dialog of the application with that process id, once it shows its controls."""
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            try:
                if app is None or app.get_process_id() != pid:
                    continue
                for window in app:
                    if window is not None and window.getRole() == pyatspi.ROLE_DIALOG and window.childCount > 0:
                        return window
            except Exception:
                continue
        time.sleep(0.1)
    return None


def walk(node, context, found):
    for child in node:
        if child is None:
            continue
        role = child.getRole()
        found.append((child, context))
        if role in GROUPING:
            walk(child, child.name, found)


def made_of(name, texts):
    """Whether name is one of texts, or several of them joined by blanks."""
    if name in texts:
        return True
    return any(text.rstrip() and name.startswith(text.rstrip() + " ") and
               made_of(name[len(text.rstrip()) + 1:], texts) for text in texts)


def check(name, dialog):
    faults = []
    found = []
    walk(dialog, dialog.name, found)
    groups = [(node, context) for node, context in found if node.getRole() in GROUPING]
    controls = [(node, context) for node, context in found if node.getRole() not in GROUPING]
    contexts = {dialog.name} | {node.name for node, _ in groups}
    for node, _ in groups:
        inside = []
        walk(node, node.name, inside)
        texts = {child.name for child, _ in inside
                 if child.getRole() in (pyatspi.ROLE_LABEL, pyatspi.ROLE_CHECK_BOX)}
        if not node.name or not made_of(node.name, texts):
            faults.append(f"group {node.name!r} is not named by a heading inside it")
    seen = {}
    for node, context in controls:
        role = node.getRole()
        what = f"{node.getRoleName()} {node.name!r}"
        if role in TOP_LEVEL:
            faults.append(f"{what} has the role of a top-level window")
        if role not in CONTROLS:
            faults.append(f"{what} has no control's role")
            continue
        if role != pyatspi.ROLE_SEPARATOR and not node.name:
            faults.append(f"{what} has no name")
        if context not in contexts or not context:
            faults.append(f"{what} has no group's context ({context!r})")
        if role in (pyatspi.ROLE_LABEL, pyatspi.ROLE_SEPARATOR):
            continue
        key = (CONTROLS[role], node.name)
        if key in seen and seen[key] == context:
            faults.append(f"two {CONTROLS[role]}s {node.name!r} in one context {context!r}")
        seen[key] = context
    print(f"{name}: {len(controls)} controls, {len(groups)} groups")
    return [f"{name}: {fault}" for fault in faults]


def main():
    program, script = sys.argv[1], sys.argv[2]
    names = dialog_names(script)
    faults = []
    if len(names) != 20:
        faults.append(f"{len(names)} dialogs in the script, not twenty")
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                       ASAN_OPTIONS="detect_leaks=0")
    for name in names:
        process = subprocess.Popen([program, name], env=environment)
        try:
            dialog = find_dialog(process.pid, time.monotonic() + 30)
            if dialog is None:
                faults.append(f"{name}: not found on the accessibility bus")
            else:
                faults += check(name, dialog)
        finally:
            process.kill()
            process.wait()
    for fault in faults:
        print("FAIL", fault)
    print(f"{len(names)} dialogs read, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
