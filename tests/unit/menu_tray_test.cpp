// Menus and tray icons: what pages build and change, what the desktop is
// shown, and what reaches which page when the user chooses. Driven through
// the headless runtime, which writes down what a desktop would show.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "bridge_fixtures.hpp"
#include "frelt/core/menu/accelerator.hpp"
#include "frelt/core/menu/mnemonic.hpp"
#include "frelt/headless/headless_runtime.hpp"
#include "png_fixtures.hpp"

namespace {

using frelt::Json;

// vorle's application (its capability admits every menu and tray command to
// the window "main") on a headless desktop.
struct Desk {
    Desk()
        : runtime(in, out),
          app(app_generated::generate_context(), plugins(), {}, runtime,
              frelt::Logger([this](frelt::LogLevel level, std::string_view message) {
                  if (level == frelt::LogLevel::error) {
                      errors.emplace_back(message);
                  }
              })) {
        app.on_ready();
    }
    static std::vector<std::unique_ptr<frelt::Plugin>> plugins() {
        return bridge_test::TestApp::plugins();
    }

    Json line(const Json& request) { return Json::parse(runtime.answer_line(app, request.dump())); }
    // A call of a page in the window "main"; `webview` names which of its pages.
    Json call(std::string_view plugin, std::string_view command, const Json& args,
              std::string_view webview = "main") {
        return line({{"invoke", bridge_test::full_name(plugin, command)},
                     {"args", args},
                     {"window", "main"},
                     {"webview", webview}});
    }
    Json ok(std::string_view plugin, std::string_view command, const Json& args,
            std::string_view webview = "main") {
        auto answer = call(plugin, command, args, webview);
        EXPECT_TRUE(answer.contains("ok")) << command << " " << args << ": " << answer;
        return answer.value("ok", Json());
    }
    std::uint32_t item(const Json& options, std::string_view webview = "main") {
        return ok("menu", "new", options, webview)["rid"].get<std::uint32_t>();
    }
    Json shown() { return line({{"menus", true}})["menus"]; }
    // The menu bar of "main" as the desktop shows it: titles and texts only.
    Json bar() {
        Json titles = Json::array();
        for (const auto& entry : shown()["windows"].value("main", Json::array())) {
            Json texts = Json::array();
            for (const auto& child : entry.value("items", Json::array())) {
                texts.push_back(child.value("text", "-"));
            }
            titles.push_back({entry["text"], texts});
        }
        return titles;
    }
    // What reached the desktop's menus since the last time asked.
    Json sent() { return line({{"menu_calls", true}})["menu_calls"]; }
    std::vector<std::string> scripts(std::string_view window = "main") {
        return line({{"scripts", window}})["scripts"].get<std::vector<std::string>>();
    }

