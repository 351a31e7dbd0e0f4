#include "menu_args.hpp"

#include "../window_json.hpp"
#include "image_resource.hpp"
#include "menu_resources.hpp"

namespace frelt {
namespace {

Result<std::shared_ptr<MenuNode>> node_of(CommandContext& c, std::string_view key,
                                          std::uint32_t rid) {
    const auto* held = c.env.resources().get<MenuResource>(rid, c.call.source.webview_label);
    if (held == nullptr) {
        return arg_error(c, key,
                         "there is no menu or menu item with the id " + std::to_string(rid));
    }
    return held->node();
}

}  // namespace

Result<std::shared_ptr<MenuNode>> menu_item_arg(CommandContext& c, std::string_view key) {
    FRELT_TRY(auto rid, c.args.u32(key));
    return node_of(c, key, rid);
}

Result<std::shared_ptr<MenuNode>> container_arg(CommandContext& c, std::string_view key) {
    FRELT_TRY(auto node, menu_item_arg(c, key));
    if (!node->is_container()) {
        return arg_error(c, key,
                         "item " + std::to_string(node->rid) + " is a " +
                             std::string(menu_kind_name(node->kind())) +
                             " item, not a menu or submenu");
    }
    return node;
}

Result<std::vector<std::shared_ptr<MenuNode>>> items_arg(CommandContext& c, std::string_view key) {
    FRELT_TRY(const Json* list, c.args.value(key));
    if (!list->is_array()) {
        return arg_error(c, key,
                         "invalid type: " + describe_value(*list) + ", expected a sequence of ids");
    }
    std::vector<std::shared_ptr<MenuNode>> items;
    for (const auto& rid : *list) {
        if (!rid.is_number_unsigned() || rid.get<std::uint64_t>() > UINT32_MAX) {
            return arg_error(c, key, "invalid type: " + describe_value(rid) + ", expected an id");
        }
        FRELT_TRY(auto node, node_of(c, key, rid.get<std::uint32_t>()));
        items.push_back(std::move(node));
    }
    return items;
}

Result<std::optional<std::string_view>> optional_text_arg(CommandContext& c, std::string_view key) {
    FRELT_TRY(auto text, c.args.optional_string(key));
    if (text && text->size() > k_max_menu_text_bytes) {
        return arg_error(c, key,
                         "a text is at most " + std::to_string(k_max_menu_text_bytes) +
                             " bytes long, got " + std::to_string(text->size()));
    }
    return text;
}

Result<std::string_view> text_arg(CommandContext& c, std::string_view key) {
    FRELT_TRY(auto text, optional_text_arg(c, key));
    if (!text) {
        // Left out or null: the library's own wording for a missing string.
        return c.args.string(key);
    }
    return *text;
}

Result<std::shared_ptr<const RgbaImage>> icon_arg(CommandContext& c, std::string_view key) {
    FRELT_TRY(const Json* icon, c.args.optional_value(key));
    if (icon == nullptr) {
        return std::shared_ptr<const RgbaImage>();
    }
    if (icon->is_number_unsigned()) {
        auto rid = icon->get<std::uint64_t>();
        const auto* image = rid <= UINT32_MAX
                                ? c.env.resources().get<ImageResource>(
                                      static_cast<std::uint32_t>(rid), c.call.source.webview_label)
                                : nullptr;
        if (image == nullptr) {
            return arg_error(c, key, "there is no image with the id " + std::to_string(rid));
        }
        // Shown by as many items as name it, its pixels held once.
        return image->shared();
    }
    if (!icon->is_array()) {
        return arg_error(c, key,
                         "invalid type: " + describe_value(*icon) +
                             ", expected an image id or the bytes of a PNG file");
    }
    std::vector<std::uint8_t> file;
    file.reserve(icon->size());
    for (const auto& byte : *icon) {
        if (!byte.is_number_unsigned() || byte.get<std::uint64_t>() > 255) {
            return arg_error(c, key, "invalid type: " + describe_value(byte) + ", expected a byte");
        }
        file.push_back(static_cast<std::uint8_t>(byte.get<std::uint64_t>()));
    }
    // Each file decoded counts against the page's pixels, as an image does.
    auto& pixels = c.env.resources().pixels();
    auto decoded = decode_png(file, pixels.admission(c.call.source.webview_label));
    if (!decoded) {
        return arg_error(c, key, decoded.error().message);
    }
    return pixels.hold(c.call.source.webview_label, std::move(*decoded));
}

Result<std::optional<Accelerator>> accelerator_arg(CommandContext& c, std::string_view key) {
    FRELT_TRY(auto text, c.args.optional_string(key));
    if (!text) {
        return std::optional<Accelerator>();
    }
    auto parsed = parse_accelerator(*text);
    if (!parsed) {
        return arg_error(c, key, parsed.error().message);
    }
    return std::optional<Accelerator>(*parsed);
}

Result<std::string> window_arg(CommandContext& c) {
    FRELT_TRY(auto label, c.args.optional_string("window"));
    std::string window(label.value_or(c.call.source.window_label));
    if (find_window(c.env.runtime(), window) == nullptr) {
        return arg_error(c, "window", "there is no window labelled `" + window + "`");
    }
    return window;
}

Result<std::optional<PhysicalPosition>> position_arg(CommandContext& c, std::string_view key) {
    FRELT_TRY(const Json* at, c.args.optional_value(key));
    if (at == nullptr) {
        return std::optional<PhysicalPosition>();
    }
    auto coordinate = [&](const char* name) -> std::optional<std::int32_t> {
        if (!at->is_object() || !at->contains(name) || !(*at)[name].is_number_integer()) {
            return std::nullopt;
        }
        auto n = (*at)[name].get<std::int64_t>();
        if (n < INT32_MIN || n > INT32_MAX) {
            return std::nullopt;
        }
        return static_cast<std::int32_t>(n);
    };
    auto x = coordinate("x");
    auto y = coordinate("y");
    if (!x || !y) {
        return arg_error(c, key,
                         "expected {\"x\": integer, \"y\": integer}, got " + describe_value(*at));
    }
    return std::optional(PhysicalPosition{*x, *y});
}

Json item_json(const MenuNode& item) {
    Json out{{"rid", item.rid == 0 ? Json(nullptr) : Json(item.rid)},
             {"id", item.id},
             {"kind", menu_kind_name(item.kind())}};
    if (item.has_text()) {
        out["text"] = item.text;
        out["enabled"] = item.enabled;
    }
    if (item.kind() == MenuItemKind::check) {
        out["checked"] = item.checked;
    }
    if (item.accelerator) {
        out["accelerator"] = accelerator_text(*item.accelerator);
    }
    if (item.predefined) {
        out["item"] = predefined_name(*item.predefined);
    }
    return out;
}

}  // namespace frelt
