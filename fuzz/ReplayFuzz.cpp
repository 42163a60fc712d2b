// Feeds arbitrary bytes to the replay reader: it must refuse what it cannot read with a reason, never
// crash or ask for more memory than its caps allow, and what it accepts must write back as it was read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <variant>
#include <vector>

#include "FuzzSeeds.h"
#include "app/Replay.h"
#include "platform/input/InputMapping.h"
#include "platform/services/Log.h"

namespace {

// A short recording over the shipped controls, the way the game writes one.
std::vector<unsigned char> seedReplay() {
    fl::Log log;
    const fl::InputMapping mapping =
        fl::InputMapping::load(std::filesystem::path(FIRELINE_ASSETS_DIR) / "input.json", log);
    fl::Replay r;
    r.options = {"--scene", "2", "--seed", "7", "--fps", "60", "--press", "Canvas/Start@1.5"};
    for (const fl::NamedButton& b : mapping.buttons()) {
        r.buttonNames.push_back(b.name);
    }
    for (const fl::NamedAxis& a : mapping.axes()) {
        r.axisNames.push_back(a.name);
    }
    fl::ReplayFrame frame{std::vector<bool>(r.buttonNames.size(), false),
                          std::vector<float>(r.axisNames.size(), 0.0f)};
    r.append(frame, 120);
    for (int i = 0; i < 60; ++i) {
        frame.buttons[static_cast<std::size_t>(i) % frame.buttons.size()] = (i / 7) % 2 == 0;
        frame.axes[static_cast<std::size_t>(i) % frame.axes.size()] =
            static_cast<float>(i % 11) / 10.0f - 0.5f;
        r.append(frame, 1 + static_cast<std::uint64_t>(i % 3));
    }
    r.digest = 0x0123456789abcdefull;
    const std::vector<std::uint8_t> bytes = fl::encodeReplay(r);
    return {bytes.begin(), bytes.end()};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::writeSeed("recording.rep", seedReplay());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    const auto decoded = fl::decodeReplay(bytes);
    if (const auto* replay = std::get_if<fl::Replay>(&decoded)) {
        const auto again = fl::decodeReplay(fl::encodeReplay(*replay));
        const auto* back = std::get_if<fl::Replay>(&again);
        if (back == nullptr || back->runs != replay->runs || back->options != replay->options ||
            back->digest != replay->digest) {
            std::abort();  // an accepted replay does not write back as it was read
        }
    }
    return 0;
}
