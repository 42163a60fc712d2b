#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace fl {

// One frame's named controls as the game read them: every button's held state and every axis's value, in
// the order of the replay's name tables.
struct ReplayFrame {
    std::vector<bool> buttons;
    std::vector<float> axes;

    bool operator==(const ReplayFrame&) const = default;
};

// A recorded run: the options that rebuild it (as command-line words, the seed among them), the names of
// the controls, each frame's snapshot, and the state digest the run ended with.
struct Replay {
    std::vector<std::string> options;
    std::vector<std::string> buttonNames;
    std::vector<std::string> axisNames;
    std::vector<ReplayFrame> frames;
    std::uint64_t digest = 0;
};

// The file: a header (magic, format, game version), the options and name tables, then the frames
// delta-encoded (a frame that repeats the last is folded into a run count; a changed one lists only the
// buttons that flipped and the axes that moved), and a trailer with the digest and a checksum of
// everything before it, so a cut or damaged file is refused rather than played wrong.
std::vector<std::uint8_t> encodeReplay(const Replay& replay);
// The text says what is wrong with the bytes.
std::variant<Replay, std::string> decodeReplay(const std::vector<std::uint8_t>& bytes);

std::optional<std::string> writeReplay(const std::filesystem::path& file, const Replay& replay);
std::variant<Replay, std::string> readReplay(const std::filesystem::path& file);

// The game version a replay is tied to: another build may play the same input to another result.
const char* replayGameVersion();

}  // namespace fl
