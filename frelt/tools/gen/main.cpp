// frelt-gen: turns an application's configuration, capabilities, page folder,
// icon and global scripts into C++ sources for its context.
//
//   frelt-gen context --config FILE --capabilities DIR --icon PNG
//                     [--global-script FILE]... [--extra-asset KEY=FILE]... --out DIR
//   frelt-gen commands --out FILE      (the shell's command list as JSON)
//   frelt-gen windows-resources --config FILE --icon PNG --out DIR
//   frelt-gen windows-identity --exe FILE --pdb FILE

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "code_writer.hpp"
#include "command_list.hpp"
#include "emitters.hpp"
#include "windows_identity.hpp"
#include "windows_resources.hpp"

namespace fs = std::filesystem;
using namespace frelt;
using namespace frelt::gen;

namespace {

struct Arguments {
    std::string mode;
    std::map<std::string, std::vector<std::string>> options;

    const std::string* one(const std::string& name) const {
        auto it = options.find(name);
        return it == options.end() || it->second.size() != 1 ? nullptr : &it->second.front();
    }
    std::vector<std::string> all(const std::string& name) const {
        auto it = options.find(name);
        return it == options.end() ? std::vector<std::string>{} : it->second;
    }
};

Result<Arguments> parse_arguments(int argc, char** argv) {
    Arguments args;
    if (argc < 2) {
        return Error{"usage: frelt-gen context|commands --option value ..."};
    }
    args.mode = argv[1];
    for (int i = 2; i < argc; i += 2) {
        std::string name = argv[i];
        if (!name.starts_with("--") || i + 1 >= argc) {
            return Error{"expected --option value, got `" + name + "`"};
        }
        args.options[name.substr(2)].emplace_back(argv[i + 1]);
    }
    return args;
}

// Every regular file below `folder`, keyed "/a/b.ext", in key order.
Result<std::vector<AssetSource>> page_files(const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        return Error{folder.string() + ": the frontend folder does not exist"};
    }
    std::vector<AssetSource> files;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file()) {
            files.push_back({"/" + fs::relative(it->path(), folder).generic_string(), it->path()});
        }
    }
    if (ec) {
        return Error{folder.string() + ": " + ec.message()};
    }
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return a.key < b.key; });
    return files;
}

Result<void> generate_context(const Arguments& args) {
    const auto* config_path = args.one("config");
    const auto* capabilities = args.one("capabilities");
    const auto* icon = args.one("icon");
    const auto* out = args.one("out");
    if (!config_path || !capabilities || !icon || !out) {
        return Error{"context needs --config, --capabilities, --icon and --out"};
    }
    FRELT_TRY(auto app, read_config(*config_path));
    auto frontend = fs::path(*config_path).parent_path() / app.config.build.frontend_dir;
    auto sources = page_files(frontend.lexically_normal());
    if (!sources) {
        return Error{*config_path + ": build.frontend: " + sources.error().message};
    }
    for (const auto& extra : args.all("extra-asset")) {
        auto eq = extra.find('=');
        if (eq == std::string::npos || !extra.starts_with('/')) {
            return Error{"--extra-asset expects /KEY=FILE, got `" + extra + "`"};
        }
        sources->push_back({extra.substr(0, eq), extra.substr(eq + 1)});
    }
    std::vector<fs::path> capability_files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(*capabilities, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            capability_files.push_back(entry.path());
        }
    }
    if (ec) {
        return Error{*capabilities + ": " + ec.message()};
    }
    std::sort(capability_files.begin(), capability_files.end());
    // The global API scripts are there only when the configuration asks for them.
    std::vector<fs::path> scripts;
    if (app.config.app.global_api) {
        for (const auto& script : args.all("global-script")) {
            scripts.emplace_back(script);
        }
    }
    const auto& security = app.config.app.security;
    auto inline_hashes = security.csp && !security.disable_csp_modification ? InlineHashes::computed
                                                                            : InlineHashes::none;
    // Every file is generated before any is written: a failing input leaves the
    // previous output whole instead of half replaced.
    const std::pair<const char*, Result<std::string>> files[] = {
        {"generated.hpp", emit_header()},
        {"context.cpp", emit_context(app, scripts.size())},
        {"assets.cpp", emit_assets(*sources, inline_hashes)},
        {"authority.cpp", emit_authority(capability_files, app.config)},
        {"icon.cpp", emit_icon(*icon)},
        {"scripts.cpp", emit_global_scripts(scripts)},
    };
    for (const auto& [name, text] : files) {
        if (!text) {
            return text.error();
        }
    }
    for (const auto& [name, text] : files) {
        if (auto written = write_file_if_changed(fs::path(*out) / name, *text); !written) {
            return written;
        }
    }
    return {};
}

