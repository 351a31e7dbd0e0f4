#include "windows_path.hpp"

#include <algorithm>
#include <vector>

namespace frelt::platform {
namespace {

bool is_separator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

bool is_drive_letter(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

// The lengths of the root name and of the root name with the root folder's
// separators.
struct Root {
    std::size_t name = 0;
    std::size_t end = 0;
};

// A drive ("C:") is the only root name: the standard library here reads
// "\\server" as a root folder and a name, and the shell keeps that reading.
Root root_of(std::wstring_view text) {
    Root root;
    if (text.size() >= 2 && is_drive_letter(text[0]) && text[1] == L':') {
        root.name = 2;
    }
    root.end = root.name;
    while (root.end < text.size() && is_separator(text[root.end])) {
        ++root.end;
    }
    return root;
}

// Where the last name of the part after the root starts: the text's end when
// it ends with a separator.
std::size_t filename_start(std::wstring_view text, const Root& root) {
    std::size_t start = text.size();
    while (start > root.end && !is_separator(text[start - 1])) {
        --start;
    }
    return start;
}

}  // namespace

std::wstring WindowsPath::generic_wstring() const {
    std::wstring out;
    out.reserve(m_text.size());
    for (wchar_t c : m_text) {
        if (!is_separator(c)) {
            out += c;
        } else if (out.empty() || out.back() != L'/') {
            out += L'/';
        }
    }
    return out;
}

WindowsPath WindowsPath::root_name() const {
    return WindowsPath(m_text.substr(0, root_of(m_text).name));
}

bool WindowsPath::has_root_name() const {
    return root_of(m_text).name > 0;
}

bool WindowsPath::has_root_directory() const {
    auto root = root_of(m_text);
    return root.end > root.name;
}

WindowsPath WindowsPath::filename() const {
    return WindowsPath(m_text.substr(filename_start(m_text, root_of(m_text))));
}

WindowsPath WindowsPath::extension() const {
    std::wstring name = filename().native();
    if (name == L"." || name == L"..") {
        return {};
    }
    auto dot = name.rfind(L'.');
    if (dot == std::wstring::npos || dot == 0) {
        return {};
    }
    return WindowsPath(name.substr(dot));
}

WindowsPath WindowsPath::parent_path() const {
    auto root = root_of(m_text);
    if (root.end == m_text.size()) {
        return *this;
    }
    std::size_t end = filename_start(m_text, root);
    while (end > root.end && is_separator(m_text[end - 1])) {
        --end;
    }
    return WindowsPath(m_text.substr(0, end));
}

WindowsPath WindowsPath::lexically_normal() const {
    if (m_text.empty()) {
        return {};
    }
    auto root = root_of(m_text);
    std::wstring out = m_text.substr(0, root.name);
    std::replace(out.begin(), out.end(), L'/', k_separator);
    const bool rooted = root.end > root.name;
    if (rooted) {
        out += k_separator;
    }
    // The names after the root, "." and "name\.." folded away; a separator at
    // the end stays unless the last name is "..".
    std::vector<std::wstring_view> names;
    bool trailing = false;
    std::wstring_view rest = std::wstring_view(m_text).substr(root.end);
    while (!rest.empty()) {
        auto cut = std::find_if(rest.begin(), rest.end(), is_separator);
        std::wstring_view name = rest.substr(0, static_cast<std::size_t>(cut - rest.begin()));
        auto after = std::find_if_not(cut, rest.end(), is_separator);
        const bool last = after == rest.end();
        const bool followed = cut != rest.end();
        rest.remove_prefix(static_cast<std::size_t>(after - rest.begin()));
        if (name == L".") {
            trailing = last || trailing;
            continue;
        }
        if (name == L"..") {
            if (!names.empty() && names.back() != L"..") {
                names.pop_back();
                trailing = last;
                continue;
            }
            if (rooted) {
                trailing = last;
                continue;
            }
        }
        names.push_back(name);
        trailing = followed && name != L"..";
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) {
            out += k_separator;
        }
        out += names[i];
    }
    if (trailing && !names.empty()) {
        out += k_separator;
    }
    return WindowsPath(out.empty() ? std::wstring(L".") : out);
}

WindowsPath& WindowsPath::operator/=(const WindowsPath& other) {
    if (other.is_absolute() || (other.has_root_name() && other.root_name() != root_name())) {
        return *this = other;
    }
    auto other_root = root_of(other.m_text);
    if (other_root.end > other_root.name) {
        m_text = root_name().native() + other.m_text.substr(other_root.name);
        return *this;
    }
    if (has_filename() || (!has_root_directory() && is_absolute())) {
        m_text += k_separator;
    }
    m_text += other.m_text.substr(other_root.name);
    return *this;
}

}  // namespace frelt::platform
