#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "../core/platform/path.hpp"
#include "../core/result.hpp"

namespace frelt::win32 {

// `path` made absolute against the working folder, as std::filesystem::absolute
// does (an absolute one as it is; unchanged when the system cannot resolve
// it); without bringing that function's file-operations unit into the executable.
platform::Path full_path(const platform::Path& path);

// One argument quoted so that the receiving program's command-line parser
// (CommandLineToArgvW rules) reads it back unchanged, spaces and quotes included.
std::wstring quote_argument(std::wstring_view argument);

// Hands `target` to its default handler, or to the program `with` as its one
// argument; no command interpreter is involved either way.
Result<void> shell_open(std::wstring_view target, std::optional<std::string_view> with);

// Opens each item's folder in the file manager with the item selected.
Result<void> reveal_in_folder(std::span<const platform::Path> paths);

}  // namespace frelt::win32
