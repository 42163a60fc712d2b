// Feeds arbitrary bytes to the Ogg Vorbis reader: it must give an error or samples that fit what it says
// the stream holds, never crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FuzzSeeds.h"
#include "platform/audio/OggBytes.h"
#include "platform/audio/OggReader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // No Ogg file ships with the game: the seeds are the smallest streams the game's tests write.
    for (const int channels : {1, 2}) {
        fl::test::OggLayout layout;
        layout.channels = channels;
        const std::string bytes = fl::test::oggBytes(layout);
        fuzz::writeSeed("stream" + std::to_string(channels) + ".ogg",
                        std::vector<unsigned char>(bytes.begin(), bytes.end()));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<unsigned char> bytes(data, data + size);
    const fl::OggReadResult read = fl::OggReader::read(bytes, true);
    if (read.ok() && read.samples.size() != read.frames * static_cast<std::uint64_t>(read.channels)) {
        std::abort();
    }
    return 0;
}
