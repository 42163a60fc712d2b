/*
 * Turns a recorded run into bytes and back, and moves those bytes to and from disk. Writer appends
 * to a growing buffer and Reader walks a borrowed one; their methods mirror each other, so a
 * layout change on one side needs the same change on the other. Encoding and decoding each carry a
 * current frame that starts with buttons up and axes at zero, and each record is a step from that
 * frame. Failures reach the caller as text; within a parse, overruns gather in Reader's flag,
 * which is checked at a few points.
 */
#include "app/Replay.h"

#include <bit>
#include <cstring>
#include <fstream>
#include <iterator>

namespace fl {

namespace {

constexpr char kMagic[8] = {'F', 'L', 'R', 'E', 'P', 'L', 'A', 'Y'};
constexpr std::uint32_t kFormat = 1;
constexpr std::uint8_t kButtonsChanged = 1;
constexpr std::uint8_t kAxesChanged = 2;
constexpr char kTrailer[4] = {'E', 'N', 'D', '.'};
// Guards against a damaged count asking for absurd allocations.
constexpr std::uint64_t kMaxCount = 1u << 26;

// Each byte is mixed in before the multiplication, so the result depends on the order of the bytes
// as well as their values. The product wraps modulo 2^64, as unsigned arithmetic defines. Writing
// and checking share this function, and changing a constant makes existing files fail their
// checksum.
std::uint64_t fnv1a(const std::uint8_t* data, std::size_t size) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::size_t i = 0; i < size; ++i) {
        h = (h ^ data[i]) * 1099511628211ull;
    }
    return h;
}

class Writer {
  public:
    void bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const std::uint8_t*>(data);
        out_.insert(out_.end(), p, p + size);
    }
    // Seven bits go out per byte, lowest first, with the top bit set while more follow. 300
    // becomes 0xAC 0x02: its low seven bits are 0x2C, plus the flag, and 300 >> 7 is 2. Values
    // below 128 take one byte, zero included.
    void varint(std::uint64_t v) {
        while (v >= 0x80) {
            out_.push_back(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        out_.push_back(static_cast<std::uint8_t>(v));
    }
    void u8(std::uint8_t v) { out_.push_back(v); }
    // Shifting the bytes out lowest first fixes the file's byte order whatever the machine's own
    // is.
    void u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    }
    void u64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    }
    void f32(float v) { u32(std::bit_cast<std::uint32_t>(v)); }
    void text(const std::string& s) {
        varint(s.size());
        bytes(s.data(), s.size());
    }
    void texts(const std::vector<std::string>& list) {
        varint(list.size());
        for (const std::string& s : list) {
            text(s);
        }
    }
    // Handed out by reference so that encodeReplay can hash what has been written so far and then
    // move the buffer out.
    std::vector<std::uint8_t>& out() { return out_; }

  private:
    std::vector<std::uint8_t> out_;
};

