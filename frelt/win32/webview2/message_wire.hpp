#pragma once

#include <string>
#include <string_view>

#include "../../core/host.hpp"
#include "types.hpp"

namespace frelt::win32::webview2 {

// A posted text as the core reads it: the whole text when it is within the
// message bound, otherwise only its head (which holds the transport's id),
// so that nothing over the bound is ever copied.
struct PostedText {
    std::string text;
    PostedSize size = PostedSize::within_bound;
};
PostedText posted_text(const wchar_t* text);

// The core's answer text as the JSON text of one string, for
// PostWebMessageAsJson (which, unlike posting a plain string, keeps a NUL).
std::wstring answer_json(std::string_view text);

}  // namespace frelt::win32::webview2
