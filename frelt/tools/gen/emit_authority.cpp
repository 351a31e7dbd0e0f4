// Resolves the application's capability files against the shell's catalogues
// and writes the result as constant arrays behind app_generated::authority().

#include <map>
#include <sstream>

#include "../inputs/capability.hpp"
#include "../inputs/catalogues.hpp"
#include "code_writer.hpp"
#include "emitters.hpp"

namespace frelt::gen {
namespace {

std::string view(std::string_view text) {
    return "std::string_view{" + cpp_string_literal(text) + ", " + std::to_string(text.size()) +
           "}";
}

// Writes each distinct list once and hands back the name of its array (or "{}"
// for an empty list, which needs no array).
class ArrayWriter {
public:
    explicit ArrayWriter(std::ostream& out) : m_out(out) {}

    std::string strings(const std::vector<std::string>& items) {
        if (items.empty()) {
            return "{}";
        }
        auto [it, added] =
            m_strings.emplace(items, "k_strings_" + std::to_string(m_strings.size()));
        if (added) {
            m_out << "constexpr std::string_view " << it->second << "[] = {";
            for (const auto& item : items) {
                m_out << view(item) << ", ";
            }
            m_out << "};\n";
        }
        return it->second;
    }

    std::string json_texts(const std::vector<Json>& values) {
        std::vector<std::string> texts;
        texts.reserve(values.size());
        for (const auto& value : values) {
            texts.push_back(value.dump());
        }
        return strings(texts);
    }

    std::string entries(const std::vector<OwnedEntry>& entries) {
        std::string key;
        for (const auto& entry : entries) {
            key += entry_text(entry) + "\n";
        }
        auto [it, added] = m_entries.emplace(key, "k_entries_" + std::to_string(m_entries.size()));
        if (added) {
            m_out << "constexpr frelt::ResolvedEntry " << it->second << "[] = {\n";
            for (const auto& entry : entries) {
                m_out << "    " << entry_text(entry) << ",\n";
            }
            m_out << "};\n";
        }
        return it->second;
    }

private:
    std::string entry_text(const OwnedEntry& entry) {
        return std::string("{") +
               (entry.origin == OriginKind::local ? "frelt::OriginKind::local"
                                                  : "frelt::OriginKind::remote") +
               ", " + view(entry.remote_url) + ", " + strings(entry.windows) + ", " +
               strings(entry.webviews) + ", " +
               (entry.scope ? "std::uint32_t{" + std::to_string(*entry.scope) + "}"
                            : std::string("std::nullopt")) +
               "}";
    }

    std::ostream& m_out;
    std::map<std::vector<std::string>, std::string> m_strings;
    std::map<std::string, std::string> m_entries;
};

std::string command_table(std::ostream& out, ArrayWriter& arrays, std::string_view name,
                          const std::map<std::string, std::vector<OwnedEntry>>& table) {
    if (table.empty()) {
        return "{}";
    }
    std::vector<std::pair<std::string, std::string>> rows;
    rows.reserve(table.size());
    for (const auto& [command, entries] : table) {
        rows.emplace_back(command, arrays.entries(entries));
    }
    out << "constexpr frelt::CommandEntries " << name << "[] = {\n";
    for (const auto& [command, entries] : rows) {
        out << "    {" << view(command) << ", " << entries << "},\n";
    }
    out << "};\n";
    return std::string(name);
}

Result<std::vector<Capability>> read_capabilities(const std::vector<std::filesystem::path>& files,
                                                  const Config& config) {
    std::vector<Capability> capabilities;
    for (const auto& file : files) {
        FRELT_TRY(auto text, read_file(file));
        auto json = Json::parse(text, nullptr, false);
        if (json.is_discarded()) {
            return Error{file.string() + ": not valid JSON"};
        }
        FRELT_TRY(auto capability, read_capability(json, file.string()));
        capabilities.push_back(std::move(capability));
    }
    // A configuration that lists capabilities picks those; otherwise every file counts.
    const auto& listed = config.app.security.capabilities;
    if (listed.empty()) {
        return capabilities;
    }
    std::vector<Capability> picked;
    for (const auto& identifier : listed) {
        auto it = std::find_if(capabilities.begin(), capabilities.end(),
                               [&](const auto& c) { return c.identifier == identifier; });
        if (it == capabilities.end()) {
            return Error{"app.security.capabilities: no capability file has the identifier `" +
                         identifier + "`"};
        }
        picked.push_back(*it);
    }
    return picked;
}

}  // namespace

Result<std::string> emit_authority(const std::vector<std::filesystem::path>& capability_files,
                                   const Config& config) {
    FRELT_TRY(auto capabilities, read_capabilities(capability_files, config));
    auto catalogues = builtin_catalogues();
    FRELT_TRY(auto resolved, resolve_capabilities(capabilities, catalogues));

    std::ostringstream arrays_text;
    ArrayWriter arrays(arrays_text);
    auto allowed = command_table(arrays_text, arrays, "k_allowed", resolved.allowed);
    auto denied = command_table(arrays_text, arrays, "k_denied", resolved.denied);

    std::string command_scopes = "{}";
    if (!resolved.command_scopes.empty()) {
        std::vector<std::string> rows;
        for (const auto& [id, scope] : resolved.command_scopes) {
            rows.push_back("{" + std::to_string(id) + ", {" + arrays.json_texts(scope.allow) +
                           ", " + arrays.json_texts(scope.deny) + "}}");
        }
        arrays_text << "constexpr frelt::CommandScope k_command_scopes[] = {\n";
        for (const auto& row : rows) {
            arrays_text << "    " << row << ",\n";
        }
        arrays_text << "};\n";
        command_scopes = "k_command_scopes";
    }
    std::string global_scopes = "{}";
    if (!resolved.global_scopes.empty()) {
        std::vector<std::string> rows;
        for (const auto& [plugin, scope] : resolved.global_scopes) {
            rows.push_back("{" + view(plugin) + ", {" + arrays.json_texts(scope.allow) + ", " +
                           arrays.json_texts(scope.deny) + "}}");
        }
        arrays_text << "constexpr frelt::GlobalScope k_global_scopes[] = {\n";
        for (const auto& row : rows) {
            arrays_text << "    " << row << ",\n";
        }
        arrays_text << "};\n";
        global_scopes = "k_global_scopes";
    }

    std::ostringstream out;
    out << generated_banner
        << "#include <cstdint>\n#include <optional>\n#include <string_view>\n\n"
           "#include \"generated.hpp\"\n\nnamespace app_generated {\nnamespace {\n\n"
        << arrays_text.str() << "\n}  // namespace\n\n"
        << "frelt::Authority authority() {\n"
        << "    return frelt::Authority(frelt::AuthorityTables{" << allowed << ", " << denied
        << ", " << command_scopes << ", " << global_scopes << ", false});\n"
        << "}\n\n}  // namespace app_generated\n";
    return out.str();
}

}  // namespace frelt::gen
