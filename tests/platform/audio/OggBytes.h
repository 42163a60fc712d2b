#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fl::test {

// The smallest Ogg Vorbis stream a decoder accepts: one two-entry codebook, a floor that marks every
// channel unused, short blocks of 256 samples only. Each audio packet is one zero byte and decodes to
// 128 samples of silence; the last page's granule position gives the length.
struct OggLayout {
    int channels = 1;
    std::uint32_t sampleRate = 8000;
    int audioPackets = 33;
    std::uint64_t finalGranule = 4096;  // samples per channel in the whole stream
    std::uint32_t vendorLength = 0;     // what the comment header claims; the string is always empty
};

// Vorbis packs fields from the least significant bit up.
class BitWriter {
  public:
    void put(std::uint32_t value, int bits) {
        for (int i = 0; i < bits; ++i) {
            if (used_ == 0) {
                bytes_.push_back('\0');
            }
            if ((value >> i) & 1u) {
                bytes_.back() = static_cast<char>(bytes_.back() | (1 << used_));
            }
            used_ = (used_ + 1) % 8;
        }
    }
    const std::string& bytes() const { return bytes_; }

  private:
    std::string bytes_;
    int used_ = 0;
};

inline std::uint32_t oggCrc(const std::string& page) {
    std::uint32_t crc = 0;
    for (const char c : page) {
        crc ^= static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 24;
        for (int i = 0; i < 8; ++i) {
            crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
        }
    }
    return crc;
}

inline void putLe64(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(i < 8 ? static_cast<char>((value >> (8 * i)) & 0xFFu) : '\0');
    }
}

inline std::string oggPage(const std::vector<std::string>& packets, int flags, std::uint64_t granule,
                           int sequence) {
    std::string lacing;
    std::string body;
    for (const std::string& p : packets) {
        lacing.append(p.size() / 255, static_cast<char>(255));
        lacing.push_back(static_cast<char>(p.size() % 255));
        body += p;
    }
    std::string page = "OggS";
    page.push_back('\0');
    page.push_back(static_cast<char>(flags));
    putLe64(page, granule, 8);
    putLe64(page, 0x46494C45u, 4);  // stream serial number
    putLe64(page, static_cast<std::uint64_t>(sequence), 4);
    putLe64(page, 0, 4);  // the checksum, filled in below
    page.push_back(static_cast<char>(lacing.size()));
    page += lacing + body;
    const std::uint32_t crc = oggCrc(page);
    for (int i = 0; i < 4; ++i) {
        page[22 + i] = static_cast<char>((crc >> (8 * i)) & 0xFFu);
    }
    return page;
}

inline std::string vorbisSetup() {
    BitWriter w;
    w.put(0, 8);  // one codebook
    w.put(0x564342, 24);
    w.put(1, 16);  // dimensions
    w.put(2, 24);  // entries
    w.put(0, 1);   // not ordered
    w.put(0, 1);   // not sparse
    w.put(0, 5);   // both codewords one bit long
    w.put(0, 5);
    w.put(0, 4);  // no lookup table
    w.put(0, 6);  // one time-domain placeholder
    w.put(0, 16);
    w.put(0, 6);  // one floor, type 1, with no partitions
    w.put(1, 16);
    w.put(0, 5);
    w.put(0, 2);  // multiplier 1
    w.put(8, 4);  // range bits
    w.put(0, 6);  // one residue, type 0, covering nothing
    w.put(0, 16);
    w.put(0, 24);
    w.put(0, 24);
    w.put(0, 24);
    w.put(0, 6);
    w.put(0, 8);
    w.put(0, 3);
    w.put(0, 1);
    w.put(0, 6);  // one mapping: one submap, no coupling
    w.put(0, 16);
    w.put(0, 1);
    w.put(0, 1);
    w.put(0, 2);
    w.put(0, 8);
    w.put(0, 8);
    w.put(0, 8);
    w.put(0, 6);  // one mode: short blocks, mapping 0
    w.put(0, 1);
    w.put(0, 16);
    w.put(0, 16);
    w.put(0, 8);
    w.put(1, 1);  // framing
    return std::string("\x05vorbis", 7) + w.bytes();
}

inline std::string oggBytes(const OggLayout& s) {
    std::string id("\x01vorbis", 7);
    putLe64(id, 0, 4);  // version
    id.push_back(static_cast<char>(s.channels));
    putLe64(id, s.sampleRate, 4);
    putLe64(id, 0, 12);                     // bit rates
    id.push_back(static_cast<char>(0x88));  // both block sizes 2^8
    id.push_back('\x01');
    std::string comment("\x03vorbis", 7);
    putLe64(comment, s.vendorLength, 4);
    putLe64(comment, 0, 4);  // no comments
    comment.push_back('\x01');

    const std::vector<std::string> audio(static_cast<std::size_t>(s.audioPackets), std::string(1, '\0'));
    return oggPage({id}, 0x02, 0, 0) + oggPage({comment, vorbisSetup()}, 0, 0, 1) +
           oggPage(audio, 0x04, s.finalGranule, 2);
}

}  // namespace fl::test
