#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace fl {

// The whole text of a packaged file, or nothing when it is missing, unreadable, not a regular file or
// longer than `maxBytes`.
std::optional<std::string> readTextResource(const std::filesystem::path& file,
                                            std::size_t maxBytes = 4u << 20);

}  // namespace fl
