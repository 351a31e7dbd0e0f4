#include "shell_open.hpp"

#include <algorithm>

#include "win32_handles.hpp"

namespace frelt::win32 {
namespace {

// Item lists from SHParseDisplayName belong to the caller.
struct ItemListTraits {
    using Value = PIDLIST_ABSOLUTE;
    static void release(PIDLIST_ABSOLUTE value) { CoTaskMemFree(value); }
};
using ItemList = Handle<ItemListTraits>;

}  // namespace

std::wstring quote_argument(std::wstring_view argument) {
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled, and the quote escaped.
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted.push_back(c);
    }
    // Before the closing quote, too.
    quoted.append(backslashes * 2, L'\\');
    quoted.push_back(L'"');
    return quoted;
}

Result<void> shell_open(std::wstring_view target, std::optional<std::string_view> with) {
    std::wstring file(target);
    std::wstring parameters;
    if (with) {
        file = platform::widen(*with);
        parameters = quote_argument(target);
    }
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = file.c_str();
    info.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (ShellExecuteExW(&info) == FALSE) {
        return Error{"cannot open " + platform::narrow(target) + ": " +
                     platform::describe_system_error(GetLastError())};
    }
    return {};
}

platform::Path full_path(const platform::Path& path) {
    if (path.empty() || path.is_absolute()) {
        return path;
    }
    // A run of separators at the start counts as one ("//" alone would be read
    // as the start of a network name).
    std::wstring_view name = path.native();
    if (path.has_root_directory()) {
        auto first = name.find_first_not_of(L"/\\");
        name.remove_prefix(std::min(name.size(), first) - 1);
    }
    std::wstring text(name);
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetFullPathNameW(text.c_str(), static_cast<DWORD>(buffer.size()),
                                        buffer.data(), nullptr);
        if (length == 0) {
            return path;
        }
        // Too small, the length asked for counts the terminator; else it does not.
        if (length < buffer.size()) {
            buffer.resize(length);
            return platform::Path(std::move(buffer));
        }
        buffer.resize(length);
    }
}

Result<void> reveal_in_folder(std::span<const platform::Path> paths) {
    for (const auto& path : paths) {
        auto absolute = full_path(path);
        ItemList item;
        HRESULT parsed = SHParseDisplayName(absolute.c_str(), nullptr, item.out(), 0, nullptr);
        if (FAILED(parsed) || !item) {
            return Error{"cannot find " + platform::narrow(absolute.native())};
        }
        if (FAILED(SHOpenFolderAndSelectItems(item.get(), 0, nullptr, 0))) {
            return Error{"cannot show " + platform::narrow(absolute.native()) + " in its folder"};
        }
    }
    return {};
}

}  // namespace frelt::win32
