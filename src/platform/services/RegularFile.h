#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fl {

// Reads the whole of a file the game takes as data. Only a regular file (or a link to one) of at most
// `maxBytes` is read: a FIFO, a device or a folder in its place is refused at once instead of blocking the
// game or streaming without end. Gives the reason when it is refused or cannot be read, empty on success.
std::optional<std::string> readRegularFile(const std::filesystem::path& file, std::size_t maxBytes,
                                           std::string& out);
std::optional<std::string> readRegularFile(const std::filesystem::path& file, std::size_t maxBytes,
                                           std::vector<unsigned char>& out);

// Empty when `file` is missing or a regular file (or a link to one); else what it is instead, for example
// "a FIFO" or "a folder".
std::optional<std::string> notARegularFile(const std::filesystem::path& file);

}  // namespace fl
