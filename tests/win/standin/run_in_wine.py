"""Runs one test program of the Windows build in a fresh Wine prefix and
passes its status on."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
from wine_session import SKIP, WineSession, have_wine  # noqa: E402

if __name__ == "__main__":
    if not have_wine():
        sys.exit(SKIP)
    with WineSession() as wine:
        status, out, err = wine.wine(sys.argv[1], *sys.argv[2:], timeout=300)
    sys.stdout.write(out)
    sys.stderr.write(err)
    sys.exit(status)
