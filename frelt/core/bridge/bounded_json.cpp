#include "bounded_json.hpp"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

namespace frelt {
namespace {

using Members = Json::object_t::Container;

// For each member, the index of the first member with the same key, by
// ordering the indices by key: n log n comparisons whatever the keys are.
std::vector<std::size_t> first_of_each_key_ordered(const Members& members) {
    std::vector<std::uint32_t> order(members.size());
    std::iota(order.begin(), order.end(), 0U);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return members[a].first < members[b].first;
    });
    std::vector<std::size_t> first(members.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        bool same = i > 0 && members[order[i]].first == members[order[i - 1]].first;
        first[order[i]] = same ? first[order[i - 1]] : order[i];
    }
    return first;
}

// The same in one pass over an open-addressed table of indices (a node-based
// map spent most of a large object's time allocating and chasing its nodes).
// std::hash is not seeded, so a page can choose keys that share their hash; the
// probes are counted, and past a few per member the ordered way takes over.
std::optional<std::vector<std::size_t>> first_of_each_key_hashed(const Members& members) {
    std::size_t slots = 16;
    while (slots < 2 * members.size()) {
        slots *= 2;
    }
    // A slot keeps part of its key's hash beside the index, so a probe rarely
    // has to look at another member's key. A message's size bound keeps the
    // number of members far below 2^32.
    struct Slot {
        std::uint32_t index = 0;  // the member's index + 1; 0 when empty
        std::uint32_t hash = 0;
    };
    std::vector<Slot> table(slots);
    std::vector<std::size_t> first(members.size());
    std::hash<std::string_view> hash;
    // Ordinary keys in a table at most half full take about 1.5 probes each.
    std::size_t probes_left = 8 * members.size();
    for (std::size_t i = 0; i < members.size(); ++i) {
        std::string_view key = members[i].first;
        auto full = hash(key);
        auto part = static_cast<std::uint32_t>(full >> 32);
        std::size_t slot = full & (slots - 1);
        while (table[slot].index != 0 &&
               (table[slot].hash != part || members[table[slot].index - 1].first != key)) {
            if (probes_left == 0) {
                return std::nullopt;
            }
            --probes_left;
            slot = (slot + 1) & (slots - 1);
        }
        if (table[slot].index == 0) {
            table[slot] = {static_cast<std::uint32_t>(i + 1), part};
        }
        first[i] = table[slot].index - 1;
    }
    return first;
}

std::vector<std::size_t> first_of_each_key(const Members& members) {
    if (auto hashed = first_of_each_key_hashed(members)) {
        return std::move(*hashed);
    }
    return first_of_each_key_ordered(members);
}

// A key given twice keeps its first place and takes the last value.
void merge_repeated_keys(Json& object) {
    auto& members = static_cast<Members&>(*object.get_ptr<Json::object_t*>());
    if (members.size() < 2) {
        return;
    }
    // Small objects, nearly every one a page sends, are checked in place.
    if (members.size() <= 8) {
        bool repeated = false;
        for (std::size_t i = 1; i < members.size() && !repeated; ++i) {
            for (std::size_t j = 0; j < i && !repeated; ++j) {
                repeated = members[i].first == members[j].first;
            }
        }
        if (!repeated) {
            return;
        }
    }
    auto first = first_of_each_key(members);
    std::size_t kept = 0;
    std::vector<Json*> values(members.size(), nullptr);
    for (std::size_t i = 0; i < members.size(); ++i) {
        kept += first[i] == i ? 1 : 0;
        values[first[i]] = &members[i].second;
    }
    if (kept == members.size()) {
        return;
    }
    Json::object_t merged;
    auto& out = static_cast<Members&>(merged);
    out.reserve(kept);
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (first[i] == i) {
            out.emplace_back(members[i].first, std::move(*values[i]));
        }
    }
    *object.get_ptr<Json::object_t*>() = std::move(merged);
}

// Builds the value as nlohmann's own DOM reader does, except that members are
// appended instead of looked up one by one in the ordered object (which made
// a message of n keys cost n * n / 2 key comparisons), and that nesting is
// counted as the value is built, so the text is read once.
class BoundedBuilder {
public:
    explicit BoundedBuilder(Json& root) : m_root(root) {}

    bool null() { return put(nullptr); }
    bool boolean(bool value) { return put(value); }
    bool number_integer(Json::number_integer_t value) { return put(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return put(value); }
    bool number_float(Json::number_float_t value, const std::string& /*text*/) {
        return put(value);
    }
    bool string(std::string& value) { return put(std::move(value)); }
    bool binary(Json::binary_t& value) { return put(Json::binary(std::move(value))); }

    bool start_object(std::size_t /*size*/) { return open(Json::object()); }
    bool key(std::string& name) {
        auto& members = static_cast<Members&>(*m_open.back()->get_ptr<Json::object_t*>());
        members.emplace_back(std::move(name), nullptr);
        m_member = &members.back().second;
        return true;
    }
    bool end_object() {
        merge_repeated_keys(*m_open.back());
        m_open.pop_back();
        return true;
    }
    bool start_array(std::size_t /*size*/) { return open(Json::array()); }
    bool end_array() {
        m_open.pop_back();
        return true;
    }

    bool parse_error(std::size_t /*position*/, const std::string& /*token*/,
                     const nlohmann::detail::exception& /*error*/) {
        return false;
    }

    bool too_deep() const { return m_too_deep; }

private:
    // Where the next value goes: the root, the member just named, or the end of
    // the open array.
    Json* place(Json value) {
        if (m_open.empty()) {
            m_root = std::move(value);
            return &m_root;
        }
        auto* container = m_open.back();
        if (container->is_array()) {
            container->get_ptr<Json::array_t*>()->push_back(std::move(value));
            return &container->get_ptr<Json::array_t*>()->back();
        }
        *m_member = std::move(value);
        return m_member;
    }

    bool put(Json value) {
        place(std::move(value));
        return true;
    }

    bool open(Json container) {
        if (m_open.size() >= k_max_message_depth) {
            m_too_deep = true;
            return false;
        }
        m_open.push_back(place(std::move(container)));
        return true;
    }

    Json& m_root;
    std::vector<Json*> m_open;
    Json* m_member = nullptr;
    bool m_too_deep = false;
};

}  // namespace

std::string message_too_large() {
    return "the message is larger than the " +
           std::to_string(k_max_message_bytes / (std::size_t{1024} * 1024)) + " MiB (" +
           std::to_string(k_max_message_bytes) + " bytes) a message may hold";
}

Result<Json> parse_page_json(std::string_view text) {
    if (text.size() > k_max_message_bytes) {
        return Error{message_too_large()};
    }
    Json value;
    BoundedBuilder builder(value);
    if (!Json::sax_parse(text.begin(), text.end(), &builder)) {
        if (builder.too_deep()) {
            return Error{"the message nests arrays and objects more than " +
                         std::to_string(k_max_message_depth) + " levels deep"};
        }
        return Json(Json::value_t::discarded);
    }
    return value;
}

}  // namespace frelt
