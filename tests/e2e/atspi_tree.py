#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The bigtext developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Prints the accessible objects of one process, as a screen reader reads them over the AT-SPI
bus of the session (DBUS_SESSION_BUS_ADDRESS), one JSON object per line:
role, name, states, and the names of the objects it is labelled by.

    atspi_tree.py PID
Exits with 2 while no application of that process is on the bus."""

import json
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def walk(obj, depth=0):
    if obj is None or depth > 30:
        return
    try:
        states = obj.get_state_set().get_states()
        labels = []
        for rel in obj.get_relation_set() or []:
            if rel.get_relation_type() == Atspi.RelationType.LABELLED_BY:
                labels += [rel.get_target(i).get_name() for i in range(rel.get_n_targets())]
        text = None
        iface = obj.get_text_iface()
        if iface is not None:
            text = Atspi.Text.get_text(iface, 0, Atspi.Text.get_character_count(iface))
        print(json.dumps({
            "role": obj.get_role_name(),
            "name": obj.get_name(),
            "text": text,
            "states": sorted(s.value_nick for s in states),
            "labelledBy": labels,
        }, ensure_ascii=False), flush=True)
        for i in range(obj.get_child_count()):
            walk(obj.get_child_at_index(i), depth + 1)
    except gi.repository.GLib.Error as error:
        print(json.dumps({"error": str(error)}), flush=True)


def main():
    pid = int(sys.argv[1])
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_process_id() == pid:
            walk(app)
            return 0
    return 2


if __name__ == "__main__":
    sys.exit(main())
