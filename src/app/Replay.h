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

// Consecutive frames that hold the same controls.
struct ReplayRun {
    ReplayFrame frame;
    std::uint64_t count = 0;

    bool operator==(const ReplayRun&) const = default;
};

// A recorded run: the options that rebuild it (as command-line words, the seed among them), the names of
// the controls, its frames folded into runs of the same controls, and the state digest the run ended with.
struct Replay {
    // Far above the game's own controls; a file naming more is not one of its recordings.
    static constexpr std::size_t kMaxControls = 1024;
    // What the runs may take in memory: days of play even when the controls change every frame.
    static constexpr std::uint64_t kMaxHeldBytes = 256u << 20;
    static constexpr std::uintmax_t kMaxFileBytes = 256u << 20;

    std::vector<std::string> options;
    std::vector<std::string> buttonNames;
    std::vector<std::string> axisNames;
    std::vector<ReplayRun> runs;
    std::uint64_t digest = 0;

    // Adds `count` frames of `frame`, folded into the last run when they repeat it. False, adding nothing,
    // when the runs would outgrow kMaxHeldBytes.
    bool append(const ReplayFrame& frame, std::uint64_t count = 1);
    std::uint64_t frameCount() const;
};

// The file: a header (magic, format, game version), the options and name tables, then the frames
// delta-encoded (a frame that repeats the last is folded into a run count; a changed one lists only the
// buttons that flipped and the axes that moved), and a trailer with the digest and a checksum of
// everything before it, so a cut or damaged file is refused rather than played wrong. A file is untrusted:
// its counts are checked against the file and the limits before anything is made of them.
std::vector<std::uint8_t> encodeReplay(const Replay& replay);
// The text says what is wrong with the bytes.
std::variant<Replay, std::string> decodeReplay(const std::vector<std::uint8_t>& bytes);

std::optional<std::string> writeReplay(const std::filesystem::path& file, const Replay& replay);
// Only a regular file of at most kMaxFileBytes is read; every fault is the text.
std::variant<Replay, std::string> readReplay(const std::filesystem::path& file);

// The game version a replay is tied to: another build may play the same input to another result.
const char* replayGameVersion();

}  // namespace fl
