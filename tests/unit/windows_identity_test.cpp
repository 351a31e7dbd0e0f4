// The identity frelt-gen gives a Windows executable and its symbol file: made
// from the image's own bytes, whatever the linker wrote there, and refused
// (never read past the end) for files it cannot place.
#include "frelt/tools/gen/windows_identity.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using frelt::gen::PeIdentity;

void put32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
    }
}

void put16(std::string& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

// A PE32+ image as the linker leaves it: one section at RVA 0x1000 (file
// offset 0x200) holding the debug directory at its start, then the records it
// points to, the first a CodeView record.
struct ImageFixture {
    static constexpr std::size_t pe = 0x40;
    static constexpr std::size_t optional = pe + 24;
    static constexpr std::size_t section = 0x200;
    static constexpr std::size_t debug_directory = optional + 112 + 0x30;  // data directory 6
    static constexpr std::size_t section_header = optional + 112 + 0x80;   // after 16 of them
    std::uint32_t linked_at = 0x6b2ee677;
    std::string guid = "linker's own ids";
    std::uint32_t debug_entries = 2;
    std::uint32_t codeview_entries = 1;
    std::uint16_t magic = 0x20B;
    std::uint32_t checksum = 0;
    char code = 'c';

    std::string build() const {
        std::string image(0x400, '\0');
        image[0] = 'M';
        image[1] = 'Z';
        put32(image, 0x3C, pe);
        std::memcpy(image.data() + pe, "PE\0\0", 4);
        put16(image, pe + 6, 1);          // one section
        put32(image, pe + 8, linked_at);  // COFF timestamp
        put16(image, pe + 20, section_header - optional);
        put16(image, optional, magic);
        put32(image, optional + 64, checksum);
        put32(image, optional + 108, 16);
        put32(image, debug_directory, 0x1000);
        put32(image, debug_directory + 4, 28 * debug_entries);
        const std::size_t header = section_header;
        put32(image, header + 8, 0x200);
        put32(image, header + 12, 0x1000);
        put32(image, header + 16, 0x200);
        put32(image, header + 20, section);
        for (std::size_t i = 0; i < debug_entries; ++i) {
            const std::size_t entry = section + 28 * i;
            const std::size_t data = section + 0x100 + 0x40 * i;
            put32(image, entry + 4, linked_at);
            put32(image, entry + 12, i < codeview_entries ? 2 : 12);
            put32(image, entry + 16, 24 + 10);
            put32(image, entry + 24, data);
            if (i >= codeview_entries) {
                std::memcpy(image.data() + data, "other record", 12);
                continue;
            }
            std::memcpy(image.data() + data, "RSDS", 4);
            std::memcpy(image.data() + data + 4, guid.data(), 16);
            put32(image, data + 20, 1);
            std::memcpy(image.data() + data + 24, "vorle.pdb", 9);
        }
        image[0x3F0] = code;
        return image;
    }
};

std::string stamped(std::string image) {
    auto identity = frelt::gen::stamp_pe_identity(image);
    EXPECT_TRUE(identity) << identity.error().message;
    return image;
}

TEST(WindowsIdentityTest, IdentityComesFromTheContentNotFromTheLink) {
    ImageFixture first;
    ImageFixture later = first;
    later.linked_at = 0x6b2ee6ec;
    later.guid = "another folder..";
    ImageFixture other_code = first;
    other_code.code = 'd';

    auto image = stamped(first.build());
    EXPECT_EQ(image, stamped(later.build()));
    EXPECT_EQ(image, stamped(image));
    EXPECT_NE(image, stamped(other_code.build()));

    auto identity = frelt::gen::read_pe_identity(image);
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->age, 1u);
    EXPECT_NE(identity->timestamp, first.linked_at);
    std::uint32_t guid_start = 0;
    std::memcpy(&guid_start, identity->guid.data(), 4);
    EXPECT_EQ(identity->timestamp, guid_start);
    // Every timestamp of the image is the new one, the other debug record's too.
    for (std::size_t at :
         {ImageFixture::pe + 8, ImageFixture::section + 4, ImageFixture::section + 28 + 4}) {
        std::uint32_t value = 0;
        std::memcpy(&value, image.data() + at, 4);
        EXPECT_EQ(value, identity->timestamp) << "at " << at;
    }
}

