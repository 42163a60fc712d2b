#pragma once

#include <filesystem>
#include <vector>

#include "support/ScopedEnv.h"
#include "support/TestEngine.h"

namespace fl {
class Engine;
class SdlAudioBackend;
}  // namespace fl

namespace fl::test {

// SDL's audio device for one test. The disk driver writes what a device would play to a file, so a test
// hears the game's output; the dummy driver, which a machine without sound falls back on, drops it.
class DiskAudio {
  public:
    // `delayMs` is the disk driver's wait per buffer: a few ms runs the device faster than real time.
    explicit DiskAudio(const char* driver = "disk", int delayMs = 2);

    // Opens the device and makes it `engine`'s sound output; nullptr, with the reason, when it cannot.
    SdlAudioBackend* attachTo(Engine& engine, std::string* problem = nullptr);
    // The interleaved stereo samples put out. Read it once the device is closed (its engine gone).
    std::vector<float> output() const;

  private:
    TempDir dir_;
    std::filesystem::path raw_ = dir_.path() / "out.raw";
    ScopedEnv driver_;
    ScopedEnv file_;
    ScopedEnv pace_;
};

// One channel of interleaved stereo samples: 0 left, 1 right.
std::vector<float> channel(const std::vector<float>& stereo, int which);

}  // namespace fl::test
