// Feeds arbitrary bytes to the font reader: a damaged font must be refused, never crash or hang, and one it
// accepts must bake into an atlas whose boxes lie inside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "FuzzSeeds.h"
#include "platform/ui/Font.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Joins n bytes with the highest first, the byte order of font files: 01 02 with n = 2 gives
// 0x0102, or 258. Reading through at() means an offset past the end throws instead of returning
// stray memory.
std::uint32_t big(const Bytes& b, std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) {
        v = v << 8 | b.at(at + static_cast<std::size_t>(i));
    }
    return v;
}

void put(Bytes& b, std::uint32_t v, int n) {
    for (int i = n - 1; i >= 0; --i) {
        b.push_back(static_cast<unsigned char>(v >> (8 * i)));
    }
}

// Overwrites a field that already exists, last byte first while v shifts down. The buffer must
// hold at + n bytes beforehand, because at() throws rather than growing it.
void putAt(Bytes& b, std::size_t at, std::uint32_t v, int n) {
    for (int i = n - 1; i >= 0; --i, v >>= 8) {
        b.at(at + static_cast<std::size_t>(i)) = static_cast<unsigned char>(v);
    }
}

// The shipped face cut down to the tables and glyphs the reader uses, so mutations land where they
// matter: its Latin-1 characters, their composite parts, and the missing-character glyph.
class SmallFont {
  public:
    explicit SmallFont(Bytes font) : font_(std::move(font)) {
        for (std::uint32_t t = 0; t < big(font_, 4, 2); ++t) {
            // The directory follows a 12-byte header, 16 bytes a record: tag, checksum, offset,
            // length. Record 2 therefore starts at 44, with its offset at 52 and its length at 56.
            const std::size_t entry = 12 + 16 * static_cast<std::size_t>(t);
            tables_[std::string(reinterpret_cast<const char*>(font_.data() + entry), 4)] = {
                big(font_, entry + 8, 4), big(font_, entry + 12, 4)};
        }
    }

    Bytes build() {
        std::map<char32_t, std::uint32_t> characters;
        // The missing-character glyph must be kept first so that it stays number 0, the number a
        // character without a mapping falls back to.
        keep(0);
        for (char32_t c = 32; c <= 255; ++c) {
            if (const std::uint32_t g = glyphOf(c); g != 0) {
                // Characters that share a glyph get the same new number, since keep returns the
                // number already given.
                characters[c] = keep(g);
            }
        }
        Bytes glyf;
        Bytes loca;
        Bytes hmtx;
        // The keep calls above must all be done by now: order_ then holds the composite parts too,
        // and a glyph's position in it is its index in loca and hmtx.
        for (const std::uint32_t old : order_) {
            // Taken before the glyph is appended, so this is its start. A 10-byte glyph at 0 is
            // padded to 12 and the next entry is 12; an empty glyph gives two equal entries.
            put(loca, static_cast<std::uint32_t>(glyf.size()), 4);
            Bytes glyph = glyphBytes(old);
            renumberComponents(glyph);
            glyf.insert(glyf.end(), glyph.begin(), glyph.end());
            while (glyf.size() % 4 != 0) {
                glyf.push_back(0);
            }
            // Glyphs past the last full metric record use that record: with 100 records, glyph 250
            // reads record 99.
            const std::size_t metric = table("hmtx") + 4 * std::min<std::uint32_t>(old, metrics() - 1);
            put(hmtx, big(font_, metric, 2), 2);
            put(hmtx, big(font_, metric + 2, 2), 2);
        }
        // A glyph's length is the gap to the next entry, so the last glyph needs this closing one.
        put(loca, static_cast<std::uint32_t>(glyf.size()), 4);
        Bytes head = copy("head", 54);
        // Selects 4-byte loca offsets, which must agree with the width written above.
        putAt(head, 50, 1, 2);
        Bytes maxp = copy("maxp", 6);
        putAt(maxp, 4, static_cast<std::uint32_t>(order_.size()), 2);
        Bytes hhea = copy("hhea", 36);
        // Every kept glyph has its own full record in hmtx, so the metric count equals the glyph
        // count.
        putAt(hhea, 34, static_cast<std::uint32_t>(order_.size()), 2);
        return assemble({{"cmap", characterMap(characters)},
                         {"glyf", glyf},
                         {"head", head},
                         {"hhea", hhea},
                         {"hmtx", hmtx},
                         {"loca", loca},
                         {"maxp", maxp}});
    }

