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

// A list of website data as a data manager's fetch hands it over: the list
// and a reference to each of its items.
struct WebsiteDataListTraits {
    using Value = GList*;
    static void release(GList* list) {
        g_list_free_full(list, reinterpret_cast<GDestroyNotify>(webkit_website_data_unref));
    }
};
using WebsiteDataList = Handle<WebsiteDataListTraits>;
// A list whose items someone else owns.
using GListPtr = Handle<FreeTraits<GList, g_list_free>>;

}  // namespace frelt::gtk
