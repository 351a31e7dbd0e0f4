#include "shell_hooks.hpp"

#include <shellapi.h>

#include <cstring>
#include <map>

namespace standin {
namespace {

using NotifyIcon = BOOL(WINAPI*)(DWORD, PNOTIFYICONDATAW);
using DestroyMenuFunction = BOOL(WINAPI*)(HMENU);

struct Hooks {
    NotifyIcon notify_icon = nullptr;
    DestroyMenuFunction destroy_menu = nullptr;
    std::map<UINT, RegisteredIcon> icons;
};

Hooks& hooks() {
    static Hooks instance;
    return instance;
}

// The import slot of `function` from `library` in the program's image.
void** import_slot(const char* library, const char* function) {
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const auto& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (directory.VirtualAddress == 0) {
        return nullptr;
    }
    for (auto* entry = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
         entry->Name != 0; ++entry) {
        if (_stricmp(reinterpret_cast<const char*>(base + entry->Name), library) != 0) {
            continue;
        }
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) {
                continue;
            }
            const auto* named =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(named->Name), function) == 0) {
                return reinterpret_cast<void**>(&slots->u1.Function);
            }
        }
    }
    return nullptr;
}

// Puts `value` into the slot and hands back what it held (nothing when the
// program does not import the function).
void* replace(const char* library, const char* function, void* value) {
    void** slot = import_slot(library, function);
    if (slot == nullptr) {
        return nullptr;
    }
    DWORD protection = 0;
    VirtualProtect(slot, sizeof(void*), PAGE_READWRITE, &protection);
    void* before = *slot;
    *slot = value;
    VirtualProtect(slot, sizeof(void*), protection, &protection);
    return before;
}

const char* notify_name(DWORD message) {
    switch (message) {
        case NIM_ADD:
            return "add";
        case NIM_MODIFY:
            return "modify";
        case NIM_DELETE:
            return "delete";
        case NIM_SETVERSION:
            return "setversion";
        default:
            return "other";
    }
}

BOOL WINAPI notify_icon(DWORD message, PNOTIFYICONDATAW data) {
    auto& h = hooks();
    BOOL result = FALSE;
    if (message == NIM_SETVERSION && setting("STANDIN_TRAY") == "legacy") {
        result = FALSE;
    } else {
        result = h.notify_icon(message, data);
    }
    if (result != FALSE) {
        auto& icon = h.icons[data->uID];
        icon.window = data->hWnd;
        icon.id = data->uID;
        if ((data->uFlags & NIF_MESSAGE) != 0 && message != NIM_SETVERSION &&
            message != NIM_DELETE) {
            icon.callback = data->uCallbackMessage;
        }
        if (message == NIM_ADD) {
            icon.version_4 = false;
        } else if (message == NIM_SETVERSION) {
            icon.version_4 = data->uVersion == NOTIFYICON_VERSION_4;
        } else if (message == NIM_DELETE) {
            h.icons.erase(data->uID);
        }
    }
    record(Json{{"call", "Shell_NotifyIconW"},
                {"message", notify_name(message)},
                {"id", data->uID},
                {"callback", data->uCallbackMessage},
                {"result", result != FALSE}});
    return result;
}

BOOL WINAPI destroy_menu(HMENU menu) {
    const bool was_menu = IsMenu(menu) != FALSE;
    record(Json{{"call", "DestroyMenu"}, {"was_menu", was_menu}});
    return hooks().destroy_menu(menu);
}

}  // namespace

void hook_program_imports() {
    auto& h = hooks();
    if (h.notify_icon == nullptr) {
        h.notify_icon = reinterpret_cast<NotifyIcon>(
            replace("shell32.dll", "Shell_NotifyIconW", reinterpret_cast<void*>(&notify_icon)));
    }
    if (h.destroy_menu == nullptr) {
        h.destroy_menu = reinterpret_cast<DestroyMenuFunction>(
            replace("user32.dll", "DestroyMenu", reinterpret_cast<void*>(&destroy_menu)));
    }
}

void unhook_program_imports() {
    auto& h = hooks();
    if (h.notify_icon != nullptr) {
        replace("shell32.dll", "Shell_NotifyIconW", reinterpret_cast<void*>(h.notify_icon));
        h.notify_icon = nullptr;
    }
    if (h.destroy_menu != nullptr) {
        replace("user32.dll", "DestroyMenu", reinterpret_cast<void*>(h.destroy_menu));
        h.destroy_menu = nullptr;
    }
}

std::optional<RegisteredIcon> registered_icon(UINT id) {
    const auto& icons = hooks().icons;
    if (auto found = icons.find(id); found != icons.end()) {
        return found->second;
    }
    return std::nullopt;
}

}  // namespace standin
