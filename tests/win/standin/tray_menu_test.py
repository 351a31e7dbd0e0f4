"""A tray icon's menu on the Win32 backend under Wine with the stand-in
runtime, with the stand-in in the notification area's place: it sends the
icon's window the messages a click or a key on the icon makes (in the layout
the icon's version asks for) and sees the program's calls to the notification
area and to DestroyMenu. Environment: VORLE_EXE, STANDIN_DLL."""

import json
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import standin_session as s  # noqa: E402

# Half-transparent red: premultiplied, a menu's bitmap holds half the red.
HALF_RED = [255, 0, 0, 128] * 4
VK_RETURN, VK_ESCAPE, VK_DOWN, VK_V = 0x0D, 0x1B, 0x28, 0x56
# The notification area knows the icons by numbers of their own, from 1.
ICON = 1


def tray_message(event, icon=ICON):
    return {"step": "tray_message", "id": icon, "event": event, "x": 40, "y": 30}


def menu_keys(*keys):
    return [{"step": "menu_key", "key": key} for key in keys]


PUMP = {"step": "pump", "turns": 5}
LOOK = {"step": "popup_menu"}

# Resource ids count from 1 in the order of the calls that make them.
SETUP = [
    s.call(1, "plugin:image|new", {"rgba": HALF_RED, "width": 2, "height": 2}),
    s.call(2, "plugin:menu|new", {"kind": "icon", "id": "first", "text": "First", "icon": 1}),
    s.call(3, "plugin:menu|new", {"kind": "text", "id": "second", "text": "Second"}),
    s.call(4, "plugin:menu|new", {"kind": "menu", "items": [2, 3]}),
    s.call(5, "plugin:tray|new", {"id": "status", "icon": 1, "menu": 4}),
    s.call(6, "plugin:event|listen", {"event": "frelt://menu", "handler": 9}),
    s.call(7, "plugin:event|listen", {"event": "frelt://tray", "handler": 10}),
    # A window menu with the predefined Paste and its Ctrl+V.
    s.call(8, "plugin:menu|new", {"kind": "predefined", "item": "paste"}),
    s.call(9, "plugin:menu|new", {"kind": "submenu", "text": "Edit", "items": [6]}),
    s.call(10, "plugin:menu|new", {"kind": "menu", "items": [7]}),
    s.call(11, "plugin:menu|set_as_window_menu", {"rid": 8}),
    {"step": "tray_registered", "class": "frelt-menus", "key": ICON, "turns": 100},
]

# The icon's menu opened from the keyboard and closed with Escape. Opened by
# a right click, and while it is open the page puts an item before the first
# (the icon is given its menu anew): the first item is chosen with the keys.
# Opened again, and while it is open the page gives the icon another menu,
# then closes the icon: the item under the keys is chosen.
SCENARIO = [
    *SETUP,
    # The web view pastes with its own key.
    {"step": "key", "key": VK_V, "modifiers": ["ctrl"]},
    {"step": "read_menu"},
    tray_message("keyselect"),
    LOOK,
    *menu_keys(VK_ESCAPE),
    PUMP,
    LOOK,
    tray_message("rbuttonup"),
    tray_message("contextmenu"),
    LOOK,
    s.call(12, "plugin:menu|new", {"kind": "text", "id": "replaced", "text": "Replaced"}),
    s.call(13, "plugin:menu|prepend", {"rid": 4, "items": [9]}),
    PUMP,
    LOOK,
    *menu_keys(VK_DOWN, VK_RETURN),
    PUMP,
    tray_message("contextmenu"),
    LOOK,
    s.call(14, "plugin:menu|new", {"kind": "menu"}),
    s.call(15, "plugin:tray|set_menu", {"rid": 5, "menu": 10}),
    PUMP,
    s.call(16, "plugin:resources|close", {"rid": 5}),
    PUMP,
    LOOK,
    *menu_keys(VK_DOWN, VK_RETURN),
    PUMP,
    {"step": "close"},
]

# A shell that refuses version 4 sends the clicks in the older layout.
LEGACY = [
    *SETUP,
    tray_message("rbuttonup"),
    LOOK,
    *menu_keys(VK_DOWN, VK_DOWN, VK_RETURN),
    PUMP,
    {"step": "close"},
]


def make_and_close_items(count, first_call, first_rid):
    """`count` menu items, each closed again: the core's keys go on counting."""
    steps = []
    for n in range(count):
        steps.append(s.call(first_call + 2 * n, "plugin:menu|new", {"kind": "text"}))
        steps.append(s.call(first_call + 2 * n + 1, "plugin:resources|close",
                            {"rid": first_rid + n}))
    return steps


