#include "png_decode.hpp"

#include <png.h>

#include <cstring>
#include <string>

namespace frelt {
namespace {

// The simplified libpng reader, released however the decode ends.
class PngReader {
public:
    PngReader() {
        std::memset(&m_image, 0, sizeof(m_image));
        m_image.version = PNG_IMAGE_VERSION;
    }
    ~PngReader() { png_image_free(&m_image); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    png_image& image() { return m_image; }

private:
    png_image m_image;
};

constexpr std::size_t k_signature_size = 8;

// True when no chunk claims more bytes than the file holds after it. libpng
// takes the buffer for an ancillary chunk at the size the chunk claims before
// it reads a byte (its own size limit only warns through this interface), so
// a file of some dozens of bytes could have it ask for two gigabytes.
bool chunks_fit(std::span<const std::uint8_t> file) {
    std::size_t at = k_signature_size;
    while (file.size() - at >= 8) {
        std::uint64_t length = (std::uint64_t{file[at]} << 24) |
                               (std::uint64_t{file[at + 1]} << 16) |
                               (std::uint64_t{file[at + 2]} << 8) | file[at + 3];
        // Length, type, data and checksum.
        if (length + 12 > file.size() - at) {
            return false;
        }
        if (std::memcmp(file.data() + at + 4, "IEND", 4) == 0) {
            return true;
        }
        at += 12 + static_cast<std::size_t>(length);
    }
    return true;
}

}  // namespace

Result<RgbaImage> decode_png(std::span<const std::uint8_t> file, const ImageAdmission& admit) {
    static constexpr std::uint8_t k_signature[k_signature_size] = {0x89, 'P',  'N',  'G',
                                                                   '\r', '\n', 0x1a, '\n'};
    if (file.size() < sizeof(k_signature) ||
        std::memcmp(file.data(), k_signature, sizeof(k_signature)) != 0) {
        return Error{"not a PNG image"};
    }
    if (!chunks_fit(file)) {
        return Error{"not a readable PNG image: a chunk claims more bytes than the file holds"};
    }
    PngReader reader;
    auto& image = reader.image();
    if (png_image_begin_read_from_memory(&image, file.data(), file.size()) == 0) {
        return Error{std::string("not a readable PNG image: ") + image.message};
    }
    image.format = PNG_FORMAT_RGBA;
    std::uint64_t bytes = std::uint64_t{image.width} * image.height * 4;
    if (bytes == 0) {
        return Error{"not a readable PNG image: it has no pixels"};
    }
    FRELT_TRY_VOID(admit(image.width, image.height));
    RgbaImage out{image.width, image.height, std::vector<std::uint8_t>(bytes)};
    if (png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr) == 0) {
        return Error{std::string("not a readable PNG image: ") + image.message};
    }
    return out;
}

}  // namespace frelt
