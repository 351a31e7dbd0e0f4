// The floor of the dialog benchmark: a plain Win32 program that does nothing
// but show the same task dialog vorle shows when the web view runtime is
// missing, with the same manifest, then exits with 101.
// <windows.h> first: <commctrl.h> relies on it.
// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    static const wchar_t text[] =
        L"Could not find the WebView2 Runtime.\n\n"
        L"Make sure it is installed or download it from <A "
        L"HREF=\"https://developer.microsoft.com/en-us/microsoft-edge/webview2/\">"
        L"https://developer.microsoft.com/en-us/microsoft-edge/webview2/</A>\n\n"
        L"You may have it installed on another user account, but it is not available for this "
        L"one.\n";
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof(config);
    config.hInstance = instance;
    config.dwFlags = TDF_ENABLE_HYPERLINKS | TDF_ALLOW_DIALOG_CANCELLATION;
    config.dwCommonButtons = TDCBF_OK_BUTTON;
    config.pszWindowTitle = L"Error";
    config.pszMainIcon = TD_ERROR_ICON;
    config.pszContent = text;
    TaskDialogIndirect(&config, nullptr, nullptr, nullptr);
    return 101;
}
