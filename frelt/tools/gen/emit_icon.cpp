#include <png.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <vector>

#include "code_writer.hpp"
#include "emitters.hpp"

namespace frelt::gen {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// libpng reports errors through longjmp; the image API keeps that inside libpng
// and hands back a flag and a message instead.
struct PngImage {
    png_image image{};
    PngImage() { image.version = PNG_IMAGE_VERSION; }
    ~PngImage() { png_image_free(&image); }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;
};

}  // namespace

Result<std::string> emit_icon(const std::filesystem::path& png_path) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(png_path.c_str(), "rb"));
    if (!file) {
        return Error{png_path.string() + ": cannot read the icon"};
    }
    PngImage png;
    if (png_image_begin_read_from_stdio(&png.image, file.get()) == 0) {
        return Error{png_path.string() + ": not a PNG image: " + png.image.message};
    }
    png.image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(png.image));
    if (png_image_finish_read(&png.image, nullptr, pixels.data(), 0, nullptr) == 0) {
        return Error{png_path.string() + ": cannot decode the icon: " + png.image.message};
    }
    std::ostringstream out;
    out << generated_banner
        << "#include \"generated.hpp\"\n\nnamespace app_generated {\nnamespace {\n\n";
    write_byte_array(out, "k_pixels", pixels);
    out << "\n}  // namespace\n\nfrelt::Icon default_window_icon() {\n"
        << "    return {" << png.image.width << ", " << png.image.height
        << ", std::span<const std::uint8_t>(k_pixels, " << pixels.size() << ")};\n}\n\n"
        << "}  // namespace app_generated\n";
    return out.str();
}

}  // namespace frelt::gen
