#include "documents.hpp"

namespace frelt {

DocumentToken DocumentTable::commit(std::string_view webview_label, OriginKind origin) {
    auto token = m_next++;
    auto it = m_shown.find(webview_label);
    if (it == m_shown.end()) {
        m_shown.emplace(std::string(webview_label), Shown{token, origin});
    } else {
        it->second = {token, origin};
    }
    return token;
}

void DocumentTable::forget(std::string_view webview_label) {
    if (auto it = m_shown.find(webview_label); it != m_shown.end()) {
        m_shown.erase(it);
    }
}

DocumentTable::Lookup DocumentTable::find(std::string_view webview_label,
                                          DocumentToken document) const {
    auto it = m_shown.find(webview_label);
    if (it == m_shown.end()) {
        return {document == 0 ? State::unrecorded : State::gone, OriginKind::local};
    }
    if (it->second.token != document) {
        return {State::gone, OriginKind::local};
    }
    return {State::current, it->second.origin};
}

}  // namespace frelt