  private:
    std::size_t table(const std::string& name) const { return tables_.at(name).first; }
    std::uint32_t metrics() const { return big(font_, table("hhea") + 34, 2); }
    Bytes copy(const std::string& name, std::size_t n) const {
        return Bytes(font_.begin() + static_cast<std::ptrdiff_t>(table(name)),
                     font_.begin() + static_cast<std::ptrdiff_t>(table(name) + n));
    }

    // Searches the format 12 subtables, whose groups map a run of characters to a run of glyphs. A
    // group from 65 to 90 starting at glyph 36 gives 36 + (67 - 65) = 38 for character 67. Zero
    // means no mapping.
    std::uint32_t glyphOf(char32_t c) const {
        const std::size_t cmap = table("cmap");
        for (std::uint32_t i = 0; i < big(font_, cmap + 2, 2); ++i) {
            const std::size_t sub = cmap + big(font_, cmap + 8 + 8 * i, 4);
            if (big(font_, sub, 2) != 12) {
                continue;
            }
            for (std::uint32_t g = 0; g < big(font_, sub + 12, 4); ++g) {
                const std::size_t at = sub + 16 + 12 * g;
                if (c >= big(font_, at, 4) && c <= big(font_, at + 4, 4)) {
                    return big(font_, at + 8, 4) + (c - big(font_, at, 4));
                }
            }
        }
        return 0;
    }

    // Reads loca as 4-byte offsets, so the source font must use the long form. The entry after g
    // gives the end, and equal entries yield an empty glyph.
    Bytes glyphBytes(std::uint32_t g) const {
        const std::size_t loca = table("loca") + 4 * static_cast<std::size_t>(g);
        const std::size_t start = table("glyf") + big(font_, loca, 4);
        const std::size_t end = table("glyf") + big(font_, loca + 4, 4);
        return Bytes(font_.begin() + static_cast<std::ptrdiff_t>(start),
                     font_.begin() + static_cast<std::ptrdiff_t>(end));
    }

    // Composite parts are kept too; the new number of an old glyph.
    std::uint32_t keep(std::uint32_t old) {
        if (const auto it = renumbered_.find(old); it != renumbered_.end()) {
            return it->second;
        }
        const auto n = static_cast<std::uint32_t>(order_.size());
        // Recorded before the parts are visited, so a part that leads back to this glyph finds its
        // number and the recursion ends. A part seen for the first time is numbered after the
        // composite that uses it.
        renumbered_[old] = n;
        order_.push_back(old);
        forEachComponent(glyphBytes(old), [&](std::size_t, std::uint32_t part) { keep(part); });
        return n;
    }

    template <class F>
    static void forEachComponent(const Bytes& glyph, F f) {
        // A negative contour count marks a composite glyph. Simple glyphs, and empty ones too
        // short for the 10-byte header, have no parts to visit.
        if (glyph.size() < 10 || static_cast<std::int16_t>(big(glyph, 0, 2)) >= 0) {
            return;
        }
        std::size_t p = 10;
        // Starting with the more-parts bit set lets the first record in; after that each record's
        // own flag decides whether another follows.
        for (std::uint32_t flags = 0x20; (flags & 0x20) != 0;) {
            flags = big(glyph, p, 2);
            f(p + 2, big(glyph, p + 2, 2));
            // A record is 4 bytes of flags and part number, then offsets as words or bytes, then
            // an optional scale of 2, 4 or 8 bytes. Flags 0x21 take 4 + 4 = 8 bytes, so a first
            // record at 10 puts the next at 18.
            p += 4 + ((flags & 1) != 0 ? 4 : 2) +
                 ((flags & 8) != 0      ? 2
                  : (flags & 0x40) != 0 ? 4
                  : (flags & 0x80) != 0 ? 8
                                        : 0);
        }
    }

