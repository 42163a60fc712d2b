/*
 * Steers SDL's audio into a raw file through environment variables, lets an engine play into it
 * and reads the file back as floats. The constructor sets the variables, so they are in place
 * before attachTo() opens the device.
 */
#include "support/DiskAudio.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SdlAudioBackend.h"

namespace fl::test {

// raw_ is declared ahead of file_, so its path is ready when file_ is initialised from it.
DiskAudio::DiskAudio(const char* driver, int delayMs)
    : driver_("SDL_AUDIODRIVER", driver),
      file_("SDL_DISKAUDIOFILE", raw_.string()),
      pace_("SDL_DISKAUDIODELAY", std::to_string(delayMs)) {}

SdlAudioBackend* DiskAudio::attachTo(Engine& engine, std::string* problem) {
    std::unique_ptr<SdlAudioBackend> device = SdlAudioBackend::open(engine.log());
    if (device == nullptr) {
        if (problem != nullptr && !engine.log().lines().empty()) {
            *problem = engine.log().lines().back().text;
        }
        return nullptr;
    }
    // Ownership moves to the AudioSystem on the next line, so the plain pointer has to be taken
    // first.
    SdlAudioBackend* opened = device.get();
    engine.system<AudioSystem>()->setBackend(std::move(device));
    return opened;
}

std::vector<float> DiskAudio::output() const {
    std::ifstream in(raw_, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The division drops a partial sample at the end: 10 bytes give 2 floats.
    std::vector<float> stereo(bytes.size() / sizeof(float));
    std::memcpy(stereo.data(), bytes.data(), stereo.size() * sizeof(float));
    return stereo;
}

std::vector<float> channel(const std::vector<float>& stereo, int which) {
    std::vector<float> one;
    one.reserve(stereo.size() / 2);
    for (std::size_t i = static_cast<std::size_t>(which); i < stereo.size(); i += 2) {
        one.push_back(stereo[i]);
    }
    return one;
}

}  // namespace fl::test
