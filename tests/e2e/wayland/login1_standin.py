#!/usr/bin/python3
"""A stand-in for systemd-logind on a private system bus: the few calls and properties that
gnome-shell and mutter ask for before they run headless. One session, "kz", active, on seat0.
Prints "ready" once the name is owned."""
import os
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

BUS_NAME = "org.freedesktop.login1"
MANAGER = "org.freedesktop.login1.Manager"
SESSION = "org.freedesktop.login1.Session"
SEAT = "org.freedesktop.login1.Seat"
USER = "org.freedesktop.login1.User"
PROPS = "org.freedesktop.DBus.Properties"
SESSION_PATH = "/org/freedesktop/login1/session/kz"
SEAT_PATH = "/org/freedesktop/login1/seat/seat0"
USER_PATH = "/org/freedesktop/login1/user/_%d" % os.getuid()


class Properties(dbus.service.Object):
    interface = ""
    props = {}

    @dbus.service.method(PROPS, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self.props[name]

    @dbus.service.method(PROPS, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return self.props if interface in ("", self.interface) else {}

    @dbus.service.signal(PROPS, signature="sa{sv}as")
    def PropertiesChanged(self, interface, changed, invalidated):
        pass


class Session(Properties):
    interface = SESSION
    props = {
        "Id": "kz", "Active": True, "Class": "user", "Type": "wayland", "State": "active",
        "Seat": dbus.Struct(("seat0", dbus.ObjectPath(SEAT_PATH)), signature="so"),
        "User": dbus.Struct((dbus.UInt32(os.getuid()), dbus.ObjectPath(USER_PATH)), signature="uo"),
        "LockedHint": False, "Remote": False, "Name": "kazelo", "Desktop": "GNOME",
        "VTNr": dbus.UInt32(0), "Service": "kazelo-test", "IdleHint": False,
    }

    @dbus.service.method(SESSION, in_signature="b", out_signature="")
    def TakeControl(self, force):
        pass

    @dbus.service.method(SESSION, in_signature="", out_signature="")
    def ReleaseControl(self):
        pass

    @dbus.service.method(SESSION, in_signature="b", out_signature="")
    def SetLockedHint(self, locked):
        pass

    @dbus.service.method(SESSION, in_signature="b", out_signature="")
    def SetIdleHint(self, idle):
        pass

    @dbus.service.signal(SESSION, signature="")
    def Lock(self):
        pass

    @dbus.service.signal(SESSION, signature="")
    def Unlock(self):
        pass


class Seat(Properties):
    interface = SEAT
    props = {"Id": "seat0", "CanGraphical": True, "CanTTY": False,
             "ActiveSession": dbus.Struct(("kz", dbus.ObjectPath(SESSION_PATH)), signature="so")}


class User(Properties):
    interface = USER
    props = {"UID": dbus.UInt32(os.getuid()), "Name": "kazelo", "State": "active",
             "Display": dbus.Struct(("kz", dbus.ObjectPath(SESSION_PATH)), signature="so")}


class Manager(Properties):
    interface = MANAGER
    props = {"IdleHint": False, "PreparingForSleep": False, "PreparingForShutdown": False}

    @dbus.service.method(MANAGER, in_signature="s", out_signature="o")
    def GetSession(self, session_id):
        return dbus.ObjectPath(SESSION_PATH)

    @dbus.service.method(MANAGER, in_signature="u", out_signature="o")
    def GetSessionByPID(self, pid):
        return dbus.ObjectPath(SESSION_PATH)

    @dbus.service.method(MANAGER, in_signature="u", out_signature="o")
    def GetUser(self, uid):
        return dbus.ObjectPath(USER_PATH)

    @dbus.service.method(MANAGER, in_signature="s", out_signature="o")
    def GetSeat(self, seat_id):
        return dbus.ObjectPath(SEAT_PATH)

    @dbus.service.method(MANAGER, in_signature="ssss", out_signature="h")
    def Inhibit(self, what, who, why, mode):
        # The caller holds the inhibition while it keeps this end open.
        read_end, write_end = os.pipe()
        self.inhibitors.append(write_end)
        return dbus.types.UnixFd(read_end)

    @dbus.service.method(MANAGER, in_signature="", out_signature="s")
    def CanSuspend(self):
        return "no"

    @dbus.service.method(MANAGER, in_signature="", out_signature="s")
    def CanHibernate(self):
        return "no"

    @dbus.service.method(MANAGER, in_signature="", out_signature="s")
    def CanPowerOff(self):
        return "no"

    @dbus.service.method(MANAGER, in_signature="", out_signature="s")
    def CanReboot(self):
        return "no"

    @dbus.service.method(MANAGER, in_signature="", out_signature="a(susso)")
    def ListSessions(self):
        return [dbus.Struct(("kz", dbus.UInt32(os.getuid()), "kazelo", "seat0",
                             dbus.ObjectPath(SESSION_PATH)), signature="susso")]

    @dbus.service.signal(MANAGER, signature="b")
    def PrepareForSleep(self, start):
        pass

    @dbus.service.signal(MANAGER, signature="b")
    def PrepareForShutdown(self, start):
        pass

    inhibitors = []


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SystemBus()
    objects = [Manager(bus, "/org/freedesktop/login1"), Session(bus, SESSION_PATH),
               Session(bus, "/org/freedesktop/login1/session/auto"),
               Seat(bus, SEAT_PATH), User(bus, USER_PATH)]
    name = dbus.service.BusName(BUS_NAME, bus)
    print("ready", flush=True)
    GLib.MainLoop().run()
    del objects, name


if __name__ == "__main__":
    sys.exit(main())
