// plugin:path|...: path arithmetic on the host's path conventions, and the
// well-known folders as the runtime knows them. Nothing here touches a file.
//   resolve_directory {"directory": "home"|"appData"|..., "path"?} -> text
//   resolve {"paths": [...]}  normalize {"path"}  join {"paths": [...]}
//   dirname {"path"}  extname {"path"}  basename {"path", "ext"?}  is_absolute {"path"}

#include <array>
#include <utility>

#include "../app_directories.hpp"
#include "../enum_names.hpp"
#include "../platform/directory.hpp"
#include "../platform/path.hpp"
#include "../platform/path_text.hpp"
#include "command_table.hpp"
#include "plugin_factories.hpp"
#include "table_plugin.hpp"

namespace frelt {
namespace {

// The name its commands are called by: "plugin:path|<command>".
constexpr std::string_view k_path_name = "path";

using Path = platform::Path;

constexpr EnumNames<BaseDirectory, 23> k_directories{{
    {BaseDirectory::audio, "audio"},
    {BaseDirectory::cache, "cache"},
    {BaseDirectory::config, "config"},
    {BaseDirectory::data, "data"},
    {BaseDirectory::local_data, "localData"},
    {BaseDirectory::document, "document"},
    {BaseDirectory::download, "download"},
    {BaseDirectory::picture, "picture"},
    {BaseDirectory::public_share, "public"},
    {BaseDirectory::video, "video"},
    {BaseDirectory::resource, "resource"},
    {BaseDirectory::temp, "temp"},
    {BaseDirectory::app_config, "appConfig"},
    {BaseDirectory::app_data, "appData"},
    {BaseDirectory::app_local_data, "appLocalData"},
    {BaseDirectory::app_cache, "appCache"},
    {BaseDirectory::app_log, "appLog"},
    {BaseDirectory::desktop, "desktop"},
    {BaseDirectory::executable, "executable"},
    {BaseDirectory::font, "font"},
    {BaseDirectory::home, "home"},
    {BaseDirectory::runtime, "runtime"},
    {BaseDirectory::template_dir, "template"},
}};

std::string text(const Path& path) {
    auto out = platform::generic_utf8_of(path);
    return out.empty() ? std::string(".") : out;
}

// A path without its trailing separators (the root keeps its own).
Path trimmed(std::string_view path) {
    std::string out(path);
    while (out.size() > 1 && out.back() == '/') {
        out.pop_back();
    }
    return platform::path_from_utf8(out);
}

// Joins with one separator between non-empty parts, then folds "." and "..".
Path joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& part : parts) {
        if (part.empty()) {
            continue;
        }
        if (!out.empty() && out.back() != '/') {
            out += '/';
        }
        out += part;
    }
    return platform::path_from_utf8(out).lexically_normal();
}

Result<Json> with_path(CommandContext& c, Json (*f)(std::string_view)) {
    FRELT_TRY(auto path, c.args.path("path"));
    return reply(f(path));
}

constexpr std::array<PluginCommand, 8> k_path_commands{{
    {"resolve_directory",
     [](CommandContext& c) -> Result<Json> {
         FRELT_TRY(auto name, c.args.string("directory"));
         auto known = value_named(k_directories, name);
         if (!known) {
             return failure("unknown directory `" + std::string(name) + "`");
         }
         FRELT_TRY(auto path, c.args.optional_path("path"));
         auto base =
             resolve_base_directory(c.env.runtime(), c.env.context().config.identifier, *known);
         if (!base) {
             return failure("the " + std::string(name) + " directory is not known on this system");
         }
         if (path && !path->empty()) {
             return reply(text((*base / platform::path_from_utf8(*path)).lexically_normal()));
         }
         return reply(text(*base));
     }},
    {"resolve",
     [](CommandContext& c) -> Result<Json> {
         FRELT_TRY(auto paths, c.args.paths("paths"));
         std::error_code ec;
         auto cwd = platform::current_directory(ec);
         if (ec) {
             return failure("the current directory is unknown: " + ec.message());
         }
         Path out = cwd;
         for (const auto& part : paths) {
             if (!part.empty()) {
                 out /= platform::path_from_utf8(part);
             }
         }
         auto normal = trimmed(platform::generic_utf8_of(out.lexically_normal()));
         return reply(text(normal));
     }},
    {"normalize",
     [](CommandContext& c) {
         return with_path(c, [](std::string_view p) {
             return Json(text(platform::path_from_utf8(p).lexically_normal()));
         });
     }},
    {"join",
     [](CommandContext& c) -> Result<Json> {
         FRELT_TRY(auto paths, c.args.paths("paths"));
         return reply(text(joined(paths)));
     }},
    {"dirname",
     [](CommandContext& c) {
         return with_path(c,
                          [](std::string_view p) { return Json(text(trimmed(p).parent_path())); });
     }},
    {"extname",
     [](CommandContext& c) {
         return with_path(c, [](std::string_view p) {
             auto extension = platform::utf8_of(trimmed(p).filename().extension());
             return Json(extension.empty() ? extension : extension.substr(1));
         });
     }},
    {"basename",
     [](CommandContext& c) -> Result<Json> {
         FRELT_TRY(auto path, c.args.path("path"));
         FRELT_TRY(auto ext, c.args.optional_string("ext"));
         auto name = platform::utf8_of(trimmed(path).filename());
         if (ext && !ext->empty() && name.size() > ext->size() && name.ends_with(*ext)) {
             name.resize(name.size() - ext->size());
         }
         return reply(name);
     }},
    {"is_absolute",
     [](CommandContext& c) {
         return with_path(
             c, [](std::string_view p) { return Json(platform::path_from_utf8(p).is_absolute()); });
     }},
}};
static_assert(serves_only_listed(k_path_name, k_path_commands));

}  // namespace

std::unique_ptr<Plugin> make_path_plugin() {
    return make_table_plugin(k_path_name, k_path_commands);
}

}  // namespace frelt
