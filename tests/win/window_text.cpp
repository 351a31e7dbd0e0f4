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
#include <string>
#include <vector>

namespace {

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

std::string json_string(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out.push_back(static_cast<char>(c));
                }
        }
    }
    return out + "\"";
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

std::string describe(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    const auto style = static_cast<unsigned long>(GetWindowLongPtrW(window, GWL_STYLE));
    // A static control showing an icon holds it as its image.
    const bool has_icon =
        (style & SS_TYPEMASK) == SS_ICON && SendMessageW(window, STM_GETIMAGE, IMAGE_ICON, 0) != 0;
    return "{\"class\":" + json_string(utf8(class_of(window))) +
           ",\"text\":" + json_string(utf8(window_text(window))) +
           ",\"visible\":" + (IsWindowVisible(window) ? "true" : "false") +
           ",\"icon\":" + (has_icon ? "true" : "false") + ",\"rect\":[" +
           std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
           std::to_string(rect.right) + "," + std::to_string(rect.bottom) + "]}";
}

// What a top-level window shows of its frame: styles, menu and client area.
// (Its icons cannot be asked for from another process under Wine: WM_GETICON
// answers nothing there, so tests look at the icon the caption draws.)
std::string describe_frame(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    const auto style = static_cast<unsigned long>(GetWindowLongPtrW(window, GWL_STYLE));
    return "{\"style\":" + std::to_string(style) +
           ",\"menu\":" + (GetMenu(window) != nullptr ? "true" : "false") + ",\"client\":[" +
           std::to_string(client.right - client.left) + "," +
           std::to_string(client.bottom - client.top) + "]}";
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

    std::string out = "{\"found\":true,\"window\":" + describe(found) +
                      ",\"frame\":" + describe_frame(found) + ",\"controls\":[";
    for (std::size_t i = 0; i < children.size(); ++i) {
        out += (i ? "," : "") + describe(children[i]);
    }
    out += "],\"others\":[";
    bool first = true;
    for (HWND window : toplevel) {
        if (window == found || !IsWindowVisible(window)) {
            continue;
        }
        out += (first ? "" : ",") + describe(window);
        first = false;
    }
    out += "]}\n";
    std::fputs(out.c_str(), stdout);
    return 0;
}
