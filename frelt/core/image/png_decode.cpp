#include "png_decode.hpp"

#include <png.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "png_image_data.hpp"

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

    // Reads the header; the file must outlive the reader.
    Result<void> begin(std::span<const std::uint8_t> file) {
        if (png_image_begin_read_from_memory(&m_image, file.data(), file.size()) == 0) {
            return Error{std::string("not a readable PNG image: ") + m_image.message};
        }
        return {};
    }

private:
    png_image m_image;
};

bool is_ancillary(const std::uint8_t* type) {
    return (type[0] & 0x20) != 0;
}

bool is_type(const std::uint8_t* type, const char* name) {
    return std::memcmp(type, name, 4) == 0;
}

// The ancillary chunks libpng's simplified reader turns into pixels (palette
// transparency, gamma, colour space, significant bits, background).
bool shapes_pixels(const std::uint8_t* type) {
    for (const char* name : {"tRNS", "gAMA", "cHRM", "sRGB", "iCCP", "sBIT", "bKGD"}) {
        if (is_type(type, name)) {
            return true;
        }
    }
    return false;
}

}  // namespace

Result<std::optional<std::vector<std::uint8_t>>> chunks_for_pixels(
    std::span<const std::uint8_t> file) {
    std::optional<std::vector<std::uint8_t>> kept;
    std::size_t copied = 0;  // bytes of `file` already judged into `kept`
    bool after_header = false;
    std::size_t at = k_png_signature_size;
    while (at <= file.size() && file.size() - at >= 8) {
        std::uint64_t length = (std::uint64_t{file[at]} << 24) |
                               (std::uint64_t{file[at + 1]} << 16) |
                               (std::uint64_t{file[at + 2]} << 8) | file[at + 3];
        // Length, type, data and checksum. libpng takes the buffer for an
        // ancillary chunk at the size it claims before it reads a byte (its
        // own limit only warns through this interface), so a file of some
        // dozens of bytes could have it ask for two gigabytes.
        if (length + 12 > file.size() - at) {
            return Error{"not a readable PNG image: a chunk claims more bytes than the file holds"};
        }
        const std::uint8_t* type = file.data() + at + 4;
        auto end = at + 12 + static_cast<std::size_t>(length);
        // A text or any other chunk libpng would inflate or store but never
        // draw is left out, so that a file of compressed zeros costs no more
        // than its pixels. (Of colour profiles libpng itself inflates only the
        // first.) Before the header nothing is left out: libpng refuses such a
        // file as it is.
        bool drop = after_header && is_ancillary(type) && !shapes_pixels(type);
        after_header = after_header || is_type(type, "IHDR");
        if (drop) {
            if (!kept) {
                kept.emplace();
                kept->reserve(file.size());
            }
            kept->insert(kept->end(), file.begin() + static_cast<std::ptrdiff_t>(copied),
                         file.begin() + static_cast<std::ptrdiff_t>(at));
            copied = end;
        }
        if (is_type(type, "IEND")) {
            break;
        }
        at = end;
    }
    if (kept) {
        kept->insert(kept->end(), file.begin() + static_cast<std::ptrdiff_t>(copied), file.end());
    }
    return kept;
}

Result<RgbaImage> decode_png(std::span<const std::uint8_t> file, const ImageAdmission& admit) {
    static constexpr std::uint8_t k_signature[k_png_signature_size] = {0x89, 'P',  'N',  'G',
                                                                       '\r', '\n', 0x1a, '\n'};
    if (file.size() < sizeof(k_signature) ||
        std::memcmp(file.data(), k_signature, sizeof(k_signature)) != 0) {
        return Error{"not a PNG image"};
    }
    FRELT_TRY(auto filtered, chunks_for_pixels(file));
    if (filtered) {
        file = *filtered;
    }
    auto reader = std::make_unique<PngReader>();
    FRELT_TRY_VOID(reader->begin(file));
    const auto& header = reader->image();
    std::uint64_t bytes = std::uint64_t{header.width} * header.height * 4;
    if (bytes == 0) {
        return Error{"not a readable PNG image: it has no pixels"};
    }
    FRELT_TRY_VOID(admit(header.width, header.height));
    // Only once the size is admitted: cutting the image data inflates it.
    std::vector<std::uint8_t> cut;
    if (auto shorter = without_excess_image_data(file)) {
        cut = std::move(*shorter);
        reader = std::make_unique<PngReader>();
        FRELT_TRY_VOID(reader->begin(cut));
    }
    auto& image = reader->image();
    image.format = PNG_FORMAT_RGBA;
    RgbaImage out{image.width, image.height, std::vector<std::uint8_t>(bytes)};
    if (png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr) == 0) {
        return Error{std::string("not a readable PNG image: ") + image.message};
    }
    return out;
}

}  // namespace frelt
