#!/usr/bin/python3
"""The test pointer on GNOME Shell: a pointer and a keyboard of org.gnome.Mutter.RemoteDesktop
(which mutter grants to any client of the session bus, without a dialog), and the windows as
the tests' own shell extension (gnome-test/, org.kazelo.Test) lists them: Kazelo's bridge
serves only Kazelo. The same line protocol as kazelo_wl_pointer, one command a
line on stdin, "ok" after each:
  move X Y | click X Y | windows | activate PID | chord CODE... | key CODE 0|1 | quit
"windows" prints "window PID ACTIVE X Y W H TITLE" per window. Prints "ready" first."""
import sys
import time

import dbus

BUS = dbus.SessionBus()
BTN_LEFT = 0x110


def remote_desktop():
    rd = BUS.get_object("org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop")
    path = dbus.Interface(rd, "org.gnome.Mutter.RemoteDesktop").CreateSession()
    session = dbus.Interface(BUS.get_object("org.gnome.Mutter.RemoteDesktop", path),
                             "org.gnome.Mutter.RemoteDesktop.Session")
    session.Start()
    return session


def hooks():
    return dbus.Interface(BUS.get_object("org.kazelo.Test", "/org/kazelo/Test"),
                          "org.kazelo.Test1")


def windows():
    for wid, pid, focused, x, y, w, h, title in hooks().Windows():
        print("window", int(pid), int(bool(focused)), int(x), int(y), int(w), int(h), title)


def main():
    session = remote_desktop()

    # Absolute motion needs a screen cast stream; relative motion does not. The pointer moves
    # by the distance left until the shell reports it at the point.
    def move(x, y):
        for _ in range(20):
            at = hooks().Pointer()
            if (int(at[0]), int(at[1])) == (x, y):
                return
            session.NotifyPointerMotionRelative(float(x - at[0]), float(y - at[1]))
            time.sleep(0.01)
        print("error move: the pointer stays at", *hooks().Pointer(), file=sys.stderr, flush=True)

    # The pointer moves and clicks with the overview gone: shown, it covers every window (GNOME
    # Shell opens it at the start), and a click would pick a window's preview in it.
    # A command that could not be done answers "failed" instead of "ok".
    class Failed(Exception):
        pass

    def leave_overview():
        for _ in range(100):
            if not hooks().LeaveOverview():
                return
            time.sleep(0.05)
        raise Failed("the overview stays shown")

    print("ready", flush=True)
    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        command, args = words[0], words[1:]
        try:
            if command == "move":
                leave_overview()
                move(*map(int, args))
            elif command == "click":
                leave_overview()
                move(*map(int, args))
                time.sleep(0.03)
                session.NotifyPointerButton(BTN_LEFT, True)
                time.sleep(0.03)
                session.NotifyPointerButton(BTN_LEFT, False)
            elif command == "windows":
                windows()
            elif command == "activate":
                hooks().ActivatePid(dbus.UInt32(int(args[0])))
            elif command == "chord":
                codes = [int(c) for c in args]
                for code in codes:
                    session.NotifyKeyboardKeycode(dbus.UInt32(code), True)
                for code in reversed(codes):
                    session.NotifyKeyboardKeycode(dbus.UInt32(code), False)
            elif command == "key":
                session.NotifyKeyboardKeycode(dbus.UInt32(int(args[0])), args[1] == "1")
            elif command == "quit":
                break
        except dbus.DBusException as error:
            print("error", command, error.get_dbus_message(), file=sys.stderr, flush=True)
        except Failed as error:
            print("error", command, error, file=sys.stderr, flush=True)
            print("failed", flush=True)
            continue
        print("ok", flush=True)
    session.Stop()


if __name__ == "__main__":
    main()