// Reads within its bytes; the first overrun leaves it failed and every later read returns zeroes.
class Reader {
  public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool ok() const { return ok_; }
    bool atEnd() const { return pos_ == size_; }
    // Writes nothing to the target on failure, which is why callers zero their variables first.
    // The test subtracts instead of adding n to the position: pos_ never exceeds size_, so the
    // difference can't wrap, while a huge n could overflow a sum.
    bool take(void* to, std::size_t n) {
        if (!ok_ || size_ - pos_ < n) {
            ok_ = false;
            return false;
        }
        std::memcpy(to, data_ + pos_, n);
        pos_ += n;
        return true;
    }
    std::uint8_t u8() {
        std::uint8_t v = 0;
        take(&v, 1);
        return v;
    }
    std::uint32_t u32() {
        std::uint8_t b[4] = {};
        take(b, 4);
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            v |= static_cast<std::uint32_t>(b[i]) << (8 * i);
        }
        return v;
    }
    std::uint64_t u64() {
        std::uint8_t b[8] = {};
        take(b, 8);
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) {
            v |= static_cast<std::uint64_t>(b[i]) << (8 * i);
        }
        return v;
    }
    float f32() { return std::bit_cast<float>(u32()); }
    // Ten groups of seven bits cover 64 bits, so a tenth byte that still asks for more marks the
    // reader failed. After an overrun u8 gives 0, which reads as a final byte and ends the loop.
    std::uint64_t varint() {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = u8();
            v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) {
                return v;
            }
        }
        ok_ = false;
        return 0;
    }
    std::uint64_t count() {
        const std::uint64_t n = varint();
        if (n > kMaxCount || n > size_) {
            ok_ = false;
            return 0;
        }
        return n;
    }
    std::string text() {
        std::string s(count(), '\0');
        take(s.data(), s.size());
        return s;
    }
    std::vector<std::string> texts() {
        std::vector<std::string> list(count());
        for (std::string& s : list) {
            s = text();
        }
        return list;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

void encodeChange(Writer& w, const ReplayFrame& last, const ReplayFrame& frame) {
    std::vector<std::uint32_t> flipped;
    for (std::size_t i = 0; i < frame.buttons.size(); ++i) {
        if (frame.buttons[i] != last.buttons[i]) {
            flipped.push_back(static_cast<std::uint32_t>(i));
        }
    }
    std::vector<std::uint32_t> moved;
    for (std::size_t i = 0; i < frame.axes.size(); ++i) {
        if (std::bit_cast<std::uint32_t>(frame.axes[i]) != std::bit_cast<std::uint32_t>(last.axes[i])) {
            moved.push_back(static_cast<std::uint32_t>(i));
        }
    }
    w.u8((flipped.empty() ? 0 : kButtonsChanged) | (moved.empty() ? 0 : kAxesChanged));
    if (!flipped.empty()) {
        w.varint(flipped.size());
        for (const std::uint32_t i : flipped) {
            w.varint(i);
        }
    }
    if (!moved.empty()) {
        w.varint(moved.size());
        for (const std::uint32_t i : moved) {
            w.varint(i);
            w.f32(frame.axes[i]);
        }
    }
}

// Updates frame in place, so on entry it must hold the previous frame's state. A button is stored
// as a flip, not a value: index 2 turns held into released or the reverse. On false the frame may
// be half changed and must be discarded, as decodeReplay does by giving up.
bool decodeChange(Reader& r, std::uint8_t flags, ReplayFrame& frame) {
    if ((flags & ~(kButtonsChanged | kAxesChanged)) != 0) {
        return false;
    }
    if ((flags & kButtonsChanged) != 0) {
        const std::uint64_t n = r.count();
        for (std::uint64_t k = 0; k < n && r.ok(); ++k) {
            const std::uint64_t i = r.varint();
            if (i >= frame.buttons.size()) {
                return false;
            }
            frame.buttons[i] = !frame.buttons[i];
        }
    }
    if ((flags & kAxesChanged) != 0) {
        const std::uint64_t n = r.count();
        for (std::uint64_t k = 0; k < n && r.ok(); ++k) {
            const std::uint64_t i = r.varint();
            const float v = r.f32();
            if (i >= frame.axes.size()) {
                return false;
            }
            frame.axes[i] = v;
        }
    }
    return r.ok();
}

}  // namespace

const char* replayGameVersion() {
    return FIRELINE_VERSION;
}

std::vector<std::uint8_t> encodeReplay(const Replay& replay) {
    Writer w;
    w.bytes(kMagic, sizeof kMagic);
    w.u32(kFormat);
    w.text(replayGameVersion());
    w.texts(replay.options);
    w.texts(replay.buttonNames);
    w.texts(replay.axisNames);
    w.varint(replay.frames.size());
    // Must match the starting frame in decodeReplay. With three idle frames and then a press of
    // button 2, the frame bytes are 0, 3 for the run and 1, 1, 2 for the change: flags, count,
    // index.
    ReplayFrame last{std::vector<bool>(replay.buttonNames.size(), false),
                     std::vector<float>(replay.axisNames.size(), 0.0f)};
    std::size_t i = 0;
    while (i < replay.frames.size()) {
        std::size_t same = 0;
        while (i + same < replay.frames.size() && replay.frames[i + same] == last) {
            ++same;
        }
        if (same > 0) {
            w.u8(0);
            w.varint(same);
            i += same;
            continue;
        }
        encodeChange(w, last, replay.frames[i]);
        last = replay.frames[i];
        ++i;
    }
    w.bytes(kTrailer, sizeof kTrailer);
    w.u64(replay.digest);
    // The hash is computed before its own bytes are appended, so it covers the digest but not
    // itself.
    w.u64(fnv1a(w.out().data(), w.out().size()));
    return std::move(w.out());
}

