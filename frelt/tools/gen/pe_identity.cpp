#include <openssl/evp.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "binary_view.hpp"
#include "windows_identity.hpp"

namespace frelt::gen {

namespace {

constexpr std::uint16_t pe32_plus = 0x20B;
constexpr std::size_t debug_directory_index = 6;
constexpr std::uint32_t debug_entry_size = 28;
constexpr std::uint32_t debug_type_codeview = 2;
constexpr std::uint32_t rsds_size = 24;  // signature, GUID, age

// Where the identity lives in one image, as file offsets.
struct IdentityFields {
    std::size_t coff_timestamp = 0;
    std::size_t checksum = 0;
    std::vector<std::size_t> debug_timestamps;
    std::size_t codeview = 0;  // the RSDS record
};

Result<IdentityFields> find_identity(const std::string& image) {
    BinaryView view(image, "the executable");
    IdentityFields fields;
    FRELT_TRY(auto dos, view.u16(0));
    if (dos != 0x5A4D) {
        return Error{"the executable has no DOS header"};
    }
    FRELT_TRY(std::size_t pe, view.u32(0x3C));
    FRELT_TRY(auto signature, view.u32(pe));
    if (signature != 0x4550) {
        return Error{"the executable has no PE signature"};
    }
    const std::size_t coff = pe + 4;
    FRELT_TRY(std::size_t section_count, view.u16(coff + 2));
    FRELT_TRY(std::size_t optional_size, view.u16(coff + 16));
    fields.coff_timestamp = coff + 4;
    const std::size_t optional = coff + 20;
    FRELT_TRY(auto magic, view.u16(optional));
    if (magic != pe32_plus) {
        return Error{"the executable is not PE32+"};
    }
    fields.checksum = optional + 64;
    FRELT_TRY(auto directory_count, view.u32(optional + 108));
    if (directory_count <= debug_directory_index) {
        return Error{"the executable has no debug directory"};
    }
    FRELT_TRY(auto debug_rva, view.u32(optional + 112 + 8 * debug_directory_index));
    FRELT_TRY(auto debug_size, view.u32(optional + 116 + 8 * debug_directory_index));

    // The debug directory is addressed in memory; the sections say where that is in the file.
    const std::size_t sections = optional + optional_size;
    std::optional<std::size_t> debug_offset;
    for (std::size_t i = 0; i < section_count && !debug_offset; ++i) {
        const std::size_t header = sections + 40 * i;
        FRELT_TRY(auto virtual_size, view.u32(header + 8));
        FRELT_TRY(auto address, view.u32(header + 12));
        FRELT_TRY(auto raw_size, view.u32(header + 16));
        FRELT_TRY(auto raw_offset, view.u32(header + 20));
        if (debug_rva >= address && debug_rva - address < std::max(virtual_size, raw_size)) {
            debug_offset = std::size_t{raw_offset} + (debug_rva - address);
        }
    }
    if (!debug_offset || debug_size == 0 || debug_size % debug_entry_size != 0) {
        return Error{"the executable has no debug directory"};
    }
    std::optional<std::size_t> codeview;
    for (std::size_t entry = *debug_offset; entry < *debug_offset + debug_size;
         entry += debug_entry_size) {
        fields.debug_timestamps.push_back(entry + 4);
        FRELT_TRY(auto type, view.u32(entry + 12));
        FRELT_TRY(auto size, view.u32(entry + 16));
        FRELT_TRY(std::size_t data, view.u32(entry + 24));
        if (type != debug_type_codeview) {
            continue;
        }
        FRELT_TRY(auto rsds, view.u32(data));
        if (codeview || size < rsds_size || rsds != 0x53445352) {
            return Error{"the executable needs exactly one CodeView (RSDS) record"};
        }
        FRELT_TRY_VOID(view.check(data, rsds_size));
        codeview = data;
    }
    if (!codeview) {
        return Error{"the executable needs exactly one CodeView (RSDS) record"};
    }
    fields.codeview = *codeview;
    return fields;
}

PeIdentity identity_at(const std::string& image, const IdentityFields& fields) {
    PeIdentity identity;
    std::memcpy(identity.guid.data(), image.data() + fields.codeview + 4, identity.guid.size());
    identity.age = read_le32(image, fields.codeview + 20);
    identity.timestamp = read_le32(image, fields.coff_timestamp);
    return identity;
}

}  // namespace

Result<PeIdentity> read_pe_identity(const std::string& image) {
    FRELT_TRY(auto fields, find_identity(image));
    return identity_at(image, fields);
}

Result<PeIdentity> stamp_pe_identity(std::string& image) {
    FRELT_TRY(auto fields, find_identity(image));
    if (read_le32(image, fields.checksum) != 0) {
        // Changing the bytes would need a new checksum; the linker writes none unless asked.
        return Error{"the executable carries a checksum"};
    }
    write_le32(image, fields.coff_timestamp, 0);
    for (auto offset : fields.debug_timestamps) {
        write_le32(image, offset, 0);
    }
    std::memset(image.data() + fields.codeview + 4, 0, 16);

    std::array<std::uint8_t, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(image.data(), image.size(), digest.data(), &length, EVP_sha256(), nullptr) !=
        1) {
        return Error{"SHA-256 digest failed"};
    }
    std::memcpy(image.data() + fields.codeview + 4, digest.data(), 16);
    const auto timestamp = read_le32(image, fields.codeview + 4);
    write_le32(image, fields.coff_timestamp, timestamp);
    for (auto offset : fields.debug_timestamps) {
        write_le32(image, offset, timestamp);
    }
    return identity_at(image, fields);
}

}  // namespace frelt::gen
