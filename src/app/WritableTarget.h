#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace fl {

// Checked before a run, so a run is not played only to find at its end that its output cannot be kept.
// Why `file` cannot be written: its folder is missing or not writable, or the name is taken by a folder, a
// FIFO or a device. Empty when it can be.
std::optional<std::string> cannotWriteFile(const std::filesystem::path& file);
// Why files cannot be written into the folder `dir`, which is made when missing. Empty when they can be.
std::optional<std::string> cannotWriteInto(const std::filesystem::path& dir);

}  // namespace fl