    std::istringstream in;
    std::ostringstream out;
    std::vector<std::string> errors;  // logged
    frelt::HeadlessRuntime runtime;
    frelt::App app;
};

TEST(Menu, EditsOfTheTreeReachTheWindowsMenuBar) {
    Desk desk;
    auto menu = desk.item({{"kind", "menu"}});
    auto file = desk.item({{"kind", "submenu"}, {"text", "File"}});
    auto open = desk.item({{"kind", "text"}, {"id", "open"}, {"text", "Open"}});
    auto save = desk.item({{"kind", "text"}, {"id", "save"}, {"text", "Save"}});
    auto line = desk.item({{"kind", "separator"}});
    auto quit = desk.item({{"kind", "predefined"}, {"item", "quit"}});
    desk.ok("menu", "append", {{"rid", file}, {"items", {save, quit}}});
    desk.ok("menu", "prepend", {{"rid", file}, {"items", {open}}});
    desk.ok("menu", "insert", {{"rid", file}, {"items", {line}}, {"position", 2}});
    desk.ok("menu", "append", {{"rid", menu}, {"items", {file}}});
    EXPECT_EQ(desk.ok("menu", "set_as_window_menu", {{"rid", menu}}), Json(nullptr));
    EXPECT_EQ(desk.bar(), Json::parse(R"([["File", ["Open", "Save", "-", "Quit"]]])"));

    struct Step {
        const char* command;
        Json args;
        Json reply;
        Json bar;  // null: unchanged
    };
    const std::vector<Step> steps{
        {"set_text",
         {{"rid", save}, {"text", "Save As"}},
         nullptr,
         Json::parse(R"([["File", ["Open", "Save As", "-", "Quit"]]])")},
        {"text", {{"rid", save}}, "Save As", nullptr},
        {"remove",
         {{"rid", file}, {"item", line}},
         nullptr,
         Json::parse(R"([["File", ["Open", "Save As", "Quit"]]])")},
        {"remove_at",
         {{"rid", file}, {"position", 0}},
         {{"rid", open}, {"id", "open"}, {"kind", "text"}, {"text", "Open"}, {"enabled", true}},
         Json::parse(R"([["File", ["Save As", "Quit"]]])")},
        {"set_enabled", {{"rid", save}, {"enabled", false}}, nullptr, nullptr},
        {"is_enabled", {{"rid", save}}, false, nullptr},
        {"items",
         {{"rid", menu}},
         {{{"rid", file},
           {"id", std::to_string(file)},
           {"kind", "submenu"},
           {"text", "File"},
           {"enabled", true}}},
         nullptr},
        {"get",
         {{"rid", menu}, {"id", "save"}},
         {{"rid", save}, {"id", "save"}, {"kind", "text"}, {"text", "Save As"}, {"enabled", false}},
         nullptr},
        {"get", {{"rid", menu}, {"id", "nothing"}}, nullptr, nullptr},
        {"set_accelerator",
         {{"rid", save}, {"accelerator", "shift+cmdorctrl+s"}},
         nullptr,
         nullptr},
        {"get",
         {{"rid", file}, {"id", std::to_string(quit)}},
         {{"rid", quit},
          {"id", std::to_string(quit)},
          {"kind", "predefined"},
          {"text", "Quit"},
          {"enabled", true},
          {"accelerator", "Ctrl+Q"},
          {"item", "quit"}},
         nullptr},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(desk.ok("menu", step.command, step.args), step.reply) << step.command;
        if (!step.bar.is_null()) {
            EXPECT_EQ(desk.bar(), step.bar) << step.command;
        }
    }
    auto saved = desk.shown()["windows"]["main"][0]["items"][0];
    EXPECT_EQ(saved["enabled"], false);
    EXPECT_EQ(saved["accelerator"], "Ctrl+Shift+S");

    // Another menu takes the bar's place; the one before is named in the answer.
    auto other = desk.item(
        {{"kind", "menu"}, {"items", {desk.item({{"kind", "submenu"}, {"text", "Help"}})}}});
    EXPECT_EQ(desk.ok("menu", "set_as_window_menu", {{"rid", other}}), Json(menu));
    EXPECT_EQ(desk.bar(), Json::parse(R"([["Help", []]])"));
    // A closed menu is shown nowhere; the application menu then fills in.
    EXPECT_EQ(desk.ok("menu", "set_as_app_menu", {{"rid", menu}}), Json(nullptr));
    desk.ok("resources", "close", {{"rid", other}});
    EXPECT_EQ(desk.bar(), Json::parse(R"([["File", ["Save As", "Quit"]]])"));
    desk.ok("resources", "close", {{"rid", menu}});
    EXPECT_EQ(desk.shown()["windows"], Json::object());
}

TEST(Menu, TheDefaultMenuAndPopups) {
    Desk desk;
    auto menu = desk.ok("menu", "create_default", Json::object())["rid"].get<std::uint32_t>();
    desk.ok("menu", "set_as_window_menu", {{"rid", menu}});
    EXPECT_EQ(desk.bar(), Json::parse(R"([
        ["File", ["Close Window", "-", "Quit"]],
        ["Edit", ["Undo", "Redo", "-", "Cut", "Copy", "Paste", "Select All"]],
        ["Window", ["Minimize", "Maximize", "Toggle Full Screen"]]])"));

    auto context = desk.item(
        {{"kind", "menu"}, {"items", {desk.item({{"kind", "text"}, {"text", "Inspect"}})}}});
    desk.ok("menu", "popup", {{"rid", context}, {"at", {{"x", 30}, {"y", 40}}}});
    desk.ok("menu", "popup", {{"rid", context}});
    auto popups = desk.shown()["popups"];
    ASSERT_EQ(popups.size(), 2U);
    EXPECT_EQ(popups[0]["window"], "main");
    EXPECT_EQ(popups[0]["at"], Json::parse(R"({"x": 30, "y": 40})"));
    EXPECT_EQ(popups[1]["at"], Json(nullptr));
    EXPECT_EQ(popups[0]["items"][0]["text"], "Inspect");
}

TEST(Menu, ChoosingAnItemReachesOnlyThePageThatMadeIt) {
    Desk desk;
    auto check = desk.item({{"kind", "check"}, {"id", "grid"}, {"text", "Grid"}});
    auto off = desk.item({{"kind", "text"}, {"id", "off"}, {"text", "Off"}, {"enabled", false}});
    auto copy = desk.item({{"kind", "predefined"}, {"item", "copy"}});
    auto hidden = desk.item({{"kind", "text"}, {"id", "hidden"}});
    auto view = desk.item({{"kind", "submenu"}, {"text", "View"}, {"items", {check, off, copy}}});
    auto menu = desk.item({{"kind", "menu"}, {"items", {view}}});
    desk.ok("menu", "set_as_window_menu", {{"rid", menu}});
    desk.ok("event", "listen", {{"event", "frelt://menu"}, {"handler", 5}});
    desk.ok("event", "listen", {{"event", "frelt://menu"}, {"handler", 6}}, "second");
    auto key = [&](int index) { return desk.shown()["windows"]["main"][0]["items"][index]["key"]; };

    desk.line({{"choose", key(0)}, {"window", "main"}});
    auto delivered = desk.scripts();
    ASSERT_EQ(delivered.size(), 1U);
    // Toggled first, then told: the event says the new state.
    EXPECT_NE(delivered[0].find(R"(\"payload\":{\"id\":\"grid\",\"checked\":true})"),
              std::string::npos)
        << delivered[0];
    EXPECT_NE(delivered[0].find("[[5,"), std::string::npos) << "only the maker's listener";
    EXPECT_EQ(delivered[0].find("[6,"), std::string::npos);
    EXPECT_EQ(desk.ok("menu", "is_checked", {{"rid", check}}), true);
    EXPECT_EQ(desk.shown()["windows"]["main"][0]["items"][0]["checked"], true);

    // A disabled item, a separator, a submenu, an item the desktop does not
    // show and a key nobody has: nothing happens.
    for (const Json& chosen :
         {key(1), desk.shown()["windows"]["main"][0]["key"], Json(hidden + 1000), Json(hidden)}) {
        desk.line({{"choose", chosen}, {"window", "main"}});
    }
    EXPECT_TRUE(desk.scripts().empty());
    // A predefined item is the platform's to carry out, not the page's to hear.
    desk.line({{"choose", key(2)}, {"window", "main"}});
    EXPECT_TRUE(desk.scripts().empty());
    EXPECT_EQ(desk.shown()["performed"], Json::parse(R"([{"window": "main", "item": "copy"}])"));
}

TEST(Tray, IconsLiveUntilClosedRemovedOrTheirWebviewGoes) {
    Desk desk;
    auto icon = png_test::solid_png(16, 16);
    auto menu =
        desk.item({{"kind", "menu"},
                   {"items", {desk.item({{"kind", "text"}, {"id", "show"}, {"text", "Show"}})}}});
    auto tray = desk.ok(
        "tray", "new", {{"id", "status"}, {"icon", icon}, {"tooltip", "All well"}, {"menu", menu}});
    EXPECT_EQ(tray["id"], "status");
    auto rid = tray["rid"].get<std::uint32_t>();
    auto trays = desk.shown()["trays"];
    ASSERT_EQ(trays.size(), 1U);
    auto key = trays.begin().key();
    EXPECT_EQ(trays[key]["tooltip"], "All well");
    EXPECT_EQ(trays[key]["icon"], Json::parse(R"({"width": 16, "height": 16})"));
    EXPECT_EQ(trays[key]["menu"][0]["text"], "Show");

    struct Step {
        const char* command;
        Json args;
        const char* field;
        Json shown;
    };
    const std::vector<Step> steps{
        {"set_tooltip", {{"rid", rid}, {"tooltip", "Busy"}}, "tooltip", "Busy"},
        {"set_tooltip", {{"rid", rid}, {"tooltip", nullptr}}, "tooltip", ""},
        {"set_title", {{"rid", rid}, {"title", "3"}}, "title", "3"},
        {"set_visible", {{"rid", rid}, {"visible", false}}, "visible", false},
        {"set_show_menu_on_left_click",
         {{"rid", rid}, {"on_left_click", false}},
         "menu_on_left_click",
         false},
        {"set_icon", {{"rid", rid}, {"icon", nullptr}}, "icon", nullptr},
        {"set_menu", {{"rid", rid}, {"menu", nullptr}}, "menu", nullptr},
        // Accepted and kept; nothing on this desktop shows them.
        {"set_icon_as_template", {{"rid", rid}, {"as_template", true}}, "title", "3"},
        {"set_temp_dir_path", {{"rid", rid}, {"path", "/tmp"}}, "title", "3"},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(desk.ok("tray", step.command, step.args), Json(nullptr)) << step.command;
        EXPECT_EQ(desk.shown()["trays"][key][step.field], step.shown) << step.command;
    }
    EXPECT_EQ(desk.ok("tray", "get_by_id", {{"id", "status"}}), Json(rid));
    EXPECT_EQ(desk.ok("tray", "get_by_id", {{"id", "status"}}, "second"), Json(nullptr));
    EXPECT_EQ(desk.ok("tray", "remove_by_id", {{"id", "status"}}, "second"), false);
    EXPECT_EQ(desk.ok("tray", "remove_by_id", {{"id", "status"}}), true);
    EXPECT_EQ(desk.shown()["trays"], Json::object());
    EXPECT_EQ(desk.call("tray", "set_title", {{"rid", rid}, {"title", "x"}})["err"],
              "invalid args `rid` for command `set_title`: there is no tray icon with the id " +
                  std::to_string(rid));

    // Closed by the page, and gone with the page's web view.
    auto closed = desk.ok("tray", "new", Json::object())["rid"];
    EXPECT_EQ(desk.ok("tray", "new", {{"id", "kept"}})["id"], "kept");
    desk.ok("resources", "close", {{"rid", closed}});
    EXPECT_EQ(desk.shown()["trays"].size(), 1U);
    desk.line({{"close", "main"}});
    EXPECT_EQ(desk.shown()["trays"], Json::object());
}

TEST(MenuTray, ANewDocumentStartsWithoutTheOldOnesMenusAndIcons) {
    Desk desk;
    auto menu = desk.item(
        {{"kind", "menu"}, {"items", {desk.item({{"kind", "submenu"}, {"text", "File"}})}}});
    desk.ok("menu", "set_as_window_menu", {{"rid", menu}});
    desk.ok("tray", "new", {{"id", "status"}});
    desk.ok("tray", "new", {{"id", "theirs"}}, "second");
    desk.line({{"navigate", "main"}});  // a reload
    auto shown = desk.shown();
    EXPECT_EQ(shown["windows"], Json::object());
    ASSERT_EQ(shown["trays"].size(), 1U);
    EXPECT_EQ(desk.ok("tray", "get_by_id", {{"id", "theirs"}}, "second").is_number(), true);
    EXPECT_EQ(desk.ok("tray", "get_by_id", {{"id", "status"}}), Json(nullptr));
}

TEST(Tray, ClicksReachThePageThatMadeTheIcon) {
    Desk desk;
    desk.ok("tray", "new", {{"id", "status"}});
    desk.ok("event", "listen", {{"event", "frelt://tray"}, {"handler", 3}});
    desk.ok("event", "listen", {{"event", "frelt://tray"}, {"handler", 4}}, "second");
    auto key = std::stoul(desk.shown()["trays"].begin().key());
    desk.line(
        {{"tray_event", key}, {"kind", "double_click"}, {"button", "right"}, {"x", 12}, {"y", -3}});
    desk.line({{"tray_event", key + 99}});
    auto delivered = desk.scripts();
    ASSERT_EQ(delivered.size(), 1U);
    EXPECT_NE(
        delivered[0].find(
            R"(\"payload\":{\"id\":\"status\",\"kind\":\"double_click\",\"button\":\"right\",\"position\":{\"x\":12,\"y\":-3}})"),
        std::string::npos)
        << delivered[0];
    EXPECT_EQ(delivered[0].find("[4,"), std::string::npos);
}

TEST(MenuTray, ArgumentErrorsAndOtherPagesResources) {
    Desk desk;
    auto menu = desk.item({{"kind", "menu"}});
    auto sub = desk.item({{"kind", "submenu"}, {"text", "S"}});
    auto inner = desk.item({{"kind", "submenu"}, {"text", "I"}});
    auto text = desk.item({{"kind", "text"}, {"text", "T"}});
    auto line = desk.item({{"kind", "separator"}});
    desk.ok("menu", "append", {{"rid", sub}, {"items", {inner}}});
    auto theirs = desk.item({{"kind", "text"}}, "second");
    auto image = desk.ok("image", "from_bytes", {{"bytes", png_test::solid_png(2, 2)}}, "second");
    auto tray = desk.ok("tray", "new", {{"id", "mine"}})["rid"].get<std::uint32_t>();
    auto bad = [](const char* key, const char* command, const std::string& problem) {
        return "invalid args `" + std::string(key) + "` for command `" + command + "`: " + problem;
    };
    auto n = [](std::uint32_t rid) { return std::to_string(rid); };
    struct Case {
        const char* plugin;
        const char* command;
        Json args;
        std::string error;
    };
    const std::vector<Case> cases{
        {"menu", "new", Json::object(),
         bad("kind", "new", "command new missing required key kind")},
        {"menu",
         "new",
         {{"kind", "radio"}},
         bad("kind", "new",
             "unknown kind `radio`, expected menu, submenu, text, check, icon, separator or "
             "predefined")},
        {"menu",
         "new",
         {{"kind", "text"}, {"checked", true}},
         bad("checked", "new", "only check items take it")},
        {"menu",
         "new",
         {{"kind", "separator"}, {"text", "x"}},
         bad("text", "new", "only items with text take it")},
        {"menu",
         "new",
         {{"kind", "predefined"}, {"item", "teleport"}},
         bad("item", "new", "unknown predefined item `teleport`")},
        {"menu",
         "new",
         {{"kind", "text"}, {"accelerator", "Ctrl+Hyper"}},
         bad("accelerator", "new", "`Hyper` is not a key an accelerator can name")},
        {"menu",
         "new",
         {{"kind", "icon"}, {"icon", {1, 2, 3}}},
         bad("icon", "new", "not a PNG image")},
        {"menu",
         "new",
         {{"kind", "icon"}, {"icon", image}},
         bad("icon", "new", "there is no image with the id " + image.dump())},
        {"menu",
         "new",
         {{"kind", "menu"}, {"items", {theirs}}},
         bad("items", "new", "there is no menu or menu item with the id " + n(theirs))},
        {"menu",
         "append",
         {{"rid", text}, {"items", {line}}},
         bad("rid", "append", "item " + n(text) + " is a text item, not a menu or submenu")},
        {"menu",
         "append",
         {{"rid", sub}, {"items", {menu}}},
         bad("items", "append", "a menu cannot be put into another menu; use a submenu")},
        {"menu",
         "append",
         {{"rid", inner}, {"items", {sub}}},
         bad("items", "append", "item `" + n(sub) + "` cannot be put into itself")},
        {"menu",
         "append",
         {{"rid", menu}, {"items", {inner}}},
         bad("items", "append",
             "item `" + n(inner) + "` is already in a menu; remove it there first")},
        {"menu",
         "append",
         {{"rid", menu}, {"items", {text, text}}},
         bad("items", "append", "item `" + n(text) + "` is given twice")},
        {"menu",
         "insert",
         {{"rid", menu}, {"items", {text}}, {"position", 1}},
         bad("items", "insert", "position 1 is out of range: the menu holds 0 items")},
        {"menu",
         "remove_at",
         {{"rid", sub}, {"position", 1}},
         bad("position", "remove_at", "position 1 is out of range: the menu holds 1 items")},
        {"menu",
         "remove",
         {{"rid", menu}, {"item", text}},
         bad("item", "remove", "item " + n(text) + " is not in menu " + n(menu))},
        {"menu", "text", {{"rid", line}}, bad("rid", "text", "a separator has no text")},
        {"menu",
         "set_checked",
         {{"rid", text}, {"checked", true}},
         bad("rid", "set_checked", "item " + n(text) + " is a text item, not a check item")},
        {"menu",
         "set_enabled",
         {{"rid", text}, {"enabled", "yes"}},
         bad("enabled", "set_enabled", "invalid type: string \"yes\", expected a boolean")},
        {"menu",
         "set_icon",
         {{"rid", text}, {"icon", nullptr}},
         bad("rid", "set_icon", "item " + n(text) + " is a text item, not an icon item")},
        {"menu",
         "set_accelerator",
         {{"rid", text}, {"accelerator", "q"}},
         bad("accelerator", "set_accelerator",
             "the accelerator `q` needs Ctrl, Alt or Super with that key")},
        {"menu",
         "set_as_window_menu",
         {{"rid", sub}},
         bad("rid", "set_as_window_menu",
             "a submenu is shown inside a menu; make a menu for this")},
        {"menu",
         "set_as_window_menu",
         {{"rid", menu}, {"window", "nowhere"}},
         bad("window", "set_as_window_menu", "there is no window labelled `nowhere`")},
        {"menu",
         "popup",
         {{"rid", menu}, {"at", {{"x", 1}}}},
         bad("at", "popup", "expected {\"x\": integer, \"y\": integer}, got map")},
        {"menu",
         "text",
         {{"rid", 9999}},
         bad("rid", "text", "there is no menu or menu item with the id 9999")},
        // Another page's item is as unknown as one that never was.
        {"menu",
         "set_text",
         {{"rid", theirs}, {"text", "mine"}},
         bad("rid", "set_text", "there is no menu or menu item with the id " + n(theirs))},
        {"menu",
         "set_as_help_menu_for_nsapp",
         {{"rid", menu}},
         "`set_as_help_menu_for_nsapp` names a menu of another desktop's application bar and "
         "has no meaning on this platform"},
        {"menu",
         "set_as_windows_menu_for_nsapp",
         {{"rid", menu}},
         "`set_as_windows_menu_for_nsapp` names a menu of another desktop's application bar "
         "and has no meaning on this platform"},
        {"tray", "new", {{"id", ""}}, bad("id", "new", "a tray id is 1 to 256 bytes long")},
        {"tray",
         "new",
         {{"menu", text}},
         bad("menu", "new", "item " + n(text) + " is a text item, not a menu or submenu")},
        {"tray",
         "new",
         {{"tooltip", 5}},
         bad("tooltip", "new", "invalid type: integer `5`, expected a borrowed string")},
        {"tray",
         "set_visible",
         {{"rid", menu}, {"visible", true}},
         bad("rid", "set_visible", "there is no tray icon with the id " + n(menu))},
        {"tray", "get_by_id", Json::object(),
         bad("id", "get_by_id", "command get_by_id missing required key id")},
        // A folder is a path like any other: no control character.
        {"tray",
         "new",
         {{"temp_dir_path", std::string("/tmp/a\0b", 8)}},
         bad("temp_dir_path", "new",
             "the path holds a control character (0x00 at byte 6) and is not used")},
        {"tray",
         "set_temp_dir_path",
         {{"rid", tray}, {"path", "/tmp/\x1b[2J"}},
         bad("path", "set_temp_dir_path",
             "the path holds a control character (0x1B at byte 5) and is not used")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(desk.call(c.plugin, c.command, c.args).value("err", ""), c.error)
            << c.plugin << "|" << c.command << " " << c.args;
    }
    // Refused edits changed nothing.
    EXPECT_EQ(desk.ok("menu", "items", {{"rid", menu}}), Json::array());
    desk.ok("tray", "new", {{"id", "one"}});
    EXPECT_EQ(desk.call("tray", "new", {{"id", "one"}}, "second")["err"],
              bad("id", "new", "a tray icon with the id `one` exists"));
}

TEST(MenuTray, TrayIconsAreBounded) {
    Desk desk;
    for (std::size_t i = 0; i < frelt::k_max_tray_icons; ++i) {
        desk.ok("tray", "new", {{"id", "t" + std::to_string(i)}}, i % 2 == 0 ? "main" : "second");
    }
    EXPECT_EQ(desk.call("tray", "new", Json::object())["err"],
              "the application already shows 32 tray icons, the most it may; remove some first");
    // The refused icon left no resource behind, and closing one makes room.
    EXPECT_EQ(desk.shown()["trays"].size(), frelt::k_max_tray_icons);
    EXPECT_EQ(desk.ok("tray", "remove_by_id", {{"id", "t0"}}), true);
    desk.ok("tray", "new", Json::object());
}

TEST(MenuTray, NestingIsBounded) {
    Desk desk;
    auto top = desk.item({{"kind", "submenu"}});
    auto bottom = top;
    std::string refused;
    for (int depth = 0; depth < 40 && refused.empty(); ++depth) {
        auto next = desk.item({{"kind", "submenu"}});
        auto answer = desk.call("menu", "append", {{"rid", bottom}, {"items", {next}}});
        refused = answer.value("err", "");
        bottom = next;
    }
    EXPECT_EQ(refused, "invalid args `items` for command `append`: menus nest at most " +
                           std::to_string(frelt::k_max_menu_depth) + " deep");
}

TEST(Mnemonic, OneMarkedLetterInEachPlatformsSyntax) {
    struct Case {
        const char* text;
        const char* gtk;    // marker '_'
        const char* win32;  // marker '&'
        const char* plain;
        char letter;  // 0: none
    };
    for (const auto& c : std::vector<Case>{
             {"&File", "_File", "&File", "File", 'F'},
             {"E&xit", "E_xit", "E&xit", "Exit", 'x'},
             {"A&&B", "A&B", "A&&B", "A&B", 0},
             {"&&&Edit", "&_Edit", "&&&Edit", "&Edit", 'E'},
             // A trailing "&", and "&" before what is no ASCII letter, stay literal.
             {"Save&", "Save&", "Save&&", "Save&", 0},
             {"Ping & Pong", "Ping & Pong", "Ping && Pong", "Ping & Pong", 0},
             {"&1st", "&1st", "&&1st", "&1st", 0},
             {"&\xC3\x9C"
              "ber",
              "&\xC3\x9C"
              "ber",
              "&&\xC3\x9C"
              "ber",
              "&\xC3\x9C"
              "ber",
              0},
             // Only the first marked letter is the mnemonic.
             {"&F&ile", "_F&ile", "&F&&ile", "F&ile", 'F'},
             // The other platform's marker is literal.
             {"my_file", "my__file", "my_file", "my_file", 0},
             {"__&a", "_____a", "__&a", "__a", 'a'},
             {"&_x", "&__x", "&&_x", "&_x", 0},
             {"", "", "", "", 0},
         }) {
        EXPECT_EQ(frelt::mnemonic_text(c.text, '_'), c.gtk) << c.text;
        EXPECT_EQ(frelt::mnemonic_text(c.text, '&'), c.win32) << c.text;
        auto parsed = frelt::parse_mnemonic(c.text);
        EXPECT_EQ(parsed.plain, c.plain) << c.text;
        EXPECT_EQ(parsed.at ? parsed.plain[*parsed.at] : 0, c.letter) << c.text;
    }
}

TEST(Menu, TextsShowTheirMnemonics) {
    Desk desk;
    struct Case {
        const char* text;
        const char* label;
        Json mnemonic;  // null: none
    };
    const std::vector<Case> cases{
        {"&File", "File", "F"},
        {"A&&B", "A&B", nullptr},
        {"Trailing&", "Trailing&", nullptr},
        {"my_file", "my_file", nullptr},
    };
    Json items = Json::array();
    for (const auto& c : cases) {
        items.push_back(desk.item({{"kind", "submenu"}, {"text", c.text}}));
    }
    desk.ok("menu", "set_as_window_menu",
            {{"rid", desk.item({{"kind", "menu"}, {"items", items}})}});
    auto bar = desk.shown()["windows"]["main"];
    ASSERT_EQ(bar.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(bar[i]["text"], cases[i].text);
        EXPECT_EQ(bar[i]["label"], cases[i].label) << cases[i].text;
        EXPECT_EQ(bar[i].value("mnemonic", Json()), cases[i].mnemonic) << cases[i].text;
        // The page reads back what it wrote.
        EXPECT_EQ(desk.ok("menu", "text", {{"rid", items[i]}}), cases[i].text);
    }
}

TEST(Menu, AChangeReachesTheDesktopOnlyWhereItShows) {
    Desk desk;
    auto open = desk.item({{"kind", "text"}, {"id", "open"}, {"text", "Open"}});
    auto grid = desk.item({{"kind", "check"}, {"id", "grid"}, {"text", "Grid"}});
    auto file = desk.item({{"kind", "submenu"}, {"text", "&File"}, {"items", {open, grid}}});
    auto zoom = desk.item({{"kind", "text"}, {"text", "Zoom"}});
    auto view = desk.item({{"kind", "submenu"}, {"text", "View"}, {"items", {zoom}}});
    auto bar = desk.item({{"kind", "menu"}, {"items", {file, view}}});
    auto show = desk.item({{"kind", "text"}, {"text", "Show"}});
    auto tray_menu = desk.item({{"kind", "menu"}, {"items", {show}}});
    auto loose = desk.item({{"kind", "text"}, {"text", "Loose"}});
    desk.ok("menu", "set_as_window_menu", {{"rid", bar}});
    auto tray = desk.ok("tray", "new", {{"id", "status"}, {"menu", tray_menu}})["rid"];
    auto tray_key = std::stoul(desk.shown()["trays"].begin().key());
    desk.sent();
    auto shown_key = [&](std::size_t title, std::optional<std::size_t> item = std::nullopt) {
        auto entry = desk.shown()["windows"]["main"][title];
        return item ? entry["items"][*item]["key"] : entry["key"];
    };
    const auto open_key = shown_key(0, 0);
    const auto grid_key = shown_key(0, 1);
    const auto file_key = shown_key(0);
    const auto zoom_key = shown_key(1, 0);
    auto update = [](const std::vector<Json>& keys) {
        return Json{{{"call", "update_window_menu"}, {"window", "main"}, {"keys", keys}}};
    };
    const Json whole_bar{{{"call", "set_window_menu"}, {"window", "main"}}};
    const Json the_tray{{{"call", "set_tray"}, {"key", tray_key}}};
    struct Step {
        const char* what;
        const char* plugin;
        const char* command;
        Json args;
        Json sent;
    };
    const std::vector<Step> steps{
        {"an item's text",
         "menu",
         "set_text",
         {{"rid", open}, {"text", "Open…"}},
         update({open_key})},
        {"a title's text",
         "menu",
         "set_text",
         {{"rid", file}, {"text", "&Files"}},
         update({file_key})},
        {"another menu's item",
         "menu",
         "set_enabled",
         {{"rid", zoom}, {"enabled", false}},
         update({zoom_key})},
        {"a check", "menu", "set_checked", {{"rid", grid}, {"checked", true}}, update({grid_key})},
        {"the same text again",
         "menu",
         "set_text",
         {{"rid", open}, {"text", "Open…"}},
         Json::array()},
        {"the tray's tooltip",
         "tray",
         "set_tooltip",
         {{"rid", tray}, {"tooltip", "Busy"}},
         the_tray},
        {"the tray menu's item",
         "menu",
         "set_text",
         {{"rid", show}, {"text", "Show all"}},
         the_tray},
        {"an item shown nowhere",
         "menu",
         "set_text",
         {{"rid", loose}, {"text", "Still loose"}},
         Json::array()},
        {"the shape", "menu", "append", {{"rid", file}, {"items", {loose}}}, whole_bar},
        {"an accelerator",
         "menu",
         "set_accelerator",
         {{"rid", open}, {"accelerator", "Ctrl+O"}},
         whole_bar},
        {"the same bar again", "menu", "set_as_window_menu", {{"rid", bar}}, Json::array()},
    };
    for (const auto& step : steps) {
        desk.ok(step.plugin, step.command, step.args);
        EXPECT_EQ(desk.sent(), step.sent) << step.what;
    }
    // What the desktop shows is the tree as it is now.
    auto titles = desk.shown()["windows"]["main"];
    EXPECT_EQ(titles[0]["text"], "&Files");
    EXPECT_EQ(titles[0]["items"][0]["text"], "Open…");
    EXPECT_EQ(titles[0]["items"][1]["checked"], true);
    EXPECT_EQ(titles[1]["items"][0]["enabled"], false);
    EXPECT_EQ(desk.shown()["trays"].begin().value()["tooltip"], "Busy");

    // A check item the user chooses changes that item alone.
    desk.line({{"choose", grid_key}, {"window", "main"}});
    EXPECT_EQ(desk.sent(), update({grid_key}));
    EXPECT_EQ(desk.shown()["windows"]["main"][0]["items"][1]["checked"], false);
}

TEST(Menu, AMenuTheDesktopRefusesLeavesTheOneBefore) {
    for (const char* command : {"set_as_window_menu", "set_as_app_menu"}) {
        Desk desk;
        auto title = [&](const char* text) {
            return desk.item({{"kind", "submenu"}, {"text", text}});
        };
        auto first = desk.item({{"kind", "menu"}, {"items", {title("First")}}});
        auto second = desk.item({{"kind", "menu"}, {"items", {title("Second")}}});
        desk.ok("menu", command, {{"rid", first}});
        desk.line({{"refuse_menus", 1}});
        EXPECT_EQ(desk.call("menu", command, {{"rid", second}})["err"],
                  "the desktop refused the menu")
            << command;
        EXPECT_EQ(desk.bar(), Json::parse(R"([["First", []]])")) << command;
        // Nothing changed: the menu before is still the one named.
        EXPECT_EQ(desk.ok("menu", command, {{"rid", second}}), Json(first)) << command;
        EXPECT_EQ(desk.bar(), Json::parse(R"([["Second", []]])")) << command;

        // An update refused part way: the next change shows the bar whole.
        auto shown_title = desk.ok("menu", "items", {{"rid", second}})[0]["rid"];
        desk.line({{"refuse_menus", 1}});
        EXPECT_TRUE(
            desk.call("menu", "set_text", {{"rid", shown_title}, {"text", "2nd"}}).contains("err"));
        desk.sent();
        desk.ok("menu", "set_text", {{"rid", shown_title}, {"text", "Second"}});
        EXPECT_EQ(desk.sent(), Json::parse(R"([{"call": "set_window_menu", "window": "main"}])"))
            << command;
        EXPECT_EQ(desk.bar(), Json::parse(R"([["Second", []]])")) << command;
    }
}

TEST(Menu, ARefusalNoPageHearsOfIsLogged) {
    Desk desk;
    auto grid = desk.item({{"kind", "check"}, {"id", "grid"}, {"text", "Grid"}});
    auto view = desk.item({{"kind", "submenu"}, {"text", "View"}, {"items", {grid}}});
    desk.ok("menu", "set_as_window_menu",
            {{"rid", desk.item({{"kind", "menu"}, {"items", {view}}})}});
    auto key = desk.shown()["windows"]["main"][0]["items"][0]["key"];
    desk.line({{"refuse_menus", 1}});
    desk.line({{"choose", key}, {"window", "main"}});
    EXPECT_EQ(desk.errors, std::vector<std::string>{
                               "the menus are not shown as they are after a check item toggled: "
                               "the desktop refused the menu"});
    // The item toggled all the same, and the next change shows it.
    EXPECT_EQ(desk.ok("menu", "is_checked", {{"rid", grid}}), true);
    desk.ok("menu", "set_text", {{"rid", view}, {"text", "Look"}});
    EXPECT_EQ(desk.shown()["windows"]["main"][0]["items"][0]["checked"], true);
}

TEST(Menu, AContextMenuGoesWithItsMenu) {
    Desk desk;
    auto hello = desk.item({{"kind", "text"}, {"id", "hello"}, {"text", "Hello"}});
    auto context = desk.item({{"kind", "menu"}, {"items", {hello}}});
    auto other = desk.item({{"kind", "menu"}});
    desk.ok("menu", "popup", {{"rid", context}});
    desk.ok("event", "listen", {{"event", "frelt://menu"}, {"handler", 5}});
    auto key = desk.shown()["popups"][0]["items"][0]["key"];
    desk.sent();
    // Another menu's end leaves it open; its own closes it.
    desk.ok("resources", "close", {{"rid", other}});
    EXPECT_EQ(desk.sent(), Json::array());
    desk.ok("resources", "close", {{"rid", context}});
    EXPECT_EQ(desk.sent(), Json::parse(R"([{"call": "close_popup"}])"));
    EXPECT_EQ(desk.shown()["popups"][0]["closed"], true);
    // Its items can no longer be chosen.
    desk.line({{"choose", key}, {"window", "main"}});
    EXPECT_TRUE(desk.scripts().empty());
}


// A menu holds a bounded number of items, closed ones counted until they leave
// it, whichever level they are on; texts shown on the desktop are bounded too.
TEST(MenuTray, MenusAndTextsAreBounded) {
    Desk desk;
    auto menu = desk.item({{"kind", "menu"}});
    desk.ok("menu", "set_as_window_menu", {{"rid", menu}});
    auto sub = desk.item({{"kind", "submenu"}, {"text", "S"}});
    desk.ok("menu", "append", {{"rid", menu}, {"items", {sub}}});
    std::vector<std::uint32_t> items;
    for (std::size_t i = 1; i < frelt::k_max_menu_items; ++i) {
        items.push_back(desk.item({{"kind", "text"}, {"text", "t"}}));
    }
    desk.ok("menu", "append", {{"rid", sub}, {"items", items}});
    const std::string full = "invalid args `items` for command `append`: a menu holds at most " +
                             std::to_string(frelt::k_max_menu_items) +
                             " items, its submenus' and closed ones included; this would make ";
    auto more = desk.item({{"kind", "text"}});
    EXPECT_EQ(desk.call("menu", "append", {{"rid", menu}, {"items", {more}}})["err"],
              full + std::to_string(frelt::k_max_menu_items + 1));
    // Closing an item frees its resource, not its place in the menu.
    desk.ok("resources", "close", {{"rid", items[0]}});
    EXPECT_EQ(desk.call("menu", "append", {{"rid", sub}, {"items", {more}}})["err"],
              full + std::to_string(frelt::k_max_menu_items + 1));
    // Out of the menu, it leaves room.
    desk.ok("menu", "remove_at", {{"rid", sub}, {"position", 0}});
    desk.ok("menu", "append", {{"rid", sub}, {"items", {more}}});
    // A submenu brings its own items along.
    auto other = desk.item({{"kind", "submenu"}});
    auto inner = desk.item({{"kind", "text"}});
    desk.ok("menu", "append", {{"rid", other}, {"items", {inner}}});
    desk.ok("menu", "remove_at", {{"rid", sub}, {"position", 0}});
    EXPECT_EQ(desk.call("menu", "append", {{"rid", menu}, {"items", {other}}})["err"],
              full + std::to_string(frelt::k_max_menu_items + 1));

    const std::string longest(frelt::k_max_menu_text_bytes, 'x');
    const std::string over = longest + "x";
    auto tray = desk.ok("tray", "new", Json::object())["rid"];
    auto text = desk.item({{"kind", "text"}, {"text", longest}, {"id", longest}});
    auto refused = [&](const char* key, const char* command) {
        return "invalid args `" + std::string(key) + "` for command `" + command +
               "`: a text is at most 4096 bytes long, got 4097";
    };
    struct Case {
        const char* plugin;
        const char* command;
        Json args;
        std::string error;
    };
    for (const auto& c : std::vector<Case>{
             {"menu", "new", {{"kind", "text"}, {"text", over}}, refused("text", "new")},
             {"menu", "new", {{"kind", "text"}, {"id", over}}, refused("id", "new")},
             {"menu", "set_text", {{"rid", text}, {"text", over}}, refused("text", "set_text")},
             {"tray", "new", {{"title", over}}, refused("title", "new")},
             {"tray", "new", {{"tooltip", over}}, refused("tooltip", "new")},
             {"tray", "set_title", {{"rid", tray}, {"title", over}}, refused("title", "set_title")},
             {"tray",
              "set_tooltip",
              {{"rid", tray}, {"tooltip", over}},
              refused("tooltip", "set_tooltip")},
         }) {
        EXPECT_EQ(desk.call(c.plugin, c.command, c.args).value("err", ""), c.error)
            << c.plugin << "|" << c.command;
    }
    EXPECT_EQ(desk.ok("menu", "text", {{"rid", text}}), longest);
    desk.ok("tray", "set_title", {{"rid", tray}, {"title", longest}});
}

// Images, menu icons and tray icons share one budget of decoded pixels per web
// view: an icon that names an image shares its pixels, one decoded from a PNG
// file counts as an image does, and pixels count while anything shows them.
TEST(MenuTray, IconsCountAgainstTheWebviewsPixels) {
    const auto large = png_test::solid_png(2048, 2048);  // 16 MiB decoded, a quarter
    const std::string full =
        "an image of 2048 x 2048 pixels does not fit beside the images this page already holds "
        "(64 MiB of RGBA at most for one web view); close some first";
    auto icon_item = [](const Json& icon) { return Json{{"kind", "icon"}, {"icon", icon}}; };
    // How many more such images the web view takes (they are closed again).
    auto room = [&](Desk& desk, std::string_view webview = "main") {
        std::vector<Json> made;
        for (Json answer; (answer = desk.call("image", "from_bytes", {{"bytes", large}}, webview))
                              .contains("ok");) {
            made.push_back(answer["ok"]);
        }
        for (const auto& rid : made) {
            desk.ok("resources", "close", {{"rid", rid}}, webview);
        }
        return made.size();
    };

    {
        // A hundred items showing one image hold its pixels once.
        Desk desk;
        auto image = desk.ok("image", "from_bytes", {{"bytes", large}});
        ASSERT_TRUE(image.is_number());
        std::vector<std::uint32_t> items;
        for (int i = 0; i < 100; ++i) {
            items.push_back(desk.item(icon_item(image)));
        }
        EXPECT_EQ(room(desk), 3U);
        // Closing the image leaves its pixels with the items that show them.
        desk.ok("resources", "close", {{"rid", image}});
        EXPECT_EQ(room(desk), 3U);
        for (auto item : items) {
            desk.ok("resources", "close", {{"rid", item}});
        }
        EXPECT_EQ(room(desk), 4U);
        // Another web view has a budget of its own.
        desk.item(icon_item(large));
        EXPECT_EQ(room(desk, "second"), 4U);
    }
    struct Case {
        const char* name;
        const char* plugin;
        const char* command;
        Json args;
        std::string error;
    };
    for (const auto& c : std::vector<Case>{
             {"menu icons from files", "menu", "new", icon_item(large),
              "invalid args `icon` for command `new`: " + full},
             {"tray icons from files",
              "tray",
              "new",
              {{"icon", large}},
              "invalid args `icon` for command `new`: " + full},
             {"images after icons", "image", "from_bytes", {{"bytes", large}}, full},
         }) {
        // Four icons decoded from one file are four images' worth of pixels.
        Desk desk;
        for (int i = 0; i < 4; ++i) {
            desk.ok(i % 2 == 0 ? "menu" : "tray", "new",
                    i % 2 == 0 ? icon_item(large) : Json{{"icon", large}});
        }
        EXPECT_EQ(room(desk), 0U) << c.name;
        EXPECT_EQ(desk.call(c.plugin, c.command, c.args).value("err", ""), c.error) << c.name;
    }
    {
        // An icon set anew lets go of the old one's pixels.
        Desk desk;
        auto tray = desk.ok("tray", "new", {{"icon", large}})["rid"];
        for (int i = 0; i < 8; ++i) {
            desk.ok("tray", "set_icon", {{"rid", tray}, {"icon", large}});
        }
        EXPECT_EQ(room(desk), 3U);
        desk.ok("tray", "set_icon", {{"rid", tray}, {"icon", nullptr}});
        EXPECT_EQ(room(desk), 4U);
    }
}

TEST(Accelerator, ParsesWhatDesktopsWrite) {
    struct Case {
        const char* text;
        const char* canonical;  // nullptr: refused
    };
    for (const auto& c : std::vector<Case>{
             {"Ctrl+S", "Ctrl+S"},
             {"cmdorctrl+shift+s", "Ctrl+Shift+S"},
             {"Alt+F4", "Alt+F4"},
             {"F11", "F11"},
             {"Super+return", "Super+Enter"},
             {"CommandOrControl+pagedown", "Ctrl+PageDown"},
             {"Ctrl+5", "Ctrl+5"},
             {"s", nullptr},
             {"Shift+S", nullptr},
             {"Shift+F2", "Shift+F2"},
             {"Ctrl", nullptr},
             {"Ctrl++S", nullptr},
             {"Ctrl+S+T", nullptr},
             {"F25", nullptr},
             {"F01", nullptr},
             {"F0", nullptr},
             {"", nullptr},
             // Keys that text fields use need a modifier other than Shift.
             {"Space", nullptr},
             {"Enter", nullptr},
             {"Shift+Return", nullptr},
             {"Backspace", nullptr},
             {"Tab", nullptr},
             {"Delete", nullptr},
             {"Left", nullptr},
             {"Up", nullptr},
             {"Period", nullptr},
             {"Home", nullptr},
             {"Shift+Plus", nullptr},
             {"Ctrl+Space", "Ctrl+Space"},
             {"Alt+Left", "Alt+Left"},
             {"Escape", "Escape"},
             {"esc", "Escape"},
             {"F1", "F1"},
             {"f24", "F24"},
         }) {
        auto parsed = frelt::parse_accelerator(c.text);
        if (c.canonical == nullptr) {
            EXPECT_FALSE(parsed) << c.text;
        } else {
            ASSERT_TRUE(parsed) << c.text << ": " << parsed.error().message;
            EXPECT_EQ(frelt::accelerator_text(*parsed), c.canonical);
        }
    }
}

}  // namespace
