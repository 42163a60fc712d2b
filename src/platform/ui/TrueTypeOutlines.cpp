/*
 * Turns the bytes of a TrueType font into outlines, advances and line metrics for a run of
 * characters. read() hands the bytes to a parser that finds the tables, checks the metrics and
 * glyph locations, picks a character map and then reads the characters in turn; later stages rely
 * on counts the earlier ones have checked. A character goes through the map to a glyph number,
 * from there to the glyph's bytes, and through simple or composite decoding to Move, Line and
 * Curve steps. A stage reports trouble as a text, and the first such text makes read() give up the
 * whole font.
 */
#include "platform/ui/TrueTypeOutlines.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace fl {

namespace {

// A byte range of the file; every read is checked against it and the first overrun marks it failed.
class Bytes {
  public:
    Bytes() = default;
    explicit Bytes(std::span<const unsigned char> data) : data_(data) {}

    std::size_t size() const { return data_.size(); }
    // Never forms at + n, so a huge n from the file cannot wrap round: in 10 bytes, at 4 with n 7
    // fails because 7 > 6.
    bool has(std::size_t at, std::size_t n) const { return at <= data_.size() && n <= data_.size() - at; }
    // The part starts with its own failure mark, so an overrun in it does not show in the range it
    // was cut from. Test ok() on the one that was read.
    std::optional<Bytes> part(std::size_t at, std::size_t n) const {
        return has(at, n) ? std::optional<Bytes>(Bytes(data_.subspan(at, n))) : std::nullopt;
    }
    std::uint32_t u8(std::size_t at) { return read(at, 1); }
    std::uint32_t u16(std::size_t at) { return read(at, 2); }
    // The cast to 16 bits brings the sign back: 0xFFFE reads as -2.
    std::int32_t i16(std::size_t at) { return static_cast<std::int16_t>(read(at, 2)); }
    std::uint32_t u32(std::size_t at) { return read(at, 4); }
    bool ok() const { return ok_; }

  private:
    // Joins n bytes, highest first: 0x01 0x02 gives 258. An overrun gives 0 and the mark stays
    // set, so a caller can do several reads and test ok() once before relying on the values.
    std::uint32_t read(std::size_t at, int n) {
        if (!has(at, static_cast<std::size_t>(n))) {
            ok_ = false;
            return 0;
        }
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i) {
            v = (v << 8) | data_[at + static_cast<std::size_t>(i)];
        }
        return v;
    }

    // A view, not a copy: the caller's bytes must stay in place while the parser runs.
    std::span<const unsigned char> data_;
    bool ok_ = true;
};

// 64 bits wide because coordinates are running sums of up to 65536 deltas and a midpoint adds two
// of them. The 16-bit range is checked only in push().
struct Point {
    std::int64_t x = 0;
    std::int64_t y = 0;
    bool onCurve = false;
};

// A 2×2 matrix and an offset, applied to a component of a composite glyph.
struct Placement {
    // A point (x, y) goes to (a*x + c*y + dx, b*x + d*y + dy); the defaults leave it where it is.
    double a = 1, b = 0, c = 0, d = 1, dx = 0, dy = 0;
};

constexpr std::uint32_t kTrueType = 0x00010000;
constexpr std::uint32_t kAppleTrueType = 0x74727565;  // 'true'

// Packs four letters the way Bytes::u32 reads them, first letter highest, so a table name compares
// as one number: "head" is 0x68656164.
std::uint32_t tag(const char (&name)[5]) {
    return static_cast<std::uint32_t>(name[0]) << 24 | static_cast<std::uint32_t>(name[1]) << 16 |
           static_cast<std::uint32_t>(name[2]) << 8 | static_cast<std::uint32_t>(name[3]);
}

}  // namespace

class TrueTypeParser {
  public:
    TrueTypeParser(std::span<const unsigned char> file, TrueTypeOutlines& out) : file_(file), out_(out) {}

