#pragma once

#include <stb/stb_image_write.h>

#include <cstddef>
#include <string>
#include <vector>

namespace fl::test {

// RGB pixels (rows from the top) as a picture file, PNG or JPEG, the way a server would send it.
inline std::string encodedPicture(bool png, int width, int height, const std::vector<unsigned char>& rgb) {
    std::string out;
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    if (png) {
        stbi_write_png_to_func(append, &out, width, height, 3, rgb.data(), width * 3);
    } else {
        stbi_write_jpg_to_func(append, &out, width, height, 3, rgb.data(), 90);
    }
    return out;
}

// A picture file of `width` × `height` pixels of one colour.
inline std::string solidPicture(bool png, int width, int height, unsigned char r, unsigned char g,
                                unsigned char b) {
    std::vector<unsigned char> rgb;
    rgb.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    for (int i = 0; i < width * height; ++i) {
        rgb.insert(rgb.end(), {r, g, b});
    }
    return encodedPicture(png, width, height, rgb);
}

inline std::string encodedPicture(bool png, int width, int height, unsigned char shade = 200) {
    return solidPicture(png, width, height, shade, shade, shade);
}

}  // namespace fl::test
