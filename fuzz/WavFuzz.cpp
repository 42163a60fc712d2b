// Feeds arbitrary bytes to the WAVE reader: it must give an error or samples that fit what it says the
// file holds, never crash or read past the bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "platform/audio/WavReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const fl::WavReadResult read = fl::WavReader::read(in, true);
    if (read.info.has_value() == !read.error.empty()) {
        std::abort();
    }
    if (read.info &&
        read.samples.size() != read.info->frames * static_cast<std::uint64_t>(read.info->channels)) {
        std::abort();  // samples that do not fit the format it reported
    }
    return 0;
}
