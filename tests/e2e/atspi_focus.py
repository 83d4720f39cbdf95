#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The bigtext developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Listens on the AT-SPI bus of the session (DBUS_SESSION_BUS_ADDRESS) for objects of one process
that gain the focus, as a screen reader does to announce them, and prints each one's role and
name as a JSON line. Prints "ready" once it listens and the program knows it does; ends after the
given seconds.

    atspi_focus.py PID SECONDS"""

import json
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402


def answered_by(pid):
    """Asks the application of the process for its role over the bus, past any cached answer."""
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        try:
            if app is None or app.get_process_id() != pid:
                continue
            app.clear_cache()
            app.get_role()
            return True
        except GLib.Error:
            pass
    return False


def main():
    pid = int(sys.argv[1])
    seconds = float(sys.argv[2])

    def on_event(event):
        if event.detail1 != 1:
            return
        source = event.source
        try:
            if source.get_process_id() != pid:
                return
            print(json.dumps({"role": source.get_role_name(), "name": source.get_name()}, ensure_ascii=False),
                  flush=True)
        except GLib.Error:
            pass

    listener = Atspi.EventListener.new(on_event)
    listener.register("object:state-changed:focused")
    # The registry tells the program of the new listener before it answers the registration, and
    # the bus hands the program its messages in order: once the program has answered a call made
    # after it, it has heard of the listener and sends the events it wants.
    if not answered_by(pid):
        print("no accessible application of process %d" % pid, flush=True)
        return 1
    print("ready", flush=True)
    GLib.timeout_add(int(seconds * 1000), Atspi.event_quit)
    Atspi.event_main()
    return 0


if __name__ == "__main__":
    sys.exit(main())
