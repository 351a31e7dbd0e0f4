#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace frelt::platform {

// A Windows path: UTF-16 text with "\" or "/" between names, an optional root
// name (a drive, "C:") and root folder. The few operations the shell needs,
// by the rules std::filesystem::path follows on Windows. The executable uses it
// there in place of std::filesystem::path, which would bring the standard
// library's whole locale machinery along (its conversions to narrow text).
class WindowsPath {
public:
    static constexpr wchar_t k_separator = L'\\';

    // Not explicit, as the standard path's are: text passes where a path is taken.
    WindowsPath() = default;
    WindowsPath(std::wstring text) : m_text(std::move(text)) {}
    WindowsPath(std::wstring_view text) : m_text(text) {}
    WindowsPath(const wchar_t* text) : m_text(text) {}

    const std::wstring& native() const { return m_text; }
    const std::wstring& wstring() const { return m_text; }
    const wchar_t* c_str() const { return m_text.c_str(); }
    bool empty() const { return m_text.empty(); }
    // The text with one "/" between names.
    std::wstring generic_wstring() const;

    WindowsPath root_name() const;
    bool has_root_name() const;
    bool has_root_directory() const;
    bool has_filename() const { return !filename().empty(); }
    // Both a root name and a root folder: "C:\a" is, "\a" and "C:a" are not.
    bool is_absolute() const { return has_root_name() && has_root_directory(); }

    WindowsPath filename() const;
    WindowsPath extension() const;
    WindowsPath parent_path() const;
    WindowsPath lexically_normal() const;

    WindowsPath& operator/=(const WindowsPath& other);
    friend WindowsPath operator/(WindowsPath left, const WindowsPath& right) {
        left /= right;
        return left;
    }
    friend bool operator==(const WindowsPath&, const WindowsPath&) = default;

private:
    std::wstring m_text;
};

}  // namespace frelt::platform