    void renumberComponents(Bytes& glyph) {
        // Edits the buffer while it is being walked, which works because only the two bytes of the
        // part number change: size and flags, which steer the walk, stay as they were.
        forEachComponent(
            glyph, [&](std::size_t at, std::uint32_t part) { putAt(glyph, at, renumbered_.at(part), 2); });
    }

    static Bytes characterMap(const std::map<char32_t, std::uint32_t>& characters) {
        Bytes sub;
        put(sub, 12, 2);
        put(sub, 0, 2);
        // The subtable's length with its 16-byte header: two characters give 16 + 24 = 40.
        put(sub, 16 + 12 * static_cast<std::uint32_t>(characters.size()), 4);
        put(sub, 0, 4);
        put(sub, static_cast<std::uint32_t>(characters.size()), 4);
        // The map yields characters in ascending order, as format 12 requires of its groups. Each
        // group covers one character, so its start and end are equal.
        for (const auto& [c, g] : characters) {
            put(sub, c, 4);
            put(sub, c, 4);
            put(sub, g, 4);
        }
        Bytes cmap;
        put(cmap, 0, 2);
        put(cmap, 1, 2);
        put(cmap, 3, 2);
        put(cmap, 10, 2);
        // The subtable starts after the 4-byte cmap header and one 8-byte encoding record.
        put(cmap, 12, 4);
        cmap.insert(cmap.end(), sub.begin(), sub.end());
        return cmap;
    }

    static Bytes assemble(const std::vector<std::pair<std::string, Bytes>>& tables) {
        Bytes out;
        put(out, 0x00010000, 4);
        put(out, static_cast<std::uint32_t>(tables.size()), 2);
        put(out, 0, 6);
        // Table data begins right after the directory: seven tables give 12 + 112 = 124.
        std::size_t offset = 12 + 16 * tables.size();
        for (const auto& [name, bytes] : tables) {
            out.insert(out.end(), name.begin(), name.end());
            put(out, 0, 4);
            put(out, static_cast<std::uint32_t>(offset), 4);
            put(out, static_cast<std::uint32_t>(bytes.size()), 4);
            // The directory holds the unpadded length while the offset moves by the padded one, so
            // this rounding must match the padding loop below: a 54-byte head takes 56.
            offset += (bytes.size() + 3) / 4 * 4;
        }
        for (const auto& [name, bytes] : tables) {
            out.insert(out.end(), bytes.begin(), bytes.end());
            while (out.size() % 4 != 0) {
                out.push_back(0);
            }
        }
        return out;
    }

    Bytes font_;
    std::map<std::string, std::pair<std::size_t, std::size_t>> tables_;
    // Old glyph number to new; order_ is the reverse, so order_[renumbered_[g]] is g.
    std::map<std::uint32_t, std::uint32_t> renumbered_;
    std::vector<std::uint32_t> order_;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (std::getenv("FIRELINE_FUZZ_SEEDS") != nullptr) {
        // The reduced font is built before writeSeed looks for an existing file, so this work is
        // repeated on each start with seeds requested.
        fuzz::writeSeed("latin1.ttf", SmallFont(fuzz::readAsset("fonts/DejaVuSans.ttf")).build());
        fuzz::writeSeed("latin1-bold.ttf", SmallFont(fuzz::readAsset("fonts/DejaVuSans-Bold.ttf")).build());
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    std::unique_ptr<fl::Font> font = fl::Font::fromBytes(std::span<const unsigned char>(data, size), error);
    // A refusal is a valid outcome for damaged bytes, so the input simply ends here.
    if (!font) {
        return 0;
    }
    const fl::GlyphAtlas& atlas = font->atlas(14);
    for (const fl::GlyphBox& box : atlas.glyphs) {
        // Empty boxes pass, since equal edges are allowed; a right or bottom edge may also equal
        // the atlas size.
        if (box.x1 < box.x0 || box.y1 < box.y0 || box.x1 > atlas.picture.width ||
            box.y1 > atlas.picture.height) {
            std::abort();  // a box outside the atlas
        }
    }
    return 0;
}
