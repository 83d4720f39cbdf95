# SPDX-FileCopyrightText: 2026 The bigtext developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs Debian's Orca unchanged, except for two things a test needs:
# - its debug log (--debug-file) is written line by line instead of in blocks, so that a test can
#   follow what Orca says while it runs;
# - its check for another Orca counts only the Orcas of this desktop session (the same D-Bus
#   session bus). Orca refuses to start beside any other Orca of the same user on the machine,
#   and the test's Orca must not depend on what else runs there.
import builtins
import io
import os
import runpy
import subprocess
import sys

ORCA = "/usr/bin/orca"
_log = sys.argv[sys.argv.index("--debug-file") + 1] if "--debug-file" in sys.argv else None
_open = builtins.open
_Popen = subprocess.Popen
_bus = os.environ.get("DBUS_SESSION_BUS_ADDRESS", "")


def _open_log_by_lines(file, mode="r", buffering=-1, *args, **kwargs):
    if _log is not None and file == _log and "w" in mode and buffering == -1:
        buffering = 1
    return _open(file, mode, buffering, *args, **kwargs)


def _in_this_session(pid):
    try:
        with _open("/proc/%d/environ" % pid, "rb") as f:
            entries = f.read().split(b"\0")
    except OSError:
        return False
    return ("DBUS_SESSION_BUS_ADDRESS=" + _bus).encode() in entries


class _SessionOrcas:
    """What Orca reads of its `pgrep -x orca`: only the pids in this session."""

    def __init__(self, command, **kwargs):
        found = _Popen(command, **kwargs).stdout
        pids = [int(p) for p in found.read().split()]
        found.close()
        kept = " ".join(str(p) for p in pids if _in_this_session(p))
        self.stdout = io.BytesIO(kept.encode())


def _popen(command, *args, **kwargs):
    if isinstance(command, str) and command.startswith("pgrep ") and command.endswith("-x orca"):
        return _SessionOrcas(command, *args, **kwargs)
    return _Popen(command, *args, **kwargs)


builtins.open = _open_log_by_lines
subprocess.Popen = _popen
sys.argv[0] = ORCA
runpy.run_path(ORCA, run_name="__main__")
