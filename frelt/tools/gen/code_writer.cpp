#include "code_writer.hpp"

#include <fstream>

namespace frelt::gen {

std::string cpp_string_literal(std::string_view text) {
    std::string out = "\"";
    bool last_was_hex = false;
    for (unsigned char c : text) {
        bool printable = c >= 0x20 && c < 0x7f && c != '"' && c != '\\' && c != '?';
        // A hex escape swallows following hex digits, so break the literal there.
        bool is_hex_digit =
            (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (printable) {
            if (last_was_hex && is_hex_digit) {
                out += "\"\"";
            }
            out += static_cast<char>(c);
            last_was_hex = false;
            continue;
        }
        constexpr std::string_view digits = "0123456789abcdef";
        out += "\\x";
        out += digits[c >> 4];
        out += digits[c & 0xf];
        last_was_hex = true;
    }
    out += '"';
    return out;
}

void write_byte_array(std::ostream& out, std::string_view name,
                      std::span<const std::uint8_t> bytes) {
    out << "alignas(16) static constexpr unsigned char " << name << "[] = {";
    if (bytes.empty()) {
        out << "0";
    }
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i % 32 == 0) {
            out << "\n    ";
        }
        out << static_cast<unsigned>(bytes[i]) << ',';
    }
    out << "\n};\n";
}

Result<void> write_file_if_changed(const std::filesystem::path& path, const std::string& content) {
    if (auto existing = read_file(path); existing && *existing == content) {
        return {};
    }
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << content;
    file.close();
    if (!file) {
        return Error{path.string() + ": cannot write the file"};
    }
    return {};
}

}  // namespace frelt::gen
