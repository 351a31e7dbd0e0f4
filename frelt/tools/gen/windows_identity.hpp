#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "../../core/result.hpp"

namespace frelt::gen {

// What ties a Windows executable to its symbol file: the CodeView record's
// GUID and age, and the timestamp of the COFF header and the debug directory.
// The linker fills them from the clock and from a hash of the symbol file,
// which records the build's folders; derived from the executable's own bytes
// instead, the same sources give the same file wherever and whenever built.
struct PeIdentity {
    std::array<std::uint8_t, 16> guid{};
    std::uint32_t age = 0;
    std::uint32_t timestamp = 0;
};

// The identity the image holds now (its CodeView record and COFF timestamp).
Result<PeIdentity> read_pe_identity(const std::string& image);

// Replaces the image's identity with one derived from the rest of its bytes:
// the SHA-256 of the image with those fields zeroed, its first 16 bytes as the
// GUID and its first 4 as the timestamp. Stamping a stamped image changes
// nothing. The image needs exactly one CodeView record and no checksum.
Result<PeIdentity> stamp_pe_identity(std::string& image);

// The GUID and age of a symbol file's information stream.
Result<PeIdentity> read_pdb_identity(const std::string& pdb);

// Writes the identity into the symbol file's information stream (its
// signature takes the timestamp), so debuggers still pair it with the image.
Result<void> stamp_pdb_identity(std::string& pdb, const PeIdentity& identity);

}  // namespace frelt::gen
