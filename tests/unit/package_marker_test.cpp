// The package-kind marker: a 16-byte record in a writable section of its own,
// found in the executable file itself.
#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "frelt/core/builder.hpp"
#include "frelt/core/package_kind.hpp"

namespace {

struct Section {
    std::uint64_t size = 0;
    std::uint64_t flags = 0;
};

std::optional<Section> find_section(const std::vector<char>& file, std::string_view wanted) {
    Elf64_Ehdr header;
    std::memcpy(&header, file.data(), sizeof header);
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    std::memcpy(sections.data(), file.data() + header.e_shoff, header.e_shnum * sizeof(Elf64_Shdr));
    const char* names = file.data() + sections[header.e_shstrndx].sh_offset;
    for (const auto& section : sections) {
        if (wanted == names + section.sh_name) {
            return Section{section.sh_size, section.sh_flags};
        }
    }
    return std::nullopt;
}

TEST(PackageMarker, SitsInAWritableSectionOfItsOwn) {
    // Reading the kind also keeps the marker linked into this executable.
    (void)frelt::package_kind();
    // In one read: a character at a time takes seconds for an executable
    // this size when the test is not optimised.
    std::vector<char> file(std::filesystem::file_size("/proc/self/exe"));
    std::ifstream in("/proc/self/exe", std::ios::binary);
    in.read(file.data(), static_cast<std::streamsize>(file.size()));
    ASSERT_TRUE(in);
    ASSERT_GT(file.size(), sizeof(Elf64_Ehdr));
    auto section = find_section(file, ".pkgkind");
    ASSERT_TRUE(section.has_value());
    EXPECT_EQ(section->size, 16U);
    EXPECT_EQ(section->flags & (SHF_WRITE | SHF_ALLOC),
              static_cast<std::uint64_t>(SHF_WRITE | SHF_ALLOC));
    EXPECT_EQ(std::string(".pkgkind").size(), 8U);
}

class NamedPlugin final : public frelt::Plugin {
public:
    NamedPlugin(std::string name, int tag) : m_name(std::move(name)), m_tag(tag) {}
    std::string_view name() const override { return m_name; }
    bool handle(std::string_view, frelt::Invoke&, frelt::PluginEnv&) override { return false; }
    int tag() const { return m_tag; }

private:
    std::string m_name;
    int m_tag;
};

TEST(Builder, APluginOfTheSameNameReplacesTheEarlierOne) {
    auto builder = frelt::Builder::create_default();
    builder.plugin(std::make_unique<NamedPlugin>("opener", 1));
    builder.plugin(std::make_unique<NamedPlugin>("other", 2));
    builder.plugin(std::make_unique<NamedPlugin>("opener", 3));
    ASSERT_EQ(builder.plugins().size(), 2U);
    EXPECT_EQ(builder.plugins()[0]->name(), "other");
    EXPECT_EQ(builder.plugins()[1]->name(), "opener");
    EXPECT_EQ(static_cast<const NamedPlugin&>(*builder.plugins()[1]).tag(), 3);
}

}  // namespace
