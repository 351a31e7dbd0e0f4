#pragma once

#include <windows.h>

#include <optional>

#include "recorder.hpp"

namespace standin {

// The program's own calls to the notification area and to DestroyMenu, seen
// by rewriting its import table while the stand-in is loaded: each tray call
// is recorded and passed on (NIM_SETVERSION is refused when STANDIN_TRAY is
// "legacy", as an older shell does), each DestroyMenu is recorded with
// whether its handle still was a menu.
void hook_program_imports();
void unhook_program_imports();

// An icon as the program registered it: its window, its number, the message
// it wants and whether it took version-4 messages.
struct RegisteredIcon {
    HWND window = nullptr;
    UINT id = 0;
    UINT callback = 0;
    bool version_4 = false;
};
std::optional<RegisteredIcon> registered_icon(UINT id);

}  // namespace standin
