#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "../acl/authority.hpp"
#include "../call/invoke.hpp"

namespace frelt {

// The document each web view shows now, as the core was told of it: a token
// per committed document, never reused, and the origin kind of its page,
// decided once when it committed.
class DocumentTable {
public:
    DocumentToken commit(std::string_view webview_label, OriginKind origin);
    // The web view is gone with its window.
    void forget(std::string_view webview_label);

    enum class State {
        current,     // the document its web view shows now
        gone,        // replaced by a newer one, or its web view is gone
        unrecorded,  // token 0 from a web view never reported: nothing to check
    };
    struct Lookup {
        State state = State::unrecorded;
        OriginKind origin = OriginKind::local;  // for `current`
    };
    Lookup find(std::string_view webview_label, DocumentToken document) const;

private:
    struct Shown {
        DocumentToken token = 0;
        OriginKind origin = OriginKind::local;
    };
    std::map<std::string, Shown, std::less<>> m_shown;
    DocumentToken m_next = 1;
};

}  // namespace frelt
