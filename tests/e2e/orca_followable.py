# Runs Debian's Orca unchanged, except that its debug log (--debug-file) is written line by line
# instead of in blocks, so that a test can follow what Orca says while it runs.
import builtins
import runpy
import sys

ORCA = "/usr/bin/orca"
_log = sys.argv[sys.argv.index("--debug-file") + 1] if "--debug-file" in sys.argv else None
_open = builtins.open


def _open_log_by_lines(file, mode="r", buffering=-1, *args, **kwargs):
    if _log is not None and file == _log and "w" in mode and buffering == -1:
        buffering = 1
    return _open(file, mode, buffering, *args, **kwargs)


builtins.open = _open_log_by_lines
sys.argv[0] = ORCA
runpy.run_path(ORCA, run_name="__main__")
