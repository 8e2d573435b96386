#!/usr/bin/python3
"""Finds a control of a running program through the accessibility bus (AT-SPI), as a screen
reader would, so that the window test clicks a control by its name rather than by a pixel.

  atspi_find.py app PID                   waits until the program PID is on the bus
  atspi_find.py centre PID ROLE NAME      prints the screen centre "X Y" of the control
  atspi_find.py names PID [ROLE]          lists the showing controls (for a failing test)

ROLE is an AT-SPI role name ("push button", "label", ...) or "any"; NAME is the accessible name,
matched whole. Only controls that are showing count. Exits 1 with a message when the control is
not there within --wait seconds, and 2 when the bus itself cannot be reached: every call over the
bus has a time limit, so nothing here hangs.
"""
import argparse
import sys
import time

try:
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, Gio, GLib
except (ImportError, ValueError) as error:
    print(f"atspi_find: the AT-SPI bindings are missing ({error}); scripts/install-deps installs them",
          file=sys.stderr)
    sys.exit(2)

# Lists, tables and trees hold rows and cells, never the controls looked for here; their
# content can be large and slow to walk over the bus.
CONTENT_ROLES = {"table", "tree table", "list", "tree", "list box", "combo box", "menu"}


def bus_problem():
    """Why the accessibility bus cannot be reached, or None. Asked first, with a time limit:
    the AT-SPI library aborts the process when it finds no bus."""
    try:
        bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                      GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 3000, None)
    except GLib.Error as error:
        return error.message
    return None


def program(pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except GLib.Error:
            continue
    return None


def showing(node):
    states = node.get_state_set()
    return states.contains(Atspi.StateType.SHOWING) and states.contains(Atspi.StateType.VISIBLE)


def walk(node, found, depth=0):
    if depth > 40:
        return
    try:
        count = node.get_child_count()
    except GLib.Error:
        return
    for i in range(count):
        try:
            child = node.get_child_at_index(i)
            if child is None or not showing(child):
                continue
            role = child.get_role_name()
            found.append((role, child.get_name() or "", child))
            if role not in CONTENT_ROLES:
                walk(child, found, depth + 1)
        except GLib.Error:
            continue


def controls(pid):
    app = program(pid)
    if app is None:
        return None
    found = []
    walk(app, found)
    return found


def centre(node):
    extents = node.get_extents(Atspi.CoordType.SCREEN)
    return extents.x + extents.width // 2, extents.y + extents.height // 2


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("command", choices=["app", "centre", "names"])
    parser.add_argument("pid", type=int)
    parser.add_argument("role", nargs="?", default="any")
    parser.add_argument("name", nargs="?")
    parser.add_argument("--wait", type=float, default=10.0)
    args = parser.parse_args()

    problem = bus_problem()
    if problem is not None:
        print(f"atspi_find: the accessibility bus (org.a11y.Bus on the D-Bus session) cannot be reached: {problem}",
              file=sys.stderr)
        return 2
    # Each call over the bus gives up after 3 s instead of the library's 25 s default.
    Atspi.set_timeout(3000, 10000)
    deadline = time.monotonic() + args.wait
    while True:
        try:
            found = controls(args.pid)
        except GLib.Error as error:
            print(f"atspi_find: the accessibility bus does not answer: {error.message}", file=sys.stderr)
            return 2
        if args.command == "app" and found is not None:
            return 0
        if args.command == "names" and found is not None:
            for role, name, _ in found:
                if args.role in ("any", role):
                    print(f"{role}: {name}")
            return 0
        if args.command == "centre" and found is not None:
            for role, name, node in found:
                if name == args.name and args.role in ("any", role):
                    x, y = centre(node)
                    print(x, y)
                    return 0
        if time.monotonic() >= deadline:
            break
        time.sleep(0.2)
    if found is None:
        print(f"atspi_find: program {args.pid} is not on the accessibility bus", file=sys.stderr)
    else:
        print(f"atspi_find: no showing {args.role} named '{args.name}' in program {args.pid}", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
