// Pictures as untrusted files: what the header claims is checked before any pixel is decoded, and only a
// regular file is read.
#include "platform/render/Picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "support/Fifo.h"
#include "support/TestEngine.h"

// The library's deflate, which its header declares only with the implementation.
extern "C" unsigned char* stbi_zlib_compress(unsigned char* data, int dataLength, int* outLength,
                                             int quality);

namespace fl {
namespace {

using Bytes = std::vector<unsigned char>;

// Writes a real picture through savePng and reads the file back, so the cases below start from
// bytes the program itself produces and damage one thing at a time.
Bytes smallPng(const test::TempDir& dir) {
    Picture p;
    p.width = 8;
    p.height = 4;
    p.pixels.assign(8 * 4 * 4, 200);
    const auto file = dir.path() / "small.png";
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
    // returning void.
    EXPECT_EQ(p.savePng(file), "");
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The PNG header's size fields (the decoder does not check the header's checksum).
Bytes withClaimedSize(Bytes png, std::uint32_t width, std::uint32_t height) {
    // The width starts at byte 16, after the 8-byte signature and the chunk's 4-byte length and
    // 4-byte type; the height follows at 20. Both are stored top byte first, so 5000 (0x1388)
    // becomes 0, 0, 0x13, 0x88.
    for (int i = 0; i < 4; ++i) {
        png.at(16 + static_cast<std::size_t>(i)) = static_cast<unsigned char>(width >> (24 - 8 * i));
        png.at(20 + static_cast<std::size_t>(i)) = static_cast<unsigned char>(height >> (24 - 8 * i));
    }
    return png;
}

// A PNG from its chunks, each with a length and a (not checked) checksum.
Bytes pngOf(const std::vector<std::pair<std::string, Bytes>>& chunks) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const auto& [type, data] : chunks) {
        // The length covers the data alone, not the type or checksum, and goes top byte first: 13
        // bytes of header give 0, 0, 0, 13.
        for (int i = 3; i >= 0; --i) {
            out.push_back(static_cast<unsigned char>(data.size() >> (8 * i)));
        }
        out.insert(out.end(), type.begin(), type.end());
        out.insert(out.end(), data.begin(), data.end());
        out.insert(out.end(), 4, 0);
    }
    return out;
}

// A 256×256 grey picture whose pixel data inflates to far more than its rows.
Bytes inflatingFarPastItsSize() {
    // 8 MiB of zeros, while 256 rows of one filter byte and 256 grey bytes need only 65,792, about
    // 127 times less.
    Bytes rows(8u << 20, 0);
    int size = 0;
    unsigned char* packed = stbi_zlib_compress(rows.data(), static_cast<int>(rows.size()), &size, 9);
    // Copied before the library's buffer is freed, as that buffer belongs to the caller.
    Bytes compressed(packed, packed + size);
    std::free(packed);
    // Width 256 and height 256 in four bytes each, then 8 bits a sample, grey, and zeros for
    // compression, filter and interlace.
    const Bytes header = {0, 0, 1, 0, 0, 0, 1, 0, 8, 0, 0, 0, 0};
    return pngOf({{"IHDR", header}, {"IDAT", compressed}, {"IEND", {}}});
}

struct PictureCase {
    const char* what;
    // Makes the file's bytes from the good picture; cases that need none of it ignore the
    // argument.
    std::function<Bytes(const Bytes& good)> bytes;
    const char* expected;  // a fragment of the error; empty when the picture loads
};

TEST(Picture, AHeaderClaimingTooManyPixelsOrBrokenBytesAreRefusedNamingTheFile) {
    const test::TempDir dir;
    const Bytes good = smallPng(dir);
    // The sizes probe separate limits: 5000×4 has few pixels but a long side, 4096×4096 has
    // 16,777,216 pixels, and 0x10000×0x10000 is 2^32, which is 0 in 32 bits.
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
        {"not a picture", [](const Bytes&) { return Bytes(300, 'x'); }, "neither a PNG nor a JPEG"},
        {"a picture of another kind", [](const Bytes&) { return Bytes{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0}; },
         "neither a PNG nor a JPEG"},
        {"a chunk claiming more bytes than the file holds",
         [](Bytes g) {
             // Offset 33 is the signature's 8 bytes plus the header chunk's 25 (length 4, type 4,
             // data 13, checksum 4). 0x7F on top claims over two billion bytes yet stays positive
             // as a signed 32-bit number.
             g.at(33) = 0x7F;  // the first chunk after the header, its length's top byte
             return g;
         },
         "a chunk runs past the end of the file"},
        {"pixel data that inflates far past the picture's size",
         [](const Bytes&) { return inflatingFarPastItsSize(); }, "does not inflate to a picture of its size"},
    };
    for (const PictureCase& c : cases) {
        const auto file = dir.path() / "case.png";
        const Bytes bytes = c.bytes(good);
        // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
        // before load opens the file. Truncating keeps a longer earlier case from leaving its tail
        // behind.
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // A new picture for each case, so pixels from the good one cannot reach the check for
        // emptiness.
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

// Opening a FIFO to read normally waits for a writer, so a load that simply opened the path could
// hang.
TEST(Picture, AFifoOrAFolderInPlaceOfThePictureIsRefusedAtOnce) {
    const test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "folder.png");
    const test::Fifo fifo(dir.path() / "fifo.png");
    for (const auto& [name, kind] : {std::pair{"fifo.png", "a FIFO"}, std::pair{"folder.png", "a folder"}}) {
        Picture picture;
        const std::string error = Picture::load(dir.path() / name, picture);
        EXPECT_NE(error.find(std::string(name) + " is " + kind), std::string::npos) << error;
    }
    // Asked after both loads, since the error text alone would not show that load had waited
    // first.
    EXPECT_FALSE(fifo.readerWasBlocked());
}

}  // namespace
}  // namespace fl
