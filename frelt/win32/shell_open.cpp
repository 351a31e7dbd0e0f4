#include "shell_open.hpp"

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

Result<void> reveal_in_folder(std::span<const std::filesystem::path> paths) {
    for (const auto& path : paths) {
        auto absolute = std::filesystem::absolute(path);
        ItemList item;
        HRESULT parsed = SHParseDisplayName(absolute.c_str(), nullptr, item.out(), 0, nullptr);
        if (FAILED(parsed) || !item) {
            return Error{"cannot find " + absolute.string()};
        }
        if (FAILED(SHOpenFolderAndSelectItems(item.get(), 0, nullptr, 0))) {
            return Error{"cannot show " + absolute.string() + " in its folder"};
        }
    }
    return {};
}

}  // namespace frelt::win32
