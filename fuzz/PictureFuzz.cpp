// Feeds arbitrary bytes to the picture loader: it must refuse what it cannot decode or what claims too
// many pixels, never crash, and what it decodes must hold exactly its pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/render/Picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<unsigned char> bytes(data, data + size);
    fl::Picture picture;
    const std::string error = fl::Picture::decode(bytes, "fuzz.png", picture);
    const bool sized = picture.width > 0 && picture.height > 0 && picture.width <= fl::Picture::kMaxSide &&
                       picture.height <= fl::Picture::kMaxSide &&
                       picture.pixels.size() == static_cast<std::size_t>(picture.width) * picture.height * 4;
    if (error.empty() != sized) {
        std::abort();
    }
    return 0;
}
