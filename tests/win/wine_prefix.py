"""Boots one Wine prefix for a whole test run (the setup of the ctest fixture
the Wine tests require), or removes it again (its cleanup). Each session then
starts from a copy of it, which takes a fraction of a second instead of a boot.

    wine_prefix.py boot|remove TEMPLATE
"""

import shutil
import sys

import wine_session


def main():
    action, template = sys.argv[1:3]
    if action == "remove":
        shutil.rmtree(template, ignore_errors=True)
        shutil.rmtree(template + ".partial", ignore_errors=True)
        return 0
    if not wine_session.have_wine():
        print("no wine64 or Xvfb here")
        return wine_session.SKIP
    with wine_session.WineSession() as wine:
        wine.save_prefix(template)
    return 0


if __name__ == "__main__":
    sys.exit(main())