    // Returns an empty text on success, else the reason. The order is fixed: readLocations needs
    // the offset width and glyph count from readMetrics, and readCharacter needs the map chosen by
    // findCharacterMap.
    std::string run() {
        if (std::string why = readDirectory(); !why.empty()) {
            return why;
        }
        if (std::string why = readMetrics(); !why.empty()) {
            return why;
        }
        if (std::string why = readLocations(); !why.empty()) {
            return why;
        }
        if (std::string why = findCharacterMap(); !why.empty()) {
            return why;
        }
        for (char32_t c = TrueTypeOutlines::kFirst; c <= TrueTypeOutlines::kLast; ++c) {
            if (std::string why = readCharacter(c); !why.empty()) {
                return why;
            }
        }
        return {};
    }

  private:
    std::string readDirectory() {
        const std::uint32_t version = file_.u32(0);
        if (!file_.ok() || (version != kTrueType && version != kAppleTrueType)) {
            return "not a TrueType font (a collection or CFF outlines are not read)";
        }
        const std::uint32_t tables = file_.u16(4);
        for (std::uint32_t t = 0; t < tables; ++t) {
            // The header takes 12 bytes and an entry 16, so entry 1 starts at byte 28.
            const std::size_t entry = 12 + 16 * static_cast<std::size_t>(t);
            const std::uint32_t name = file_.u32(entry);
            const std::uint32_t offset = file_.u32(entry + 8);
            const std::uint32_t length = file_.u32(entry + 12);
            if (!file_.ok()) {
                return "its table directory is cut short";
            }
            // Tested before the name is looked at, so a bad entry refuses the font even for a
            // table the parser does not use. If a name comes twice, the later entry wins.
            const std::optional<Bytes> table = file_.part(offset, length);
            if (!table) {
                return "a table points outside the file";
            }
            for (auto& [wanted, slot] : {std::pair{tag("cmap"), &cmap_}, std::pair{tag("head"), &head_},
                                         std::pair{tag("hhea"), &hhea_}, std::pair{tag("hmtx"), &hmtx_},
                                         std::pair{tag("loca"), &loca_}, std::pair{tag("glyf"), &glyf_},
                                         std::pair{tag("maxp"), &maxp_}}) {
                if (name == wanted) {
                    *slot = *table;
                }
            }
        }
        for (const Bytes* table : {&cmap_, &head_, &hhea_, &hmtx_, &loca_, &glyf_, &maxp_}) {
            // A slot that was never filled has size 0, so missing and empty tables count alike.
            // glyf may be empty, since a font whose glyphs have no outlines needs no bytes there.
            if (table->size() == 0 && table != &glyf_) {
                return "a table it needs is missing";
            }
        }
        return {};
    }

    // Reads first and tests afterwards, which works because failed reads give 0 and stay marked.
    // Values already stored in out_ do not get out on failure, as read() then drops the object.
    std::string readMetrics() {
        const std::uint32_t unitsPerEm = head_.u16(18);
        longOffsets_ = head_.i16(50) == 1;
        const std::int32_t format = head_.i16(50);
        glyphCount_ = maxp_.u16(4);
        out_.ascent_ = hhea_.i16(4);
        out_.descent_ = hhea_.i16(6);
        out_.lineGap_ = hhea_.i16(8);
        metricCount_ = hhea_.u16(34);
        if (!head_.ok() || !maxp_.ok() || !hhea_.ok()) {
            return "its header tables are cut short";
        }
        if (unitsPerEm < 16 || unitsPerEm > 16384 || (format != 0 && format != 1)) {
            return "its header is damaged";
        }
        // A metricCount_ of at least 1 keeps metricCount_ - 1 in readCharacter from wrapping, and
        // one no larger than glyphCount_ does the same for the subtraction below. Descent is
        // normally negative: ascent 800 and descent -200 give a height of 1000.
        if (glyphCount_ == 0 || metricCount_ == 0 || metricCount_ > glyphCount_ ||
            out_.ascent_ - out_.descent_ <= 0) {
            return "its metrics are damaged";
        }
        // Full 4-byte records come first, then 2 bytes for each remaining glyph: 3 metrics and 5
        // glyphs need 12 + 4 = 16 bytes.
        if (!hmtx_.has(0, 4 * static_cast<std::size_t>(metricCount_) +
                              2 * static_cast<std::size_t>(glyphCount_ - metricCount_))) {
            return "its advances are cut short";
        }
        return {};
    }