// The shell's command list as JSON, for the checks of the page-side scripts.
Result<void> list_commands(const Arguments& args) {
    const auto* out = args.one("out");
    if (!out) {
        return Error{"commands needs --out"};
    }
    return write_file_if_changed(*out, command_list_json());
}

// resources.rc and the manifest and icon files it names, for a Windows build.
Result<void> generate_windows_resources(const Arguments& args) {
    const auto* config_path = args.one("config");
    const auto* icon = args.one("icon");
    const auto* out = args.one("out");
    if (!config_path || !icon || !out) {
        return Error{"windows-resources needs --config, --icon and --out"};
    }
    FRELT_TRY(auto app, read_config(*config_path));
    FRELT_TRY(auto resources, emit_windows_resources(app, *icon));
    fs::path dir(*out);
    for (auto result : {write_file_if_changed(dir / manifest_file_name, resources.manifest),
                        write_file_if_changed(dir / icon_file_name, resources.icon),
                        write_file_if_changed(dir / product_file_name, resources.product),
                        write_file_if_changed(dir / "resources.rc", resources.script)}) {
        if (!result) {
            return result;
        }
    }
    return {};
}

// An executable and its symbol file, given an identity of their own content
// (see windows_identity.hpp).
Result<void> stamp_windows_identity(const Arguments& args) {
    const auto* exe_path = args.one("exe");
    const auto* pdb_path = args.one("pdb");
    if (!exe_path || !pdb_path) {
        return Error{"windows-identity needs --exe and --pdb"};
    }
    FRELT_TRY(auto exe, read_file(*exe_path));
    FRELT_TRY(auto pdb, read_file(*pdb_path));
    auto linked = read_pe_identity(exe);
    auto symbols = read_pdb_identity(pdb);
    if (!linked || !symbols) {
        return Error{(linked ? *pdb_path + ": " + symbols.error().message
                             : *exe_path + ": " + linked.error().message)};
    }
    if (linked->guid != symbols->guid || linked->age != symbols->age) {
        return Error{*pdb_path + ": the symbol file is not the one of " + *exe_path};
    }
    FRELT_TRY(auto identity, stamp_pe_identity(exe));
    FRELT_TRY_VOID(stamp_pdb_identity(pdb, identity));
    FRELT_TRY_VOID(write_file_if_changed(*pdb_path, pdb));
    return write_file_if_changed(*exe_path, exe);
}

}  // namespace

int main(int argc, char** argv) {
    auto args = parse_arguments(argc, argv);
    using Mode = Result<void> (*)(const Arguments&);
    const std::pair<std::string_view, Mode> modes[] = {
        {"context", generate_context},
        {"commands", list_commands},
        {"windows-resources", generate_windows_resources},
        {"windows-identity", stamp_windows_identity},
    };
    Result<void> result = args ? Result<void>() : Result<void>(args.error());
    if (args) {
        const auto* mode = std::find_if(std::begin(modes), std::end(modes),
                                        [&](const auto& m) { return m.first == args->mode; });
        result = mode == std::end(modes) ? Result<void>(Error{"unknown mode `" + args->mode + "`"})
                                         : mode->second(*args);
    }
    if (!result) {
        std::fprintf(stderr, "frelt-gen: error: %s\n", result.error().message.c_str());
        return 1;
    }
    return 0;
}
