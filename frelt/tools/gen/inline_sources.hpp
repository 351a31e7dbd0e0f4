#pragma once

#include <string_view>
#include <vector>

#include "../../core/assets/asset_table.hpp"

namespace frelt::gen {

// One inline script or style element of a document: its kind and the exact
// text between its tags, which is what a policy hash covers.
struct InlineSource {
    CspHashKind kind = CspHashKind::script;
    std::string_view text;
};

// The inline <script> elements (those without a src attribute) and <style>
// elements of an HTML document, in document order. Tag names are matched
// without regard to case; comments are skipped.
std::vector<InlineSource> inline_sources(std::string_view html);

}  // namespace frelt::gen
