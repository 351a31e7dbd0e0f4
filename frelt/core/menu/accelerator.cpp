#include "accelerator.hpp"

#include <algorithm>
#include <array>
#include <cctype>

#include "../ascii.hpp"
#include "../enum_names.hpp"

namespace frelt {
namespace {

struct Named {
    std::string_view spelling;
    std::uint8_t modifier;
};

constexpr std::array<Named, 12> k_modifiers{{
    {"ctrl", k_modifier_ctrl},
    {"control", k_modifier_ctrl},
    // A page written for several desktops says "the platform's command key".
    {"cmdorctrl", k_modifier_ctrl},
    {"commandorcontrol", k_modifier_ctrl},
    {"shift", k_modifier_shift},
    {"alt", k_modifier_alt},
    {"option", k_modifier_alt},
    {"altgr", k_modifier_alt},
    {"super", k_modifier_super},
    {"meta", k_modifier_super},
    {"cmd", k_modifier_super},
    {"command", k_modifier_super},
}};

constexpr EnumNames<NamedKey, 20> k_named_keys{{
    {NamedKey::enter, "Enter"},
    {NamedKey::escape, "Escape"},
    {NamedKey::space, "Space"},
    {NamedKey::tab, "Tab"},
    {NamedKey::backspace, "Backspace"},
    {NamedKey::delete_key, "Delete"},
    {NamedKey::insert, "Insert"},
    {NamedKey::home, "Home"},
    {NamedKey::end, "End"},
    {NamedKey::page_up, "PageUp"},
    {NamedKey::page_down, "PageDown"},
    {NamedKey::up, "Up"},
    {NamedKey::down, "Down"},
    {NamedKey::left, "Left"},
    {NamedKey::right, "Right"},
    {NamedKey::plus, "Plus"},
    {NamedKey::minus, "Minus"},
    {NamedKey::comma, "Comma"},
    {NamedKey::period, "Period"},
    {NamedKey::slash, "Slash"},
}};

Key named_key(NamedKey named) {
    Key key;
    key.kind = Key::Kind::named;
    key.named = named;
    return key;
}

Result<Key> parse_key(std::string_view text) {
    if (text.size() == 1 && std::isalnum(static_cast<unsigned char>(text[0])) != 0) {
        Key key;
        const bool digit = std::isdigit(static_cast<unsigned char>(text[0])) != 0;
        key.kind = digit ? Key::Kind::digit : Key::Kind::letter;
        key.symbol = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
        return key;
    }
    auto name = ascii_lower(text);
    // F1 to F24, written without a leading zero.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f' && name[1] != '0') {
        int number = 0;
        for (char c : name.substr(1)) {
            if (std::isdigit(static_cast<unsigned char>(c)) == 0) {
                number = -1;
                break;
            }
            number = number * 10 + (c - '0');
        }
        if (number >= 1 && number <= 24) {
            Key key;
            key.kind = Key::Kind::function;
            key.number = static_cast<std::uint8_t>(number);
            return key;
        }
    }
    if (name == "return") {
        return named_key(NamedKey::enter);
    }
    if (name == "esc") {
        return named_key(NamedKey::escape);
    }
    for (const auto& entry : k_named_keys) {
        if (ascii_lower(entry.name) == name) {
            return named_key(entry.value);
        }
    }
    return Error{"`" + std::string(text) + "` is not a key an accelerator can name"};
}

}  // namespace

std::string key_text(const Key& key) {
    switch (key.kind) {
        case Key::Kind::letter:
        case Key::Kind::digit:
            return std::string(1, key.symbol);
        case Key::Kind::function:
            return "F" + std::to_string(key.number);
        case Key::Kind::named:
            return std::string(name_of(k_named_keys, key.named));
    }
    return {};
}

Result<Accelerator> parse_accelerator(std::string_view text) {
    Accelerator accelerator;
    bool have_key = false;
    std::size_t start = 0;
    while (start <= text.size()) {
        auto end = text.find('+', start);
        auto part = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        if (part.empty()) {
            return Error{"the accelerator `" + std::string(text) + "` has an empty part"};
        }
        if (have_key) {
            return Error{"the accelerator `" + std::string(text) + "` names more than one key"};
        }
        auto name = ascii_lower(part);
        const auto* modifier = std::ranges::find(k_modifiers, name, &Named::spelling);
        if (modifier != k_modifiers.end()) {
            accelerator.modifiers |= modifier->modifier;
        } else {
            FRELT_TRY(accelerator.key, parse_key(part));
            have_key = true;
        }
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    if (!have_key) {
        return Error{"the accelerator `" + std::string(text) + "` names no key"};
    }
    // A key alone (or with Shift) would take it from every text field of the
    // page: only function keys and Escape do nothing there.
    const bool function_key = accelerator.key.kind == Key::Kind::function;
    if ((accelerator.modifiers & ~k_modifier_shift) == 0 && !function_key &&
        accelerator.key != named_key(NamedKey::escape)) {
        return Error{"the accelerator `" + std::string(text) +
                     "` needs Ctrl, Alt or Super with that key"};
    }
    return accelerator;
}

std::string accelerator_text(const Accelerator& accelerator) {
    std::string text;
    if ((accelerator.modifiers & k_modifier_ctrl) != 0) {
        text += "Ctrl+";
    }
    if ((accelerator.modifiers & k_modifier_alt) != 0) {
        text += "Alt+";
    }
    if ((accelerator.modifiers & k_modifier_shift) != 0) {
        text += "Shift+";
    }
    if ((accelerator.modifiers & k_modifier_super) != 0) {
        text += "Super+";
    }
    return text + key_text(accelerator.key);
}

}  // namespace frelt
