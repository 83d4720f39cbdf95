#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The bigtext developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Listens on the AT-SPI bus of the session (DBUS_SESSION_BUS_ADDRESS) for objects of one process
that gain the focus, as a screen reader does to announce them, and prints each one's role and
name as a JSON line. Prints "ready" once it listens; ends after the given seconds.

    atspi_focus.py PID SECONDS"""

import json
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402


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
    print("ready", flush=True)
    GLib.timeout_add(int(seconds * 1000), Atspi.event_quit)
    Atspi.event_main()
    return 0


if __name__ == "__main__":
    sys.exit(main())