std::variant<Replay, std::string> decodeReplay(const std::vector<std::uint8_t>& bytes) {
    Reader r(bytes.data(), bytes.size());
    char magic[sizeof kMagic] = {};
    if (!r.take(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0) {
        return std::string("not a replay file (bad header)");
    }
    const std::uint32_t format = r.u32();
    const std::string version = r.text();
    if (!r.ok()) {
        return std::string("not a replay file (bad header)");
    }
    // Judged ahead of the checksum, so a file from another build gets that explanation even if its
    // layout differs.
    if (format != kFormat || version != replayGameVersion()) {
        return "recorded by another version (format " + std::to_string(format) + ", game " + version +
               "; this is format " + std::to_string(kFormat) + ", game " + replayGameVersion() + ")";
    }
    // The last eight bytes hold the checksum; a second Reader picks them out without moving r,
    // which still stands at the options.
    if (bytes.size() < 8 || fnv1a(bytes.data(), bytes.size() - 8) != [&] {
            Reader tail(bytes.data() + bytes.size() - 8, 8);
            return tail.u64();
        }()) {
        return std::string("the file is truncated or damaged (its checksum does not match)");
    }
    Replay replay;
    replay.options = r.texts();
    replay.buttonNames = r.texts();
    replay.axisNames = r.texts();
    const std::uint64_t frames = r.count();
    ReplayFrame frame{std::vector<bool>(replay.buttonNames.size(), false),
                      std::vector<float>(replay.axisNames.size(), 0.0f)};
    while (r.ok() && replay.frames.size() < frames) {
        const std::uint8_t flags = r.u8();
        if (flags == 0) {
            const std::uint64_t run = r.count();
            // The loop condition keeps the stored frames below the total, so the subtraction can't
            // wrap. A failed read also arrives here as a zero run.
            if (run == 0 || run > frames - replay.frames.size()) {
                return std::string("the frames are damaged (a run overshoots the frame count)");
            }
            replay.frames.insert(replay.frames.end(), run, frame);
            continue;
        }
        if (!decodeChange(r, flags, frame)) {
            return std::string("the frames are damaged (a change names no control)");
        }
        replay.frames.push_back(frame);
    }
    char trailer[sizeof kTrailer] = {};
    r.take(trailer, sizeof trailer);
    replay.digest = r.u64();
    // Already verified above; read only to bring the position to the end.
    r.u64();
    // This test also catches a reader that failed in the tables or the frame count, since the loop
    // above then ends at once. atEnd refuses surplus bytes.
    if (!r.ok() || std::memcmp(trailer, kTrailer, sizeof kTrailer) != 0 || !r.atEnd()) {
        return std::string("the file is truncated or damaged (the frames do not end where they should)");
    }
    return replay;
}

std::optional<std::string> writeReplay(const std::filesystem::path& file, const Replay& replay) {
    const std::vector<std::uint8_t> bytes = encodeReplay(replay);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes, so the single test below sees a failed open, write or flush.
    out.close();
    if (!out) {
        return "cannot write the replay " + file.string();
    }
    return std::nullopt;
}

std::variant<Replay, std::string> readReplay(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return "cannot read the replay " + file.string();
    }
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    auto decoded = decodeReplay(bytes);
    if (auto* error = std::get_if<std::string>(&decoded)) {
        return "the replay " + file.string() + " is refused: " + *error;
    }
    return decoded;
}

}  // namespace fl