TEST(WindowsIdentityTest, RefusesImagesItCannotPlace) {
    ImageFixture pe32;
    pe32.magic = 0x10B;
    ImageFixture no_debug;
    no_debug.debug_entries = 0;
    ImageFixture no_codeview;
    no_codeview.codeview_entries = 0;
    ImageFixture two_codeview;
    two_codeview.codeview_entries = 2;
    ImageFixture checksummed;
    checksummed.checksum = 0x1234;
    const std::pair<const char*, ImageFixture> cases[] = {
        {"the executable is not PE32+", pe32},
        {"the executable has no debug directory", no_debug},
        {"the executable needs exactly one CodeView (RSDS) record", no_codeview},
        {"the executable needs exactly one CodeView (RSDS) record", two_codeview},
        {"the executable carries a checksum", checksummed},
    };
    for (const auto& [message, fixture] : cases) {
        auto image = fixture.build();
        const auto before = image;
        auto result = frelt::gen::stamp_pe_identity(image);
        ASSERT_FALSE(result) << message;
        EXPECT_EQ(result.error().message, message);
        EXPECT_EQ(image, before) << message;
    }
    // Cut anywhere before its last record, the image is refused, never read past its end.
    const auto whole = ImageFixture{}.build();
    for (std::size_t size = 0; size < ImageFixture::section + 0x100 + 24; ++size) {
        auto image = whole.substr(0, size);
        EXPECT_FALSE(frelt::gen::stamp_pe_identity(image)) << size;
    }
}

// An MSF file of 512-byte blocks: the superblock, the block map in block 3,
// the directory in block 4, stream 0 in block 5 and the information stream in
// block 6.
std::string pdb_fixture(std::uint32_t signature, std::string_view guid) {
    constexpr std::size_t block = 512;
    std::string pdb(7 * block, '\0');
    std::memcpy(pdb.data(),
                "Microsoft C/C++ MSF 7.00\r\n\x1a"
                "DS\0\0\0",
                32);
    put32(pdb, 32, block);
    put32(pdb, 36, 1);
    put32(pdb, 40, 7);
    put32(pdb, 44, 4 * 5);  // count, two sizes, two block numbers
    put32(pdb, 52, 3);
    put32(pdb, 3 * block, 4);
    const std::size_t directory = 4 * block;
    put32(pdb, directory, 2);
    put32(pdb, directory + 4, 100);
    put32(pdb, directory + 8, 28);
    put32(pdb, directory + 12, 5);
    put32(pdb, directory + 16, 6);
    const std::size_t info = 6 * block;
    put32(pdb, info, 20000404);
    put32(pdb, info + 4, signature);
    put32(pdb, info + 8, 1);
    std::memcpy(pdb.data() + info + 12, guid.data(), 16);
    return pdb;
}

TEST(WindowsIdentityTest, SymbolFileTakesTheImagesIdentity) {
    auto image = stamped(ImageFixture{}.build());
    auto identity = frelt::gen::read_pe_identity(image);
    ASSERT_TRUE(identity);

    auto pdb = pdb_fixture(0x6b2ee677, "linker's own ids");
    auto before = frelt::gen::read_pdb_identity(pdb);
    ASSERT_TRUE(before);
    EXPECT_EQ(before->age, 1u);
    EXPECT_EQ(std::string(before->guid.begin(), before->guid.end()), "linker's own ids");

    ASSERT_TRUE(frelt::gen::stamp_pdb_identity(pdb, *identity));
    auto after = frelt::gen::read_pdb_identity(pdb);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->guid, identity->guid);
    EXPECT_EQ(after->age, 1u);
    EXPECT_EQ(after->timestamp, identity->timestamp);
    // Nothing but the signature and the GUID changed.
    auto expected =
        pdb_fixture(identity->timestamp,
                    std::string_view(reinterpret_cast<const char*>(identity->guid.data()), 16));
    EXPECT_EQ(pdb, expected);
}

TEST(WindowsIdentityTest, RefusesSymbolFilesItCannotPlace) {
    constexpr std::size_t directory_block = std::size_t{4} * 512;
    auto not_msf = pdb_fixture(0, "linker's own ids");
    not_msf[20] = '2';
    EXPECT_EQ(frelt::gen::read_pdb_identity(not_msf).error().message,
              "the symbol file is not an MSF 7.00 file");
    auto odd_block = pdb_fixture(0, "linker's own ids");
    put32(odd_block, 32, 1000);
    EXPECT_EQ(frelt::gen::read_pdb_identity(odd_block).error().message,
              "the symbol file has an invalid block size");
    auto one_stream = pdb_fixture(0, "linker's own ids");
    put32(one_stream, directory_block, 1);
    EXPECT_EQ(frelt::gen::read_pdb_identity(one_stream).error().message,
              "the symbol file has no information stream");
    auto far_block = pdb_fixture(0, "linker's own ids");
    put32(far_block, directory_block + 16, 0x7FFFFFFF);
    EXPECT_EQ(frelt::gen::read_pdb_identity(far_block).error().message,
              "the symbol file is cut short");
    const auto whole = pdb_fixture(0, "linker's own ids");
    for (std::size_t size = 0; size < whole.size(); size += 7) {
        EXPECT_FALSE(frelt::gen::read_pdb_identity(whole.substr(0, size))) << size;
    }
}

}  // namespace