    std::string readLocations() {
        const std::size_t width = longOffsets_ ? 4 : 2;
        // One entry more than there are glyphs, since a glyph ends where the next one starts: 100
        // glyphs with short offsets need 202 bytes. glyphBytes depends on this when it reads entry
        // glyph + 1.
        if (!loca_.has(0, width * (static_cast<std::size_t>(glyphCount_) + 1))) {
            return "its glyph locations are cut short";
        }
        return {};
    }

    // The glyph's bytes; empty for a glyph without an outline; nullopt when its location is damaged.
    std::optional<Bytes> glyphBytes(std::uint32_t glyph) {
        // Short entries hold half the byte offset, so 150 means byte 300.
        const auto at = [&](std::uint32_t i) -> std::size_t {
            return longOffsets_ ? loca_.u32(4 * static_cast<std::size_t>(i))
                                : 2 * static_cast<std::size_t>(loca_.u16(2 * static_cast<std::size_t>(i)));
        };
        const std::size_t start = at(glyph);
        const std::size_t end = at(glyph + 1);
        if (start > end) {
            return std::nullopt;
        }
        return glyf_.part(start, end - start);
    }

    // Picks the Unicode map: the full-range one (format 12) first, else the basic one (format 4).
    std::string findCharacterMap() {
        const std::uint32_t count = cmap_.u16(2);
        std::optional<Bytes> basic;
        std::optional<Bytes> full;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::size_t record = 4 + 8 * static_cast<std::size_t>(i);
            const std::uint32_t platform = cmap_.u16(record);
            const std::uint32_t encoding = cmap_.u16(record + 2);
            const std::uint32_t offset = cmap_.u32(record + 4);
            if (!cmap_.ok()) {
                return "its character map is cut short";
            }
            // Platform 0 is Unicode itself; platform 3 is Windows, where encoding 1 is the basic
            // plane and 10 the full range.
            const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
            if (!unicode) {
                continue;
            }
            const std::uint32_t format = cmap_.u16(offset);
            // Format 12 keeps a 32-bit length at byte 4, format 4 a 16-bit one at byte 2.
            const std::size_t length = format == 12 ? cmap_.u32(offset + 4) : cmap_.u16(offset + 2);
            const std::optional<Bytes> table = cmap_.part(offset, length);
            if (!cmap_.ok() || !table) {
                return "its character map points outside its table";
            }
            // Its groups or segments must fit in it.
            const std::size_t needed = format == 12
                                           ? 16 + 12 * static_cast<std::size_t>(cmap_.u32(offset + 12))
                                           : 16 + 8 * static_cast<std::size_t>(cmap_.u16(offset + 6) / 2);
            // Both formats have 16 bytes besides their entries, so a basic map of 10 segments
            // needs 96. This also bounds the loops in fullMapIndex and basicMapIndex by what the
            // table has room for.
            if ((format == 12 || format == 4) && needed > length) {
                return "its character map holds more entries than fit in it";
            }
            if (format == 12) {
                full = table;
            } else if (format == 4) {
                basic = table;
            }
        }
        if (!full && !basic) {
            return "it has no Unicode character map";
        }
        map_ = full ? *full : *basic;
        mapFormat_ = full ? 12 : 4;
        return {};
    }

    // The glyph of a character (0, the font's missing-character glyph, when it has none); nullopt when the
    // map is damaged.
    std::optional<std::uint32_t> glyphIndex(char32_t c) {
        std::uint32_t glyph = mapFormat_ == 12 ? fullMapIndex(c) : basicMapIndex(c);
        if (!map_.ok()) {
            return std::nullopt;
        }
        // A number past the last glyph counts as damage, not as a missing character. The test also
        // keeps the location reads in glyphBytes within the length checked by readLocations.
        return glyph < glyphCount_ ? std::optional<std::uint32_t>(glyph) : std::nullopt;
    }

    std::uint32_t fullMapIndex(char32_t c) {
        const std::uint32_t groups = map_.u32(12);
        for (std::uint32_t g = 0; g < groups && map_.ok(); ++g) {
            const std::size_t at = 16 + 12 * static_cast<std::size_t>(g);
            const std::uint32_t first = map_.u32(at);
            const std::uint32_t last = map_.u32(at + 4);
            if (c >= first && c <= last) {
                // Glyph numbers run on through a group: with first 65 and a starting glyph of 36,
                // character 67 gives 38.
                return map_.u32(at + 8) + (c - first);
            }
        }
        return 0;
    }

    std::uint32_t basicMapIndex(char32_t c) {
        // The table stores twice the number of segments. Four parallel arrays of 16-bit values
        // follow, with 2 spare bytes between the ends and the starts.
        const std::size_t segments = map_.u16(6) / 2;
        const std::size_t ends = 14;
        const std::size_t starts = ends + 2 * segments + 2;
        const std::size_t deltas = starts + 2 * segments;
        const std::size_t rangeOffsets = deltas + 2 * segments;
        for (std::size_t s = 0; s < segments && map_.ok(); ++s) {
            const std::uint32_t end = map_.u16(ends + 2 * s);
            const std::uint32_t start = map_.u16(starts + 2 * s);
            if (c > end || c < start) {
                continue;
            }
            const std::uint32_t delta = map_.u16(deltas + 2 * s);
            const std::uint32_t rangeOffset = map_.u16(rangeOffsets + 2 * s);
            if (rangeOffset == 0) {
                // The sum wraps at 16 bits, which is how a delta goes down: character 65 with
                // delta 65507 gives 65572, and the mask leaves 36.
                return (c + delta) & 0xFFFF;
            }
            // The range offset counts bytes from its own entry, not from the start of the map:
            // with offset 4 and the character 3 past the segment's start, the glyph is 4 + 6 = 10
            // bytes after the entry. A 0 found there means no glyph, so the delta must not be
            // added to it.
            const std::uint32_t glyph = map_.u16(rangeOffsets + 2 * s + rangeOffset + 2 * (c - start));
            return glyph == 0 ? 0 : (glyph + delta) & 0xFFFF;
        }
        return 0;
    }

    std::string readCharacter(char32_t c) {
        const std::optional<std::uint32_t> glyph = glyphIndex(c);
        if (!glyph) {
            return "its character map is damaged";
        }
        GlyphOutline& outline = out_.glyphs_[c - TrueTypeOutlines::kFirst];
        // Glyphs past the last full record share its advance, as in a monospaced font that stores
        // just one.
        const std::size_t metric = std::min<std::size_t>(*glyph, metricCount_ - 1);
        outline.advance = static_cast<int>(hmtx_.u16(4 * metric));
        std::vector<OutlineStep> steps;
        // Counted afresh for each character, while totalSteps_ and pointsRead_ run on over the
        // whole font.
        components_ = 0;
        if (!appendGlyph(*glyph, Placement{}, 0, steps) || (totalSteps_ += steps.size()) > kMaxTotalSteps) {
            return "the outline of character " + std::to_string(static_cast<std::uint32_t>(c)) +
                   " is damaged";
        }
        outline.steps = std::move(steps);
        bound(outline);
        return {};
    }

    // Control points count too, so the box can be larger than the shape but never cuts it. A glyph
    // without steps keeps the bounds it had.
    static void bound(GlyphOutline& outline) {
        if (outline.steps.empty()) {
            return;
        }
        std::int16_t minX = outline.steps[0].x;
        std::int16_t minY = outline.steps[0].y;
        std::int16_t maxX = minX;
        std::int16_t maxY = minY;
        const auto take = [&](std::int16_t x, std::int16_t y) {
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        };
        // A curve stays within its end points and control point.
        for (const OutlineStep& s : outline.steps) {
            take(s.x, s.y);
            if (s.kind == OutlineStep::Kind::Curve) {
                take(s.cx, s.cy);
            }
        }
        outline.minX = minX;
        outline.minY = minY;
        outline.maxX = maxX;
        outline.maxY = maxY;
    }

    // Adds the glyph's steps to the end of `steps`. For a composite it is called again for each
    // part, with a greater depth and a placement that already includes the outer ones.
    bool appendGlyph(std::uint32_t glyph, const Placement& at, int depth, std::vector<OutlineStep>& steps) {
        std::optional<Bytes> bytes = glyphBytes(glyph);
        if (!loca_.ok() || !bytes) {
            return false;
        }
        if (bytes->size() == 0) {
            return true;  // a glyph without an outline, like the space
        }
        const std::int32_t contours = bytes->i16(0);
        if (!bytes->ok()) {
            return false;
        }
        // A negative contour count marks a composite glyph.
        return contours >= 0 ? appendSimple(*bytes, static_cast<std::size_t>(contours), at, steps)
                             : appendComposite(*bytes, at, depth, steps);
    }

    bool appendComposite(Bytes& bytes, const Placement& at, int depth, std::vector<OutlineStep>& steps) {
        // A deep nest is a glyph that includes itself.
        if (depth >= TrueTypeOutlines::kMaxCompositeDepth) {
            return false;
        }
        // Components that refer to each other many times over would multiply the work without bound.
        constexpr std::uint32_t kWords = 0x1, kXY = 0x2, kScale = 0x8, kMore = 0x20, kXYScale = 0x40,
                                kTwoByTwo = 0x80;
        // Skips the contour count and the four bounds; parts follow one another until one lacks
        // kMore.
        std::size_t p = 10;
        std::uint32_t flags = kMore;
        while ((flags & kMore) != 0) {
            flags = bytes.u16(p);
            const std::uint32_t part = bytes.u16(p + 2);
            p += 4;
            double dx = 0;
            double dy = 0;
            if ((flags & kWords) != 0) {
                dx = bytes.i16(p);
                dy = bytes.i16(p + 2);
                p += 4;
            } else {
                dx = static_cast<std::int8_t>(bytes.u8(p));
                dy = static_cast<std::int8_t>(bytes.u8(p + 1));
                p += 2;
            }
            // Components placed by matching points are placed at the origin instead.
            if ((flags & kXY) == 0) {
                dx = dy = 0;
            }
            // Fixed point with 14 fraction bits: 16384 is 1.0, 8192 is 0.5, and the range runs
            // from -2 to just under 2.
            const auto f2dot14 = [&](std::size_t q) { return bytes.i16(q) / 16384.0; };
            Placement local{1, 0, 0, 1, dx, dy};
            if ((flags & kScale) != 0) {
                local.a = local.d = f2dot14(p);
                p += 2;
            } else if ((flags & kXYScale) != 0) {
                local.a = f2dot14(p);
                local.d = f2dot14(p + 2);
                p += 4;
            } else if ((flags & kTwoByTwo) != 0) {
                local.a = f2dot14(p);
                local.b = f2dot14(p + 2);
                local.c = f2dot14(p + 4);
                local.d = f2dot14(p + 6);
                p += 8;
            }
            // Comes before the recursion, so a part read past the end, where reads give 0, is not
            // taken for glyph 0.
            if (!bytes.ok() || part >= glyphCount_ || ++components_ > kMaxComponents) {
                return false;
            }
            // The part's own placement applies first and the outer one after it. With an outer
            // scale of 0.5 and dx 100, a part moved by 40 ends up at 0.5 * 40 + 100 = 120.
            const Placement combined{
                at.a * local.a + at.c * local.b,           at.b * local.a + at.d * local.b,
                at.a * local.c + at.c * local.d,           at.b * local.c + at.d * local.d,
                at.a * local.dx + at.c * local.dy + at.dx, at.b * local.dx + at.d * local.dy + at.dy};
            if (!appendGlyph(part, combined, depth + 1, steps)) {
                return false;
            }
        }
        return true;
    }

    bool appendSimple(Bytes& bytes, std::size_t contours, const Placement& at,
                      std::vector<OutlineStep>& steps) {
        std::vector<std::size_t> ends(contours);
        std::size_t p = 10;
        for (std::size_t i = 0; i < contours; ++i) {
            ends[i] = bytes.u16(p);
            p += 2;
            // Equal ends are let through and give an empty contour; falling ends would make the
            // length passed to subspan below wrap.
            if (i > 0 && ends[i] < ends[i - 1]) {
                return false;
            }
        }
        const std::size_t count = contours == 0 ? 0 : ends.back() + 1;
        // Parts used over and over by many characters could make reading a small file take very long.
        if ((pointsRead_ += count) > kMaxPointsRead) {
            return false;
        }
        p += 2 + bytes.u16(p);  // past the instructions
        std::vector<Point> points(count);
        std::vector<std::uint8_t> flags;
        // The order follows the file: all flags, then all x, then all y. Each call moves p on to
        // where the next one starts.
        if (!bytes.ok() || !readFlags(bytes, p, count, flags) ||
            !readCoordinates(bytes, p, flags, points, true) ||
            !readCoordinates(bytes, p, flags, points, false)) {
            return false;
        }
        std::size_t first = 0;
        for (const std::size_t last : ends) {
            if (!appendContour(std::span<const Point>(points).subspan(first, last + 1 - first), at, steps)) {
                return false;
            }
            first = last + 1;
        }
        return steps.size() <= TrueTypeOutlines::kMaxStepsPerGlyph;
    }

    // A flag with bit 0x08 set is followed by a count of extra copies: a count of 3 covers 4
    // points. A run longer than the points still wanted is refused.
    static bool readFlags(Bytes& bytes, std::size_t& p, std::size_t count, std::vector<std::uint8_t>& flags) {
        flags.reserve(count);
        while (flags.size() < count) {
            const auto flag = static_cast<std::uint8_t>(bytes.u8(p++));
            std::size_t repeat = 1;
            if ((flag & 0x08) != 0) {
                repeat += bytes.u8(p++);
            }
            if (!bytes.ok() || repeat > count - flags.size()) {
                return false;
            }
            flags.insert(flags.end(), repeat, flag);
        }
        return true;
    }

    // Coordinates are stored as differences from the point before. With the short bit, one byte
    // gives the size and the same bit its sign (set is plus). Without it, a set same bit repeats
    // the last value and takes no bytes, and a clear one reads a signed 16-bit difference.
    static bool readCoordinates(Bytes& bytes, std::size_t& p, const std::vector<std::uint8_t>& flags,
                                std::vector<Point>& points, bool xs) {
        const std::uint8_t shortBit = xs ? 0x02 : 0x04;
        const std::uint8_t sameBit = xs ? 0x10 : 0x20;
        std::int64_t value = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const std::uint8_t flag = flags[i];
            if ((flag & shortBit) != 0) {
                const std::int64_t delta = bytes.u8(p++);
                value += (flag & sameBit) != 0 ? delta : -delta;
            } else if ((flag & sameBit) == 0) {
                value += bytes.i16(p);
                p += 2;
            }
            (xs ? points[i].x : points[i].y) = value;
            points[i].onCurve = (flag & 0x01) != 0;
        }
        return bytes.ok();
    }

    // Quadratic TrueType contour to steps: off-curve points are controls, and two in a row imply an
    // on-curve point halfway between them.
    static bool appendContour(std::span<const Point> contour, const Placement& at,
                              std::vector<OutlineStep>& steps) {
        if (contour.empty()) {
            return true;
        }
        std::size_t begin = 0;
        Point start = contour.front();
        // The contour must start on the curve. If the first point is a control, the last point
        // serves as the start, or, when that is a control too, the point halfway between them.
        if (!start.onCurve) {
            if (contour.back().onCurve) {
                start = contour.back();
            } else {
                start = {(contour.front().x + contour.back().x) / 2,
                         (contour.front().y + contour.back().y) / 2, true};
            }
        } else {
            begin = 1;
        }
        // Leaves out the last point when it already serves as the start. Four control points alone
        // give a Move to the middle of the last and first, then four Curves, the last one back to
        // that start.
        const std::size_t end =
            contour.front().onCurve || !contour.back().onCurve ? contour.size() : contour.size() - 1;
        bool ok = push(steps, OutlineStep::Kind::Move, start, start, at);
        std::optional<Point> control;
        for (std::size_t i = begin; i < end && ok; ++i) {
            const Point& q = contour[i];
            if (q.onCurve) {
                ok = control ? push(steps, OutlineStep::Kind::Curve, q, *control, at)
                             : push(steps, OutlineStep::Kind::Line, q, q, at);
                control.reset();
            } else {
                if (control) {
                    const Point mid{(control->x + q.x) / 2, (control->y + q.y) / 2, true};
                    ok = push(steps, OutlineStep::Kind::Curve, mid, *control, at);
                }
                control = q;
            }
        }
        // Closes the contour, with a curve if a control is still waiting for its end point.
        return ok && (control ? push(steps, OutlineStep::Kind::Curve, start, *control, at)
                              : push(steps, OutlineStep::Kind::Line, start, start, at));
    }

    // False when the placed point leaves the 16-bit range or the glyph grows past its limit.
    static bool push(std::vector<OutlineStep>& steps, OutlineStep::Kind kind, const Point& to,
                     const Point& via, const Placement& at) {
        if (steps.size() >= TrueTypeOutlines::kMaxStepsPerGlyph) {
            return false;
        }
        std::int16_t placed[4] = {};
        const Point* points[2] = {&to, &via};
        for (int i = 0; i < 2; ++i) {
            const auto px = static_cast<double>(points[i]->x);
            const auto py = static_cast<double>(points[i]->y);
            const double x = at.a * px + at.c * py + at.dx;
            const double y = at.b * px + at.d * py + at.dy;
            // Tested before the cast, since a value outside 16 bits would not survive it. Written
            // as a negated <= so that a NaN is refused as well.
            if (!(std::fabs(x) <= 32767.0) || !(std::fabs(y) <= 32767.0)) {
                return false;
            }
            // Rounding happens once, after the placements are combined, so nested parts do not
            // gather rounding errors.
            placed[2 * i] = static_cast<std::int16_t>(std::lround(x));
            placed[2 * i + 1] = static_cast<std::int16_t>(std::lround(y));
        }
        steps.push_back({kind, placed[0], placed[1], placed[2], placed[3]});
        return true;
    }

    static constexpr std::size_t kMaxComponents = 256;
    static constexpr std::size_t kMaxTotalSteps = 1 << 20;
    // 4194304 points, the same as 64 glyphs with the largest possible count of 65536.
    static constexpr std::size_t kMaxPointsRead = 1 << 22;

    Bytes file_;
    TrueTypeOutlines& out_;
    std::size_t components_ = 0;
    std::size_t totalSteps_ = 0;
    std::size_t pointsRead_ = 0;
    Bytes cmap_, head_, hhea_, hmtx_, loca_, glyf_, maxp_;
    Bytes map_;
    int mapFormat_ = 0;
    bool longOffsets_ = false;
    std::uint32_t glyphCount_ = 0;
    std::uint32_t metricCount_ = 0;
};

std::unique_ptr<TrueTypeOutlines> TrueTypeOutlines::read(std::span<const unsigned char> bytes,
                                                         std::string& error) {
    // Filled in place by the parser and handed over only when complete: on failure the caller gets
    // null and the reason in `error`, on success `error` is emptied.
    std::unique_ptr<TrueTypeOutlines> outlines(new TrueTypeOutlines());
    error = TrueTypeParser(bytes, *outlines).run();
    if (!error.empty()) {
        return nullptr;
    }
    return outlines;
}

}  // namespace fl
