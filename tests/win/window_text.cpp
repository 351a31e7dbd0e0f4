// Test helper, run under Wine beside the program under test: waits for a
// top-level window with the given title and prints, as one JSON object, its
// class, its child controls (class and text, in window order) and every other
// visible top-level window, so a test reads what the user sees from the
// window itself.
//
//   window_text.exe TITLE [TIMEOUT_MS]
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

std::string utf8(const std::wstring& text) {
    if (text.empty()) {
        return {};
    }
    int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                     nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), length,
                        nullptr, nullptr);
    return out;
}

std::wstring window_text(HWND window) {
    // WM_GETTEXT reaches controls of other processes too.
    LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::wcslen(text.c_str()));
    return text;
}

std::wstring class_of(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

Json describe(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    const auto style = static_cast<unsigned long>(GetWindowLongPtrW(window, GWL_STYLE));
    // A static control showing an icon holds it as its image.
    const bool has_icon =
        (style & SS_TYPEMASK) == SS_ICON && SendMessageW(window, STM_GETIMAGE, IMAGE_ICON, 0) != 0;
    return Json{{"class", utf8(class_of(window))},
                {"text", utf8(window_text(window))},
                {"visible", IsWindowVisible(window) != FALSE},
                {"icon", has_icon},
                {"rect", {rect.left, rect.top, rect.right, rect.bottom}}};
}

// What a top-level window shows of its frame: styles, menu and client area.
// (Its icons cannot be asked for from another process under Wine: WM_GETICON
// answers nothing there, so tests look at the icon the caption draws.)
Json describe_frame(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    const auto style = static_cast<unsigned long>(GetWindowLongPtrW(window, GWL_STYLE));
    return Json{{"style", style},
                {"menu", GetMenu(window) != nullptr},
                {"client", {client.right - client.left, client.bottom - client.top}}};
}

BOOL CALLBACK collect(HWND window, LPARAM list) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the list pointer comes back as LPARAM
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fputs("usage: window_text.exe TITLE [TIMEOUT_MS]\n", stderr);
        return 2;
    }
    const DWORD timeout = argc > 2 ? static_cast<DWORD>(_wtoi(argv[2])) : 30000;
    const DWORD start = GetTickCount();
    HWND found = nullptr;
    while ((found = FindWindowW(nullptr, argv[1])) == nullptr || !IsWindowVisible(found)) {
        if (GetTickCount() - start > timeout) {
            std::fputs("{\"found\":false}\n", stdout);
            return 1;
        }
        Sleep(50);
    }
    // Let the window finish laying out its controls.
    Sleep(300);
    std::vector<HWND> children;
    EnumChildWindows(found, collect, reinterpret_cast<LPARAM>(&children));
    std::vector<HWND> toplevel;
    EnumWindows(collect, reinterpret_cast<LPARAM>(&toplevel));

    Json controls = Json::array();
    for (HWND child : children) {
        controls.push_back(describe(child));
    }
    Json others = Json::array();
    for (HWND window : toplevel) {
        if (window != found && IsWindowVisible(window)) {
            others.push_back(describe(window));
        }
    }
    const Json seen{{"found", true},
                    {"window", describe(found)},
                    {"frame", describe_frame(found)},
                    {"controls", controls},
                    {"others", others}};
    const auto out = seen.dump(-1, ' ', false, Json::error_handler_t::replace) + '\n';
    std::fputs(out.c_str(), stdout);
    return 0;
}
