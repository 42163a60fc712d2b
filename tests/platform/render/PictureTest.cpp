// Pictures as untrusted files: what the header claims is checked before any pixel is decoded, and only a
// regular file is read.
#include "platform/render/Picture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "support/Fifo.h"
#include "support/TestEngine.h"

namespace fl {
namespace {

using Bytes = std::vector<unsigned char>;

Bytes smallPng(const test::TempDir& dir) {
    Picture p;
    p.width = 8;
    p.height = 4;
    p.pixels.assign(8 * 4 * 4, 200);
    const auto file = dir.path() / "small.png";
    EXPECT_EQ(p.savePng(file), "");
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The PNG header's size fields (the decoder does not check the header's checksum).
Bytes withClaimedSize(Bytes png, std::uint32_t width, std::uint32_t height) {
    for (int i = 0; i < 4; ++i) {
        png.at(16 + static_cast<std::size_t>(i)) = static_cast<unsigned char>(width >> (24 - 8 * i));
        png.at(20 + static_cast<std::size_t>(i)) = static_cast<unsigned char>(height >> (24 - 8 * i));
    }
    return png;
}

struct PictureCase {
    const char* what;
    std::function<Bytes(const Bytes& good)> bytes;
    const char* expected;  // a fragment of the error; empty when the picture loads
};

TEST(Picture, AHeaderClaimingTooManyPixelsOrBrokenBytesAreRefusedNamingTheFile) {
    const test::TempDir dir;
    const Bytes good = smallPng(dir);
    const PictureCase cases[] = {
        {"a good picture", [](const Bytes& g) { return g; }, ""},
        {"wider than a side may be", [](const Bytes& g) { return withClaimedSize(g, 5000, 4); },
         "claims 5000×4"},
        {"within each side but too many pixels in all",
         [](const Bytes& g) { return withClaimedSize(g, 4096, 4096); }, "claims 4096×4096"},
        {"a size that wraps when multiplied",
         [](const Bytes& g) { return withClaimedSize(g, 0x10000, 0x10000); }, "picture"},
        {"cut after its header", [](const Bytes& g) { return Bytes(g.begin(), g.begin() + 40); }, "picture"},
        {"empty", [](const Bytes&) { return Bytes(); }, "picture"},
        {"not a picture", [](const Bytes&) { return Bytes(300, 'x'); }, "cannot read the picture"},
    };
    for (const PictureCase& c : cases) {
        const auto file = dir.path() / "case.png";
        const Bytes bytes = c.bytes(good);
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        Picture picture;
        const std::string error = Picture::load(file, picture);
        if (std::string(c.expected).empty()) {
            EXPECT_EQ(error, "") << c.what;
            EXPECT_EQ(picture.width, 8) << c.what;
            continue;
        }
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find("case.png"), std::string::npos) << c.what << ": " << error;
        EXPECT_TRUE(picture.empty()) << c.what;
    }
}

TEST(Picture, AFifoOrAFolderInPlaceOfThePictureIsRefusedAtOnce) {
    const test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "folder.png");
    const test::Fifo fifo(dir.path() / "fifo.png");
    for (const auto& [name, kind] : {std::pair{"fifo.png", "a FIFO"}, std::pair{"folder.png", "a folder"}}) {
        Picture picture;
        const std::string error = Picture::load(dir.path() / name, picture);
        EXPECT_NE(error.find(std::string(name) + " is " + kind), std::string::npos) << error;
    }
    EXPECT_FALSE(fifo.readerWasBlocked());
}

}  // namespace
}  // namespace fl
