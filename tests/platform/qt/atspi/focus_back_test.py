#!/usr/bin/env python3
"""Where the keyboard goes once a dialog closes, as a screen reader hears it through AT-SPI: the program
is started, a dialog is opened from the menu by its keys and closed with Esc, and the object that has the
focus then is the window the dialog came from, named by its title (not an unnamed area, not nothing).

  focus_back_test.py PROGRAM   (under an X server and a session bus, with xdotool)"""
import os
import subprocess
import sys
import tempfile
import time

import pyatspi


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            continue
    return None


def focused(node, depth=0):
    """The object of the tree below node that has the focus, None for none."""
    try:
        if node.getState().contains(pyatspi.STATE_FOCUSED):
            return node
        if depth < 10:
            for child in node:
                if child is not None:
                    found = focused(child, depth + 1)
                    if found is not None:
                        return found
    except Exception:
        pass
    return None


def wait_for(what, deadline):
    while time.monotonic() < deadline:
        value = what()
        if value is not None:
            return value
        time.sleep(0.1)
    return None


def main():
    program = sys.argv[1]
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                       ASAN_OPTIONS="detect_leaks=0")
    faults = []
    with tempfile.TemporaryDirectory() as folder:
        process = subprocess.Popen([program], env=environment, cwd=folder)
        try:
            app = wait_for(lambda: (lambda a: a if a is not None and a.childCount > 0 else None)(application(process.pid)),
                           time.monotonic() + 30)
            if app is None:
                print("FAIL the program is not on the accessibility bus")
                return 1
            window = app[0]
            time.sleep(0.5)
            # "Hilfe" > "Über": the About dialog, closed with Esc.
            subprocess.run(["xdotool", "key", "alt+h"], check=True)
            time.sleep(0.5)
            subprocess.run(["xdotool", "key", "b"], check=True)
            dialog = wait_for(lambda: next((w for w in app if w is not None and w.getRole() == pyatspi.ROLE_DIALOG), None),
                              time.monotonic() + 10)
            if dialog is None:
                faults.append("the About dialog did not open")
            else:
                subprocess.run(["xdotool", "key", "Escape"], check=True)
                back = wait_for(lambda: (lambda f: f if f is not None and f.getRole() != pyatspi.ROLE_PUSH_BUTTON else None)(focused(app)),
                                time.monotonic() + 10)
                if back is None:
                    faults.append("after the About dialog nothing has the focus")
                elif not back.name:
                    faults.append(f"after the About dialog the focus is on an unnamed {back.getRoleName()}")
                elif back.name != window.name:
                    faults.append(f"after the About dialog the focus is on {back.getRoleName()} {back.name!r}, "
                                  f"not the window {window.name!r}")
                else:
                    print(f"after the About dialog: {back.getRoleName()} {back.name!r}")
        finally:
            process.kill()
            process.wait()
    for fault in faults:
        print("FAIL", fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
