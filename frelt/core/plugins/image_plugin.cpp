// plugin:image|...: RGBA images held in the resource table.
//   new {"rgba": [bytes], "width", "height"} -> id
//   from_bytes (raw bytes of a PNG file, or {"bytes": [bytes]}) -> id
//   from_path {"path"} -> id (the file must be a PNG image)
//   rgba {"rid"} -> the RGBA bytes (a bytes answer)   size {"rid"} -> {"width", "height"}
// Every image counts against its web view's limits (image_limits.hpp).

#include <array>
#include <variant>

#include "../image/png_decode.hpp"
#include "../platform/file.hpp"
#include "../platform/path.hpp"
#include "../platform/path_text.hpp"
#include "command_table.hpp"
#include "image_resource.hpp"
#include "plugin_factories.hpp"
#include "table_plugin.hpp"

namespace frelt {
namespace {

// The name its commands are called by: "plugin:image|<command>".
constexpr std::string_view k_image_name = "image";

// Files larger than this are not read at all.
constexpr std::uint64_t k_max_file_bytes = 64ULL * 1024 * 1024;

Result<std::vector<std::uint8_t>> byte_list(CommandContext& c, std::string_view key) {
    FRELT_TRY(auto value, c.args.value(key));
    const Json& list = *value;
    auto bad = [&](const Json& got) {
        return arg_error(
            c, key,
            "invalid type: " + describe_value(got) + ", expected a sequence of bytes (0 to 255)");
    };
    if (!list.is_array()) {
        return bad(list);
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(list.size());
    for (const auto& item : list) {
        if (!item.is_number_unsigned() || item.get<std::uint64_t>() > 255) {
            return bad(item);
        }
        bytes.push_back(static_cast<std::uint8_t>(item.get<std::uint64_t>()));
    }
    return bytes;
}

Result<Json> add(CommandContext& c, Result<RgbaImage> decoded) {
    FRELT_TRY(auto image, std::move(decoded));
    auto& resources = c.env.resources();
    auto held = resources.pixels().hold(c.call.source.webview_label, std::move(image));
    FRELT_TRY(auto id, resources.add(c.call.source.webview_label,
                                     std::make_unique<ImageResource>(std::move(held))));
    return reply(id);
}

// The calling web view's pixel budget, asked before anything is decoded.
ImageAdmission budget(CommandContext& c) {
    return c.env.resources().pixels().admission(c.call.source.webview_label);
}

Result<Json> add_png(CommandContext& c, std::span<const std::uint8_t> file) {
    return add(c, decode_png(file, budget(c)));
}

// The file a path names, if it is a regular one of at most k_max_file_bytes.
Result<std::vector<std::uint8_t>> read_image_file(std::string_view path) {
    auto read = platform::read_regular_file(platform::path_from_utf8(path), k_max_file_bytes);
    if (auto* bytes = std::get_if<std::vector<std::uint8_t>>(&read)) {
        return std::move(*bytes);
    }
    switch (std::get<platform::FileRefusal>(read)) {
        case platform::FileRefusal::not_a_regular_file:
            return Error{"`" + std::string(path) + "` is not a readable file"};
        case platform::FileRefusal::too_large:
            return Error{"`" + std::string(path) + "` is too large for an image"};
        case platform::FileRefusal::read_failed:
            break;
    }
    return Error{"`" + std::string(path) + "` could not be read"};
}

Result<const RgbaImage*> image_arg(CommandContext& c) {
    FRELT_TRY(auto rid, c.args.u32("rid"));
    const auto* resource = c.env.resources().get<ImageResource>(rid, c.call.source.webview_label);
    if (resource == nullptr) {
        return Error{"there is no image with the id " + std::to_string(rid)};
    }
    return &resource->image();
}

constexpr std::array<PluginCommand, 5> k_image_commands{{
    {"new",
     [](CommandContext& c) -> Result<Json> {
         FRELT_TRY(auto width, c.args.u32("width"));
         FRELT_TRY(auto height, c.args.u32("height"));
         FRELT_TRY_VOID(budget(c)(width, height));
         std::uint64_t expected = std::uint64_t{width} * height * 4;
         FRELT_TRY(auto rgba, byte_list(c, "rgba"));
         if (rgba.size() != expected) {
             return failure("an image of " + std::to_string(width) + " x " +
                            std::to_string(height) + " pixels needs " + std::to_string(expected) +
                            " bytes of RGBA, got " + std::to_string(rgba.size()));
         }
         return add(c, RgbaImage{width, height, std::move(rgba)});
     }},
    {"from_bytes",
     [](CommandContext& c) -> Result<Json> {
         if (const auto* raw = std::get_if<std::vector<std::uint8_t>>(&c.call.payload)) {
             return add_png(c, *raw);
         }
         FRELT_TRY(auto bytes, byte_list(c, "bytes"));
         return add_png(c, bytes);
     }},
    {"from_path",
     [](CommandContext& c) -> Result<Json> {
         FRELT_TRY(auto path, c.args.path("path"));
         FRELT_TRY(auto bytes, read_image_file(path));
         return add_png(c, bytes);
     }},
    {"rgba",
     [](CommandContext& c) -> Result<Json> {
         FRELT_TRY(auto image, image_arg(c));
         // Raw bytes: a list of numbers would cost the host dozens of bytes a pixel.
         return reply(Json::binary(image->rgba));
     }},
    {"size",
     [](CommandContext& c) -> Result<Json> {
         FRELT_TRY(auto image, image_arg(c));
         return reply({{"width", image->width}, {"height", image->height}});
     }},
}};
static_assert(serves_only_listed(k_image_name, k_image_commands));

}  // namespace

std::unique_ptr<Plugin> make_image_plugin() {
    return make_table_plugin(k_image_name, k_image_commands);
}

}  // namespace frelt
