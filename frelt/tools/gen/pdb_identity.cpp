#include <cstring>
#include <string_view>

#include "binary_view.hpp"
#include "windows_identity.hpp"

namespace frelt::gen {

namespace {

// A symbol file is an MSF container: fixed-size blocks, a directory that lists
// each stream's size and blocks, and a block map that says where the directory is.
constexpr std::string_view msf_magic{
    "Microsoft C/C++ MSF 7.00\r\n\x1a"
    "DS\0\0\0",
    32};
constexpr std::uint32_t info_stream = 1;
constexpr std::uint32_t nil_stream = 0xFFFFFFFF;
// The information stream begins with version, signature, age and GUID.
constexpr std::size_t info_header_size = 28;

// The file offset of the information stream's first bytes.
Result<std::size_t> info_stream_offset(const std::string& pdb) {
    BinaryView view(pdb, "the symbol file");
    FRELT_TRY_VOID(view.check(0, msf_magic.size()));
    if (std::string_view(pdb).substr(0, msf_magic.size()) != msf_magic) {
        return Error{"the symbol file is not an MSF 7.00 file"};
    }
    FRELT_TRY(std::size_t block_size, view.u32(32));
    FRELT_TRY(std::size_t directory_bytes, view.u32(44));
    FRELT_TRY(std::size_t block_map, view.u32(52));
    if (block_size < 512 || (block_size & (block_size - 1)) != 0) {
        return Error{"the symbol file has an invalid block size"};
    }
    const auto block = [&](std::uint32_t index) -> Result<std::size_t> {
        const std::size_t offset = std::size_t{index} * block_size;
        FRELT_TRY_VOID(view.check(offset, block_size));
        return offset;
    };
    // The directory's words, read through its blocks: the stream count, the
    // sizes, then the blocks of stream 0 and of stream 1.
    FRELT_TRY(auto map, block(static_cast<std::uint32_t>(block_map)));
    const auto directory_word = [&](std::size_t word) -> Result<std::uint32_t> {
        const std::size_t at = word * 4;
        if (at + 4 > directory_bytes) {
            return Error{"the symbol file's directory is cut short"};
        }
        FRELT_TRY(auto index, view.u32(map + at / block_size * 4));
        FRELT_TRY(auto offset, block(index));
        return view.u32(offset + at % block_size);
    };
    FRELT_TRY(auto stream_count, directory_word(0));
    if (stream_count <= info_stream) {
        return Error{"the symbol file has no information stream"};
    }
    FRELT_TRY(auto stream0_size, directory_word(1));
    FRELT_TRY(auto info_size, directory_word(1 + info_stream));
    if (info_size == nil_stream || info_size < info_header_size) {
        return Error{"the symbol file has no information stream"};
    }
    const std::size_t stream0_blocks =
        stream0_size == nil_stream ? 0 : (std::size_t{stream0_size} + block_size - 1) / block_size;
    FRELT_TRY(auto first_block, directory_word(1 + std::size_t{stream_count} + stream0_blocks));
    return block(first_block);
}

}  // namespace

Result<PeIdentity> read_pdb_identity(const std::string& pdb) {
    FRELT_TRY(auto info, info_stream_offset(pdb));
    PeIdentity identity;
    identity.timestamp = read_le32(pdb, info + 4);
    identity.age = read_le32(pdb, info + 8);
    std::memcpy(identity.guid.data(), pdb.data() + info + 12, identity.guid.size());
    return identity;
}

Result<void> stamp_pdb_identity(std::string& pdb, const PeIdentity& identity) {
    FRELT_TRY(auto info, info_stream_offset(pdb));
    write_le32(pdb, info + 4, identity.timestamp);
    std::memcpy(pdb.data() + info + 12, identity.guid.data(), identity.guid.size());
    return {};
}

}  // namespace frelt::gen
