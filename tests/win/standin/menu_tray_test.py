"""Menus and a tray icon that a page asks for, on the Win32 backend under
Wine with the stand-in runtime: the window's menu read back from the window,
items chosen the way a click on them reaches the window, the events posted to
the page, and the tray icon taken by the notification area.
Environment: VORLE_EXE, STANDIN_DLL."""

import json
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import standin_session as s  # noqa: E402

RED = [255, 0, 0, 255] * 4

VK_K, VK_F6 = 0x4B, 0x75
# Each key the web view offers, and whether it chooses a menu item.
KEYS_HANDLED = [
    ({"key": VK_K, "modifiers": ["ctrl", "shift"]}, True),
    ({"key": VK_K, "modifiers": ["ctrl"]}, False),
    ({"key": VK_K, "modifiers": ["ctrl", "shift"], "kind": 1}, False),  # its key-up
    ({"key": VK_F6, "modifiers": []}, False),
]
KEYS = [key for key, _ in KEYS_HANDLED]
PING_KEY = KEYS_HANDLED[0][0]
# Alt and a letter as the web view with the focus offers them (a system key):
# the window's menu opens for the one a title marks.
SYSTEM_KEY_DOWN = 2
ALT_T = {"key": ord("T"), "modifiers": ["alt"], "kind": SYSTEM_KEY_DOWN}
ALT_Q = {"key": ord("Q"), "modifiers": ["alt"], "kind": SYSTEM_KEY_DOWN}

# Resource ids count from 1 in the order of the calls that make them.
SCENARIO = [
    s.call(1, "plugin:menu|new", {"kind": "text", "id": "ping", "text": "Ping & Pong",
                                  "accelerator": "Ctrl+Shift+K"}),
    s.call(2, "plugin:menu|new", {"kind": "check", "id": "grid", "text": "Grid"}),
    s.call(3, "plugin:menu|new", {"kind": "text", "id": "off", "text": "Off",
                                  "enabled": False}),
    s.call(4, "plugin:menu|new", {"kind": "submenu", "text": "&Tools", "items": [1, 2, 3]}),
    s.call(5, "plugin:menu|new", {"kind": "menu", "items": [4]}),
    s.call(6, "plugin:menu|set_as_window_menu", {"rid": 5}),
    s.call(7, "plugin:event|listen", {"event": "frelt://menu", "handler": 9}),
    {"step": "pump", "turns": 3},
    {"step": "read_menu"},
    # Alt+T opens the menu whose mnemonic is T; Alt+Q none.
    {"step": "mnemonic", "letter": "t"},
    {"step": "await_popup_menu", "turns": 50},
    {"step": "pump", "turns": 3},
    {"step": "mnemonic", "letter": "q"},
    {"step": "await_popup_menu", "turns": 10},
    {"step": "pump", "turns": 3},
    {"step": "key", **ALT_T},
    {"step": "await_popup_menu", "turns": 50},
    {"step": "pump", "turns": 3},
    {"step": "key", **ALT_Q},
    {"step": "await_popup_menu", "turns": 10},
    {"step": "pump", "turns": 3},
    {"step": "choose_menu", "text": "Ping && Pong"},
    {"step": "pump", "turns": 3},
    {"step": "choose_menu", "text": "Grid"},
    {"step": "pump", "turns": 3},
    {"step": "read_menu"},
    # Keys the web view keeps while it has focus: only Ping's own key-down is
    # the window's.
    *({"step": "key", **key} for key in KEYS),
    {"step": "pump", "turns": 3},
    # Items changed in place: a disabled item's key is the page's, until it is
    # enabled again; a new text with its mnemonic.
    s.call(12, "plugin:menu|set_enabled", {"rid": 1, "enabled": False}),
    {"step": "pump", "turns": 3},
    {"step": "key", **PING_KEY},
    s.call(13, "plugin:menu|set_enabled", {"rid": 1, "enabled": True}),
    {"step": "pump", "turns": 3},
    {"step": "key", **PING_KEY},
    s.call(14, "plugin:menu|set_text", {"rid": 1, "text": "Ping &again & my_file"}),
    {"step": "pump", "turns": 3},
    {"step": "read_menu"},
    s.call(8, "plugin:image|new", {"rgba": RED, "width": 2, "height": 2}),
    s.call(9, "plugin:tray|new", {"id": "status", "tooltip": "All well", "icon": 6, "menu": 5}),
    {"step": "pump", "turns": 3},
    {"step": "find_window", "class": "frelt-menus"},
    # The notification area knows the icons by numbers of their own, from 1.
    {"step": "tray_registered", "class": "frelt-menus", "key": 1, "turns": 100},
    s.call(11, "plugin:resources|close", {"rid": 7}),
    {"step": "pump", "turns": 3},
    {"step": "tray_registered", "class": "frelt-menus", "key": 1},
    s.call(10, "plugin:menu|set_as_help_menu_for_nsapp", {"rid": 5}),
    {"step": "pump", "turns": 3},
    {"step": "close"},
]


class MenuTrayTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with s.WineSession() as wine:
            cls.record = s.run(wine, SCENARIO)
        cls.answers = cls.record.answers()

    def answer(self, call_id):
        answers = self.answers.get(str(call_id), [])
        self.assertEqual(len(answers), 1, f"call {call_id}: {answers}")
        return answers[0]

    def test_every_call_answered(self):
        self.assertEqual(self.record.status, 0, self.record.err)
        for call_id in range(1, 6):
            kind, payload = self.answer(call_id)
            self.assertEqual(kind, "reply", payload)
            self.assertEqual(json.loads(payload)["rid"], call_id)
        self.assertEqual(self.answer(6), ("reply", "null"))
        kind, payload = self.answer(10)
        self.assertEqual(kind, "error")
        self.assertIn("has no meaning on this platform", payload)

    def test_the_window_menu_as_the_window_holds_it(self):
        menus = self.record.events("window-menu")
        self.assertEqual(len(menus), 3)
        first, after, renamed = (menu["items"] for menu in menus)
        # The page's mnemonic is Windows' own "&".
        self.assertEqual([item["text"] for item in first], ["&Tools"])
        tools = first[0]["items"]
        # The page's "&" is shown, not taken as a mnemonic; the key is shown after a tab.
        self.assertEqual([item["text"] for item in tools],
                         ["Ping && Pong\tCtrl+Shift+K", "Grid", "Off"])
        self.assertEqual([item["checked"] for item in tools], [False, False, False])
        self.assertEqual([item["grayed"] for item in tools], [False, False, True])
        # Choosing the check item toggled it, and the window shows it so.
        self.assertEqual([item["checked"] for item in after[0]["items"]], [False, True, False])
        # A text changed in place, its literal "&" doubled, the key still shown.
        self.assertEqual([item["text"] for item in renamed[0]["items"]],
                         ["Ping &again && my_file\tCtrl+Shift+K", "Grid", "Off"])
        self.assertEqual([item["grayed"] for item in renamed[0]["items"]], [False, False, True])

    def test_alt_and_a_mnemonic_open_its_menu(self):
        opened = self.record.events("awaited-popup-menu")
        # Heard by the window, then handed over by the web view.
        self.assertEqual([event["shown"] for event in opened], [True, False, True, False])
        for shown in (opened[0], opened[2]):
            self.assertEqual([item["text"] for item in shown["items"]],
                             ["Ping && Pong\tCtrl+Shift+K", "Grid", "Off"])
        pressed = [e for e in self.record.events("accelerator-key") if e["modifiers"] == ["alt"]]
        self.assertEqual([(e["key"], e["handled"]) for e in pressed],
                         [(ord("T"), True), (ord("Q"), False)])

    def test_chosen_items_reach_the_page(self):
        chosen = self.record.events("menu-chosen")
        self.assertEqual([event["found"] for event in chosen], [True, True])
        delivered = [line["script"] for line in self.record.calls("ICoreWebView2.ExecuteScript")
                     if "frelt://menu" in line["script"]]
        # Two clicks, then the accelerator the web view handed over, once more
        # after the item was enabled again.
        self.assertEqual(len(delivered), 4, delivered)
        self.assertIn('\\"payload\\":{\\"id\\":\\"ping\\"}', delivered[0])
        self.assertIn('\\"payload\\":{\\"id\\":\\"grid\\",\\"checked\\":true}', delivered[1])
        self.assertIn('\\"payload\\":{\\"id\\":\\"ping\\"}', delivered[2])
        self.assertIn('\\"payload\\":{\\"id\\":\\"ping\\"}', delivered[3])

    def test_web_view_keys_meet_the_window_accelerators(self):
        pressed = [e for e in self.record.events("accelerator-key") if e["modifiers"] != ["alt"]]
        self.assertEqual([(e["key"], e["modifiers"]) for e in pressed],
                         [(key["key"], key["modifiers"]) for key in KEYS + [PING_KEY, PING_KEY]])
        # A key that chooses an item is kept from the page; the rest go on to
        # it, as does a disabled item's.
        self.assertEqual([e["handled"] for e in pressed],
                         [handled for _, handled in KEYS_HANDLED] + [False, True])
        for call_id in (12, 13, 14):
            self.assertEqual(self.answer(call_id), ("reply", "null"))

    def test_the_tray_icon_is_registered(self):
        kind, payload = self.answer(9)
        self.assertEqual(kind, "reply", payload)
        self.assertEqual(json.loads(payload), {"rid": 7, "id": "status"})
        self.assertEqual(self.record.events("window-found")[0]["found"], True)
        # Held by the notification area, and gone from it once the page closed it.
        self.assertEqual([(e["key"], e["held"]) for e in self.record.events("tray-registered")],
                         [(1, True), (1, False)])
        self.assertEqual(self.answer(11), ("reply", "null"))


if __name__ == "__main__":
    unittest.main()
