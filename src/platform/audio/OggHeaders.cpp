/*
 * Walks the Ogg pages from the start of the file and joins their segments into packets until the
 * first three are complete. It then checks the type byte and the name of each, and finally that
 * the lengths inside the second, the comment packet, stay within it. The result is an empty string
 * or the reason for refusing the file.
 */
#include "platform/audio/OggHeaders.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace fl {

namespace {

constexpr std::size_t kPageHeader = 27;
constexpr std::size_t kHeaderPackets = 3;

std::uint32_t le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Appends the packets of the page at `pos` to `packets` (the last one may go on in the next page) and
// moves `pos` past it; false when the page does not fit the file.
bool readPage(std::span<const unsigned char> file, std::size_t& pos,
              std::vector<std::vector<unsigned char>>& packets, bool& open) {
    // pos never passes the end of the file, so the subtraction cannot wrap.
    if (file.size() - pos < kPageHeader || std::memcmp(file.data() + pos, "OggS", 4) != 0) {
        return false;
    }
    // Byte 26 counts the segments; one size byte for each follows the fixed header, and the data
    // comes after that table.
    const std::size_t segments = file[pos + 26];
    std::size_t data = pos + kPageHeader + segments;
    if (data > file.size()) {
        return false;
    }
    for (std::size_t i = 0; i < segments; ++i) {
        const std::size_t size = file[pos + kPageHeader + i];
        if (size > file.size() - data) {
            return false;
        }
        // The flag outlives the call, so a packet left open by one page is continued by the first
        // segment of the next.
        if (!open) {
            packets.emplace_back();
        }
        packets.back().insert(packets.back().end(), file.begin() + static_cast<std::ptrdiff_t>(data),
                              file.begin() + static_cast<std::ptrdiff_t>(data + size));
        data += size;
        // Sizes 255, 255, 90 make one packet of 600 bytes; a packet of exactly 255 bytes needs a
        // closing segment of size 0.
        open = size == 255;  // a full segment continues the packet
    }
    pos = data;
    return true;
}

bool startsWith(const std::vector<unsigned char>& packet, char type) {
    return packet.size() >= 7 && packet[0] == static_cast<unsigned char>(type) &&
           std::memcmp(packet.data() + 1, "vorbis", 6) == 0;
}

// Skips a length-prefixed string at `pos`; false when it runs past the packet.
bool skipString(const std::vector<unsigned char>& packet, std::size_t& pos) {
    if (packet.size() - pos < 4) {
        return false;
    }
    const std::uint32_t length = le32(packet.data() + pos);
    pos += 4;
    // Compares with what is left instead of adding to pos, which keeps pos within the packet for
    // the next call.
    if (length > packet.size() - pos) {
        return false;
    }
    pos += length;
    return true;
}

bool commentsFit(const std::vector<unsigned char>& packet) {
    // Starts after the type byte and the six letters. The packet must have passed startsWith()
    // first, or the subtraction in skipString() could wrap.
    std::size_t pos = 7;
    if (!skipString(packet, pos) || packet.size() - pos < 4) {
        return false;
    }
    const std::uint32_t count = le32(packet.data() + pos);
    pos += 4;
    // A huge count cannot keep this running, as each entry uses up at least its 4 length bytes and
    // the first that does not fit ends it.
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!skipString(packet, pos)) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string OggHeaders::check(std::span<const unsigned char> file) {
    std::vector<std::vector<unsigned char>> packets;
    std::size_t pos = 0;
    bool open = false;
    // Three packets are not enough while the third is still open. Each page moves pos on by at
    // least 27 bytes, so the loop ends at the latest when the file runs out.
    while (packets.size() < kHeaderPackets || (packets.size() == kHeaderPackets && open)) {
        if (!readPage(file, pos, packets, open)) {
            return "not an Ogg Vorbis file (its header pages are cut off or broken)";
        }
    }
    if (!startsWith(packets[0], '\x01') || !startsWith(packets[1], '\x03') ||
        !startsWith(packets[2], '\x05')) {
        return "not an Ogg Vorbis file (no Vorbis headers)";
    }
    if (!commentsFit(packets[1])) {
        return "not an Ogg Vorbis file (its comment header is broken)";
    }
    return {};
}

}  // namespace fl
