#include <array>
#include <cctype>
#include <cstring>
#include <sstream>

#include "../../core/json.hpp"
#include "../inputs/text_file.hpp"
#include "code_writer.hpp"
#include "windows_resources.hpp"

namespace frelt::gen {
namespace {

// Resource ids the system looks for: the first icon group is the file's icon
// (32512 is also the id of the system's own application icon), manifest 1 is
// the one a program's activation context is made from.
constexpr int k_icon_group_id = 32512;
constexpr int k_manifest_id = 1;
constexpr int k_version_id = 1;
constexpr int k_rt_manifest = 24;

std::uint32_t read_be32(std::string_view bytes, std::size_t at) {
    return (std::uint32_t{static_cast<unsigned char>(bytes[at])} << 24) |
           (std::uint32_t{static_cast<unsigned char>(bytes[at + 1])} << 16) |
           (std::uint32_t{static_cast<unsigned char>(bytes[at + 2])} << 8) |
           std::uint32_t{static_cast<unsigned char>(bytes[at + 3])};
}

// The file icon must be a 256 x 256 RGBA PNG with nothing but its image data:
// colour-space or text chunks would change how it looks from the window icon,
// which is decoded from the same file.
Result<void> check_icon_png(std::string_view png, const std::filesystem::path& path) {
    static constexpr std::string_view signature = "\x89PNG\r\n\x1a\n";
    auto fail = [&](const std::string& why) { return Error{path.string() + ": " + why}; };
    if (!png.starts_with(signature)) {
        return fail("not a PNG file");
    }
    std::size_t at = signature.size();
    bool ended = false;
    while (at + 12 <= png.size() && !ended) {
        const std::uint32_t length = read_be32(png, at);
        const std::string_view type = png.substr(at + 4, 4);
        if (length > png.size() - at - 12) {
            return fail("chunk " + std::string(type) + " runs past the end");
        }
        if (type == "IHDR") {
            if (length != 13 || read_be32(png, at + 8) != 256 || read_be32(png, at + 12) != 256 ||
                png[at + 16] != 8 || png[at + 17] != 6) {
                return fail("the icon must be 256 x 256 pixels, 8-bit RGBA");
            }
        } else if (type == "IEND") {
            ended = true;
        } else if (type != "IDAT") {
            return fail("the icon holds a " + std::string(type) +
                        " chunk; only IHDR, IDAT and IEND belong in it");
        }
        at += 12 + length;
    }
    if (!ended || at != png.size()) {
        return fail("the PNG file does not end with its IEND chunk");
    }
    return {};
}

void put16(std::string& out, std::uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

void put32(std::string& out, std::uint32_t value) {
    put16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(value >> 16));
}

// A resource-script string: quotes doubled, nothing else special.
std::string rc_string(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') {
            quoted += "\"\"";
        } else {
            quoted.push_back(c);
        }
    }
    return quoted + "\"";
}

}  // namespace

std::string maker_name(const Config& config) {
    // The second part of a reverse-domain identifier names who makes it.
    const auto& id = config.identifier;
    const auto first = id.find('.');
    if (first == std::string::npos) {
        return {};
    }
    const auto second = id.find('.', first + 1);
    std::string maker =
        id.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    if (!maker.empty()) {
        maker[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(maker[0])));
    }
    return maker;
}

std::string application_manifest() {
    return " <assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">"
           "  <dependency>"
           "  <dependentAssembly>"
           "  <assemblyIdentity type=\"win32\" name=\"Microsoft.Windows.Common-Controls\""
           " version=\"6.0.0.0\" processorArchitecture=\"*\" publicKeyToken=\"6595b64144ccf1df\""
           " language=\"*\"/>"
           "  </dependentAssembly>"
           "  </dependency>"
           "  </assembly> ";
}

Result<WindowsResources> emit_windows_resources(const AppDescription& app,
                                                const std::filesystem::path& icon_png) {
    FRELT_TRY(auto png, read_file(icon_png));
    FRELT_TRY_VOID(check_icon_png(png, icon_png));
    WindowsResources out;
    // An icon file with one entry: the PNG as it is, 256 x 256 (stored as 0).
    put16(out.icon, 0);
    put16(out.icon, 1);
    put16(out.icon, 1);
    out.icon.push_back(0);  // width 256
    out.icon.push_back(0);  // height 256
    out.icon.push_back(0);  // no palette
    out.icon.push_back(0);
    put16(out.icon, 1);   // planes
    put16(out.icon, 32);  // bits per pixel
    put32(out.icon, static_cast<std::uint32_t>(png.size()));
    put32(out.icon, 6 + 16);
    out.icon += png;

    out.manifest = application_manifest();

    const auto& version = app.package.version;
    const std::string fixed = std::to_string(version.major) + "," + std::to_string(version.minor) +
                              "," + std::to_string(version.patch) + ",0";
    const std::string text_version = std::to_string(version.major) + "." +
                                     std::to_string(version.minor) + "." +
                                     std::to_string(version.patch);
    const auto& product = app.config.product_name;
    std::ostringstream rc;
    rc << generated_banner << "LANGUAGE 0x09, 0x01\n"
       << k_icon_group_id << " ICON \"" << icon_file_name << "\"\n"
       << k_manifest_id << " " << k_rt_manifest << " \"" << manifest_file_name << "\"\n"
       << k_version_id << " VERSIONINFO\n"
       << "FILEVERSION " << fixed << "\n"
       << "PRODUCTVERSION " << fixed << "\n"
       << "FILEFLAGSMASK 0x3F\nFILEFLAGS 0x0\nFILEOS 0x40004\nFILETYPE 0x1\nFILESUBTYPE 0x0\n"
       << "BEGIN\n"
       << "  BLOCK \"StringFileInfo\"\n  BEGIN\n    BLOCK \"000004b0\"\n    BEGIN\n"
       << "      VALUE \"CompanyName\", " << rc_string(maker_name(app.config)) << "\n"
       << "      VALUE \"FileDescription\", " << rc_string(product) << "\n"
       << "      VALUE \"FileVersion\", " << rc_string(text_version) << "\n"
       << "      VALUE \"ProductName\", " << rc_string(product) << "\n"
       << "      VALUE \"ProductVersion\", " << rc_string(text_version) << "\n"
       << "    END\n  END\n"
       << "  BLOCK \"VarFileInfo\"\n  BEGIN\n    VALUE \"Translation\", 0x0, 0x4B0\n  END\n"
       << "END\n";
    out.script = rc.str();
    out.product = Json{{"name", product},
                       {"version", text_version},
                       {"maker", maker_name(app.config)},
                       {"identifier", app.config.identifier}}
                      .dump(2) +
                  "\n";
    return out;
}

}  // namespace frelt::gen
