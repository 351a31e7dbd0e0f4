#include "missing_runtime_dialog.hpp"

#include <string>

#include "win32_handles.hpp"

namespace frelt::win32 {
namespace {

std::wstring dialog_text() {
    const std::wstring url(runtime_download_url);
    return L"Could not find the WebView2 Runtime.\n\n"
           L"Make sure it is installed or download it from <A HREF=\"" +
           url + L"\">" + url +
           L"</A>\n\n"
           L"You may have it installed on another user account, but it is not available for "
           L"this one.\n";
}

HRESULT CALLBACK on_dialog_event(HWND /*dialog*/, UINT notification, WPARAM /*w*/, LPARAM l,
                                 LONG_PTR /*data*/) {
    if (notification == TDN_HYPERLINK_CLICKED) {
        const auto* href = reinterpret_cast<const wchar_t*>(l);  // NOLINT: the notification's type
        ShellExecuteW(nullptr, L"open", href, nullptr, nullptr, SW_SHOWNORMAL);
    }
    return S_OK;
}

}  // namespace

void show_missing_runtime_dialog() {
    const auto text = dialog_text();
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof(config);
    config.hInstance = GetModuleHandleW(nullptr);
    // Escape and the close box count as OK.
    config.dwFlags = TDF_ENABLE_HYPERLINKS | TDF_ALLOW_DIALOG_CANCELLATION;
    config.dwCommonButtons = TDCBF_OK_BUTTON;
    config.pszWindowTitle = L"Error";
    config.pszMainIcon = TD_ERROR_ICON;
    config.pszContent = text.c_str();
    config.pfCallback = on_dialog_event;
    // The executable's manifest binds version 6 of the common controls, the
    // one that has the task dialog.
    TaskDialogIndirect(&config, nullptr, nullptr, nullptr);
}

}  // namespace frelt::win32
