#include "code_writer.hpp"
#include "emitters.hpp"

namespace frelt::gen {

std::string emit_header() {
    return std::string(generated_banner) + R"(#pragma once

#include <span>
#include <string_view>

#include "frelt/core/context.hpp"

namespace app_generated {

// The application context, built from the configuration at build time.
frelt::Context generate_context();

frelt::AssetTable asset_table();
frelt::Authority authority();
frelt::Icon default_window_icon();
std::span<const std::string_view> global_scripts();

}  // namespace app_generated
)";
}

}  // namespace frelt::gen