# An icon, then more items than 16 bits can number, then a second icon whose
# key shares its low 16 bits with the first icon's.
MANY = 65536
MANY_ITEMS = [
    s.call(1, "plugin:image|new", {"rgba": HALF_RED, "width": 2, "height": 2}),
    s.call(2, "plugin:tray|new", {"id": "early", "icon": 1}),
    s.call(3, "plugin:event|listen", {"event": "frelt://tray", "handler": 10}),
    *make_and_close_items(MANY - 1, 10, 3),
    s.call(4, "plugin:tray|new", {"id": "late", "icon": 1}),
    {"step": "tray_registered", "class": "frelt-menus", "key": ICON + 1, "turns": 100},
    tray_message("lbuttonup", ICON + 1),
    PUMP,
    {"step": "close"},
]


def delivered(record, event):
    """The payloads of the events of that name the page was handed, in order."""
    found = []
    for line in record.calls("ICoreWebView2.ExecuteScript"):
        if event not in line["script"]:
            continue
        start = line["script"].index('\\"payload\\":') + len('\\"payload\\":')
        text = line["script"][start:].replace('\\"', '"')
        found.append(json.JSONDecoder().raw_decode(text)[0])
    return found


class TrayMenuTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with s.WineSession() as wine:
            cls.record = s.run(wine, SCENARIO)
            wine.env["STANDIN_TRAY"] = "legacy"
            cls.legacy = s.run(wine, LEGACY)
            wine.env["STANDIN_TRAY"] = ""
            cls.many = s.run(wine, MANY_ITEMS, timeout=300)

    def test_menu_kept_while_the_page_rebuilds_and_closes_the_icon(self):
        self.assertEqual(self.record.status, 0, self.record.err)
        looks = [e["open"] for e in self.record.events("popup-menu")]
        # Open from Enter, closed by Escape, open from the right click through
        # the page's new menu, open again through the icon's end.
        self.assertEqual(looks, [True, False, True, True, True, True])
        kept = [[item["text"] for item in e["items"]]
                for e in self.record.events("popup-menu") if e["open"]]
        self.assertEqual(kept, [["First", "Second"]] * 3 + [["Replaced", "First", "Second"]] * 2)
        answers = self.record.answers()
        for call_id in (12, 13, 14, 15, 16):
            self.assertEqual(answers[str(call_id)][0][0], "reply", answers[str(call_id)])
        # The item chosen is the one under the keys, from the menu that was
        # open; none once the icon that showed it is gone.
        self.assertEqual(delivered(self.record, "frelt://menu"), [{"id": "first"}])
        clicks = delivered(self.record, "frelt://tray")
        self.assertEqual([(e["id"], e["kind"], e["button"]) for e in clicks],
                         [("status", "click", "right")])
        deleted = [c["id"] for c in self.record.calls("Shell_NotifyIconW")
                   if c["message"] == "delete"]
        self.assertEqual(deleted, [ICON])

    def test_each_menu_destroyed_once(self):
        destroyed = self.record.calls("DestroyMenu")
        self.assertTrue(destroyed)
        # The window took its bar with it when it closed: nothing destroys it again.
        self.assertEqual([c for c in destroyed if not c["was_menu"]], [])
        self.assertEqual(self.record.events("unloaded")[-1]["shell_windows"], 0)

    def test_icon_items_show_their_picture(self):
        first, second = next(e for e in self.record.events("popup-menu") if e["open"])["items"]
        self.assertEqual(first["bitmap"], {"dib": True, "width": 2, "height": 2, "bits": 32,
                                           "first": [0, 0, 128, 128]})
        self.assertNotIn("bitmap", second)

    def test_edit_keys_left_to_the_web_view(self):
        (menu,) = self.record.events("window-menu")
        self.assertEqual([item["text"] for item in menu["items"][0]["items"]],
                         ["Paste\tCtrl+V"])
        (pressed,) = self.record.events("accelerator-key")
        self.assertFalse(pressed["handled"])

    def test_a_shell_without_version_4(self):
        self.assertEqual(self.legacy.status, 0, self.legacy.err)
        versions = [c["result"] for c in self.legacy.calls("Shell_NotifyIconW")
                    if c["message"] == "setversion"]
        self.assertEqual(versions, [False])
        (message,) = self.legacy.events("tray-message")
        self.assertFalse(message["version_4"])
        self.assertEqual([e["open"] for e in self.legacy.events("popup-menu")], [True])
        self.assertEqual(delivered(self.legacy, "frelt://menu"), [{"id": "second"}])

    def test_icons_after_more_keys_than_16_bits(self):
        self.assertEqual(self.many.status, 0, self.many.err)
        clicks = delivered(self.many, "frelt://tray")
        self.assertEqual([(e["id"], e["kind"]) for e in clicks], [("late", "click")])
        added = [c["id"] for c in self.many.calls("Shell_NotifyIconW")
                 if c["message"] == "add"]
        self.assertEqual(added, [ICON, ICON + 1])


if __name__ == "__main__":
    unittest.main()
