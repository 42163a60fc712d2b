/*
 * Turns a recorded run into bytes and back, and moves those bytes to and from disk. Writer and
 * Reader mirror each other, so the order of calls in encodeReplay and decodeReplay is the file
 * layout and must change in both together. Both sides start from a frame with all buttons released
 * and all axes at zero and carry the last frame along, since a record holds only what differs from
 * it. The decoder adds its frames through Replay::append, which folds them into runs again and
 * enforces the memory limit.
 */
#include "app/Replay.h"

#include "app/CommandLine.h"
#include "platform/services/RegularFile.h"

#include <bit>
#include <cstring>
#include <fstream>

namespace fl {

namespace {

constexpr char kMagic[8] = {'F', 'L', 'R', 'E', 'P', 'L', 'A', 'Y'};
// decodeReplay accepts this number alone, so a change to the byte layout needs a new one; older
// files are then refused as another version's instead of being misread.
constexpr std::uint32_t kFormat = 1;
// Bits of the byte that opens a frame record: 1 for buttons, 2 for axes, 3 for both. Zero is
// taken, as it marks a run of unchanged frames.
constexpr std::uint8_t kButtonsChanged = 1;
constexpr std::uint8_t kAxesChanged = 2;
constexpr char kTrailer[4] = {'E', 'N', 'D', '.'};
// Guards against a damaged count asking for absurd allocations.
constexpr std::uint64_t kMaxCount = 1u << 26;

constexpr std::size_t kMaxOptionWords = 1 << 16;

// What one run holds in memory, with the allocator's share of its two arrays.
std::uint64_t runBytes(const ReplayFrame& frame) {
    // One bit a button, rounded up to whole bytes, and four bytes an axis: 20 buttons and 4 axes
    // give 3 + 16 bytes on top of the struct and the flat 64.
    return sizeof(ReplayRun) + 64 + (frame.buttons.size() + 7) / 8 + frame.axes.size() * sizeof(float);
}

// Encoder and decoder share this function, so changing either constant makes existing files fail
// their checksum.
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
    // Seven bits a byte, lowest first, with the high bit set while more follow: 300 becomes AC 02.
    // Small indexes and counts, below 128, take a single byte.
    void varint(std::uint64_t v) {
        while (v >= 0x80) {
            out_.push_back(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        out_.push_back(static_cast<std::uint8_t>(v));
    }
    void u8(std::uint8_t v) { out_.push_back(v); }
    // Shifts put the lowest byte first whatever the machine's own byte order, and Reader::u32 puts
    // them together the same way.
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
    // Either copies all n bytes or none. The test subtracts rather than adding n to pos_, so a
    // huge n cannot wrap around; pos_ never passes size_.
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
    std::uint64_t varint() {
        std::uint64_t v = 0;
        // Ten bytes at most, with shifts from 0 to 63; a tenth byte that still asks for more fails
        // the reader. Past the end u8 gives 0, whose clear high bit ends the loop.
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
    // A count of things that take at least a byte each, so one above the file's size must be
    // wrong. Run lengths and the frame total are read with varint instead, because they may well
    // exceed it.
    std::uint64_t count() {
        const std::uint64_t n = varint();
        if (n > kMaxCount || n > size_) {
            ok_ = false;
            return 0;
        }
        return n;
    }
    std::string text() {
        // The string is sized before its bytes are read, which count keeps within the file's size;
        // take then checks what is really left.
        std::string s(count(), '\0');
        take(s.data(), s.size());
        return s;
    }
    // At most `max` texts, grown one by one: a damaged count cannot ask for a vast list at once.
    std::vector<std::string> texts(std::size_t max) {
        const std::uint64_t n = count();
        if (n > max) {
            ok_ = false;
        }
        std::vector<std::string> list;
        for (std::uint64_t i = 0; ok_ && i < n; ++i) {
            list.push_back(text());
        }
        return list;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

// Both frames must have equally many buttons and axes, as one index reads both. If only button 0
// flipped, the record is the bytes 1, 1, 0: flag, count, index.
void encodeChange(Writer& w, const ReplayFrame& last, const ReplayFrame& frame) {
    std::vector<std::uint32_t> flipped;
    for (std::size_t i = 0; i < frame.buttons.size(); ++i) {
        if (frame.buttons[i] != last.buttons[i]) {
            flipped.push_back(static_cast<std::uint32_t>(i));
        }
    }
    std::vector<std::uint32_t> moved;
    for (std::size_t i = 0; i < frame.axes.size(); ++i) {
        // Compared by bit pattern, the form in which f32 stores the value.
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

// Applies one record to the running frame. False means an unknown flag, an index outside the name
// tables or a read past the end; the frame may be half changed by then, so the caller must give it
// up.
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
            // The record holds no button state, only the index, so the frame must be exactly the
            // one the encoder compared with.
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

bool Replay::append(const ReplayFrame& frame, std::uint64_t count) {
    // Folding comes before the limit test: a longer run takes no more memory, so it is accepted
    // even when no further run would fit.
    if (!runs.empty() && runs.back().frame == frame) {
        runs.back().count += count;
        return true;
    }
    // Prices every run like the new one, which holds because the frames of one replay share the
    // same name tables.
    if ((runs.size() + 1) * runBytes(frame) > kMaxHeldBytes) {
        return false;
    }
    runs.push_back({frame, count});
    return true;
}

std::uint64_t Replay::frameCount() const {
    std::uint64_t n = 0;
    for (const ReplayRun& run : runs) {
        n += run.count;
    }
    return n;
}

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
    w.varint(replay.frameCount());
    // The decoder begins from this same blank frame. A run that starts idle therefore needs no
    // change record: five idle frames are just 0 and 5.
    ReplayFrame last{std::vector<bool>(replay.buttonNames.size(), false),
                     std::vector<float>(replay.axisNames.size(), 0.0f)};
    for (const ReplayRun& run : replay.runs) {
        if (run.count == 0) {
            continue;
        }
        std::uint64_t same = run.count;
        // A change record stands for one frame by itself, so only the rest of the run is counted:
        // five frames of a new state become the change followed by 0 and 4.
        if (run.frame != last) {
            encodeChange(w, last, run.frame);
            last = run.frame;
            --same;
        }
        if (same > 0) {
            w.u8(0);
            w.varint(same);
        }
    }
    w.bytes(kTrailer, sizeof kTrailer);
    w.u64(replay.digest);
    // The hash is computed before u64 appends it, so it covers the digest and everything else but
    // itself.
    w.u64(fnv1a(w.out().data(), w.out().size()));
    // out() returns a reference to the writer's own vector, so without the move the whole file
    // would be copied.
    return std::move(w.out());
}

// Checks from the outside in: header, version, checksum, tables, frames, end. Each stage relies on
// the ones before it, and the reader's failed state is tested at the end of a stage rather than
// after each read.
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
    // Tested before the checksum, so a file with another layout is reported as another version's
    // and not as damaged.
    if (format != kFormat || version != replayGameVersion()) {
        return "recorded by another version (format " + std::to_string(format) + ", game " + version +
               "; this is format " + std::to_string(kFormat) + ", game " + replayGameVersion() + ")";
    }
    // The last eight bytes are the stored checksum, read by a second Reader so that the main one
    // keeps its place.
    if (bytes.size() < 8 || fnv1a(bytes.data(), bytes.size() - 8) != [&] {
            Reader tail(bytes.data() + bytes.size() - 8, 8);
            return tail.u64();
        }()) {
        return std::string("the file is truncated or damaged (its checksum does not match)");
    }
    Replay replay;
    replay.options = r.texts(kMaxOptionWords);
    replay.buttonNames = r.texts(Replay::kMaxControls);
    replay.axisNames = r.texts(Replay::kMaxControls);
    if (!r.ok()) {
        return std::string("the file is truncated or damaged (its options or control names do not read)");
    }
    // The frame count is a number of frames, not of bytes: a quiet run folds thousands into a few bytes.
    const std::uint64_t frames = r.varint();
    if (r.ok() && frames > static_cast<std::uint64_t>(kMaxRunFrames)) {
        return "it claims " + std::to_string(frames) + " frames, more than a run may have (" +
               std::to_string(kMaxRunFrames) + ")";
    }
    ReplayFrame frame{std::vector<bool>(replay.buttonNames.size(), false),
                      std::vector<float>(replay.axisNames.size(), 0.0f)};
    std::uint64_t decoded = 0;
    while (r.ok() && decoded < frames) {
        const std::uint8_t flags = r.u8();
        std::uint64_t count = 1;
        if (flags == 0) {
            count = r.varint();
            // A zero count would leave decoded where it was. The remainder is compared by
            // subtraction, which cannot wrap, as the loop holds only while decoded is below
            // frames.
            if (count == 0 || count > frames - decoded) {
                return std::string("the frames are damaged (a run overshoots the frame count)");
            }
        } else if (!decodeChange(r, flags, frame)) {
            return std::string("the frames are damaged (a change names no control)");
        }
        // A change record and the run after it carry the same frame, so append joins them into one
        // run again.
        if (!replay.append(frame, count)) {
            return "its frames would take more than " + std::to_string(Replay::kMaxHeldBytes >> 20) +
                   " MB to hold";
        }
        decoded += count;
    }
    char trailer[sizeof kTrailer] = {};
    r.take(trailer, sizeof trailer);
    replay.digest = r.u64();
    // The checksum was verified above; this read only steps over it, so that atEnd can tell
    // whether extra bytes follow.
    r.u64();
    if (!r.ok() || std::memcmp(trailer, kTrailer, sizeof kTrailer) != 0 || !r.atEnd()) {
        return std::string("the file is truncated or damaged (the frames do not end where they should)");
    }
    return replay;
}

std::optional<std::string> writeReplay(const std::filesystem::path& file, const Replay& replay) {
    const std::vector<std::uint8_t> bytes = encodeReplay(replay);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the one test below covers opening, writing and
    // flushing alike.
    out.close();
    if (!out) {
        return "cannot write the replay " + file.string();
    }
    return std::nullopt;
}

std::variant<Replay, std::string> readReplay(const std::filesystem::path& file) {
    std::vector<std::uint8_t> bytes;
    if (const auto error = readRegularFile(file, Replay::kMaxFileBytes, bytes)) {
        return "cannot read the replay: " + *error;
    }
    // decodeReplay knows only bytes, so the file's name is added to its message here.
    auto decoded = decodeReplay(bytes);
    if (auto* error = std::get_if<std::string>(&decoded)) {
        return "the replay " + file.string() + " is refused: " + *error;
    }
    return decoded;
}

}  // namespace fl
