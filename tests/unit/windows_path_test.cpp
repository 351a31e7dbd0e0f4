#include "frelt/core/platform/windows_path.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using frelt::platform::WindowsPath;

// What the standard library's own path answers on Windows for each case, read
// from it under Wine: the executable's path type must answer the same.
struct Case {
    const wchar_t* path;
    const wchar_t* filename;
    const wchar_t* extension;
    const wchar_t* parent;
    const wchar_t* normal;
    bool absolute;
    const wchar_t* then_y;      // path / "y"
    const wchar_t* under_base;  // "C:\base" / path
    const wchar_t* generic;
};

constexpr Case k_cases[] = {
    {L"C:\\a\\b", L"b", L"", L"C:\\a", L"C:\\a\\b", true, L"C:\\a\\b\\y", L"C:\\a\\b", L"C:/a/b"},
    {L"C:/a/b/", L"", L"", L"C:/a/b", L"C:\\a\\b\\", true, L"C:/a/b/y", L"C:/a/b/", L"C:/a/b/"},
    {L"C:a", L"a", L"", L"C:", L"C:a", false, L"C:a\\y", L"C:\\base\\a", L"C:a"},
    {L"C:", L"", L"", L"C:", L"C:", false, L"C:y", L"C:\\base\\", L"C:"},
    {L"\\a", L"a", L"", L"\\", L"\\a", false, L"\\a\\y", L"C:\\a", L"/a"},
    {L"\\\\server\\share\\x", L"x", L"", L"\\\\server\\share", L"\\server\\share\\x", false,
     L"\\\\server\\share\\x\\y", L"C:\\\\server\\share\\x", L"/server/share/x"},
    {L"//server/x", L"x", L"", L"//server", L"\\server\\x", false, L"//server/x\\y",
     L"C://server/x", L"/server/x"},
    {L"a", L"a", L"", L"", L"a", false, L"a\\y", L"C:\\base\\a", L"a"},
    {L"a\\b\\", L"", L"", L"a\\b", L"a\\b\\", false, L"a\\b\\y", L"C:\\base\\a\\b\\", L"a/b/"},
    {L"a//b", L"b", L"", L"a", L"a\\b", false, L"a//b\\y", L"C:\\base\\a//b", L"a/b"},
    {L".", L".", L"", L"", L".", false, L".\\y", L"C:\\base\\.", L"."},
    {L"..", L"..", L"", L"", L"..", false, L"..\\y", L"C:\\base\\..", L".."},
    {L"a/.", L".", L"", L"a", L"a\\", false, L"a/.\\y", L"C:\\base\\a/.", L"a/."},
    {L"./a", L"a", L"", L".", L"a", false, L"./a\\y", L"C:\\base\\./a", L"./a"},
    {L"a/./b/", L"", L"", L"a/./b", L"a\\b\\", false, L"a/./b/y", L"C:\\base\\a/./b/", L"a/./b/"},
    {L"foo/bar/..", L"..", L"", L"foo/bar", L"foo\\", false, L"foo/bar/..\\y",
     L"C:\\base\\foo/bar/..", L"foo/bar/.."},
    {L"a/..", L"..", L"", L"a", L".", false, L"a/..\\y", L"C:\\base\\a/..", L"a/.."},
    {L"../", L"", L"", L"..", L"..", false, L"../y", L"C:\\base\\../", L"../"},
    {L"a/../..", L"..", L"", L"a/..", L"..", false, L"a/../..\\y", L"C:\\base\\a/../..",
     L"a/../.."},
    {L"/../a", L"a", L"", L"/..", L"\\a", false, L"/../a\\y", L"C:/../a", L"/../a"},
    {L"C:..\\x", L"x", L"", L"C:..", L"C:..\\x", false, L"C:..\\x\\y", L"C:\\base\\..\\x",
     L"C:../x"},
    {L"C:\\..\\x", L"x", L"", L"C:\\..", L"C:\\x", true, L"C:\\..\\x\\y", L"C:\\..\\x", L"C:/../x"},
    {L"x/.profile", L".profile", L"", L"x", L"x\\.profile", false, L"x/.profile\\y",
     L"C:\\base\\x/.profile", L"x/.profile"},
    {L"x/file.tar.gz", L"file.tar.gz", L".gz", L"x", L"x\\file.tar.gz", false, L"x/file.tar.gz\\y",
     L"C:\\base\\x/file.tar.gz", L"x/file.tar.gz"},
    {L"x/a.", L"a.", L".", L"x", L"x\\a.", false, L"x/a.\\y", L"C:\\base\\x/a.", L"x/a."},
};

std::string shown(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

TEST(WindowsPath, AnswersAsTheStandardPathDoesOnWindows) {
    for (const auto& c : k_cases) {
        SCOPED_TRACE(shown(c.path));
        WindowsPath path(c.path);
        EXPECT_EQ(shown(path.filename().native()), shown(c.filename));
        EXPECT_EQ(shown(path.extension().native()), shown(c.extension));
        EXPECT_EQ(shown(path.parent_path().native()), shown(c.parent));
        EXPECT_EQ(shown(path.lexically_normal().native()), shown(c.normal));
        EXPECT_EQ(path.is_absolute(), c.absolute);
        EXPECT_EQ(shown((path / L"y").native()), shown(c.then_y));
        EXPECT_EQ(shown((WindowsPath(L"C:\\base") / path).native()), shown(c.under_base));
        EXPECT_EQ(shown(path.generic_wstring()), shown(c.generic));
    }
}

}  // namespace
