/*
 * Reads a size-limited file in one go, turning each failed check into nullopt; the error_code
 * overloads keep filesystem errors from throwing.
 */
#include "platform/services/TextResource.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace fl {

std::optional<std::string> readTextResource(const std::filesystem::path& file, std::size_t maxBytes) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > maxBytes) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    // A file that shrank after file_size gives a short read and is refused rather than returned
    // with trailing zero bytes.
    if (static_cast<std::uintmax_t>(in.gcount()) != size) {
        return std::nullopt;
    }
    return text;
}

}  // namespace fl
