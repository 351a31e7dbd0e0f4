#pragma once

#include <webkit2/webkit2.h>

#include "../core/handle.hpp"

namespace frelt::gtk {

// The boxed WebKit types the backend keeps, with their own ref/unref pairs.
using ScriptMessageReplyRef =
    Handle<RefTraits<WebKitScriptMessageReply, webkit_script_message_reply_ref,
                     webkit_script_message_reply_unref>>;
using UserScriptRef =
    Handle<RefTraits<WebKitUserScript, webkit_user_script_ref, webkit_user_script_unref>>;

}  // namespace frelt::gtk
