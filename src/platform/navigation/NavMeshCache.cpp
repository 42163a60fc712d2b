/*
 * Keeps finished navigation mesh tiles on disk, one file per key, where the key hashes the
 * geometry, the build settings and the format versions. A file is a fixed header followed by the
 * tile bytes. Loading checks the header against the key and the payload before giving the tile
 * back; a file that fails is logged and removed, and the caller gets nothing, as on a plain miss.
 * Storing writes a temporary file first and renames it into place. Callers should take the key
 * from the same soup and settings they build with.
 */
#include "platform/navigation/NavMeshCache.h"

#include <DetourNavMesh.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

#include "platform/navigation/ContentHash.h"
#include "platform/services/Log.h"

namespace fl {

namespace {

// Compared before any header field is read, so a foreign file is turned away first.
constexpr std::array<char, 8> kMagic = {'F', 'L', 'N', 'A', 'V', 'M', 'S', 'H'};

// magic, format version, Detour's tile version, input key, payload size, payload checksum.
struct FileHeader {
    std::uint32_t format = 0;
    std::uint32_t detourVersion = 0;
    std::uint64_t key = 0;
    std::uint64_t payloadSize = 0;
    std::uint64_t checksum = 0;
};
// 8 + 32 = 40 bytes. A new header field has to be added here, in encodeHeader and in decodeHeader
// alike.
constexpr std::size_t kHeaderBytes = kMagic.size() + 4 + 4 + 8 + 8 + 8;

// Copies in the machine's own byte order and moves `at` on. There is no bounds check, so `out`
// must already be large enough.
template <class T>
void put(std::vector<unsigned char>& out, std::size_t& at, const T& value) {
    std::memcpy(out.data() + at, &value, sizeof(T));
    at += sizeof(T);
}

// The copy works at any offset, whatever alignment T needs. The caller makes sure sizeof(T) bytes
// remain.
template <class T>
T get(const std::vector<unsigned char>& in, std::size_t& at) {
    T value{};
    std::memcpy(&value, in.data() + at, sizeof(T));
    at += sizeof(T);
    return value;
}

// Fields go out one by one, in exactly the order decodeHeader reads them.
std::vector<unsigned char> encodeHeader(const FileHeader& h) {
    std::vector<unsigned char> out(kHeaderBytes);
    std::memcpy(out.data(), kMagic.data(), kMagic.size());
    std::size_t at = kMagic.size();
    put(out, at, h.format);
    put(out, at, h.detourVersion);
    put(out, at, h.key);
    put(out, at, h.payloadSize);
    put(out, at, h.checksum);
    return out;
}

// Needs at least kHeaderBytes of input; headerProblem checks that first.
FileHeader decodeHeader(const std::vector<unsigned char>& in) {
    std::size_t at = kMagic.size();
    FileHeader h;
    h.format = get<std::uint32_t>(in, at);
    h.detourVersion = get<std::uint32_t>(in, at);
    h.key = get<std::uint64_t>(in, at);
    h.payloadSize = get<std::uint64_t>(in, at);
    h.checksum = get<std::uint64_t>(in, at);
    return h;
}

std::uint64_t checksumOf(const unsigned char* data, std::size_t size) {
    ContentHash hash;
    hash.addBytes(data, size);
    return hash.value();
}

std::optional<std::vector<unsigned char>> readCapped(const std::filesystem::path& file, std::uint64_t cap) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    // The size is tested before anything is allocated, so a huge file costs no memory. A file of
    // exactly `cap` bytes is accepted.
    if (ec || size > cap) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Catches a read error, or a file that shrank after its size was taken.
    if (in.gcount() != static_cast<std::streamsize>(bytes.size())) {
        return std::nullopt;
    }
    return bytes;
}

// Why a file's header does not describe the mesh asked for; empty when it does.
std::string headerProblem(const std::vector<unsigned char>& bytes, std::uint64_t key) {
    // The length test comes first because the comparison, the decoding and the subtraction below
    // all rely on a whole header being there.
    if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) != 0) {
        return "it is not a navigation mesh file";
    }
    const FileHeader h = decodeHeader(bytes);
    if (h.format != NavMeshCache::kFormatVersion || h.detourVersion != DT_NAVMESH_VERSION) {
        return "it was written by another version";
    }
    // The name already carries the key; this catches a file that was copied or renamed to another
    // one.
    if (h.key != key) {
        return "it holds another input";
    }
    // A file of 1040 bytes must declare a payload of 1000.
    if (h.payloadSize != bytes.size() - kHeaderBytes) {
        return "it is truncated or overlong";
    }
    // Left until last because it reads the whole payload.
    if (h.checksum != checksumOf(bytes.data() + kHeaderBytes, bytes.size() - kHeaderBytes)) {
        return "its checksum does not match";
    }
    return {};
}

// One triangle as the bits of its corners, starting at its least corner so its winding is kept. Corners
// of a bad index are all ones, which no finite coordinate has.
using TriangleKey = std::array<std::uint32_t, 9>;

std::array<std::uint32_t, 3> cornerBits(const TriangleSoup& soup, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= soup.vertices.size()) {
        return {~0u, ~0u, ~0u};
    }
    const Vector3& v = soup.vertices[static_cast<std::size_t>(index)];
    // Adding zero turns -0 into +0: the two build the same mesh.
    return {std::bit_cast<std::uint32_t>(v.x + 0.0f), std::bit_cast<std::uint32_t>(v.y + 0.0f),
            std::bit_cast<std::uint32_t>(v.z + 0.0f)};
}

TriangleKey triangleKey(const TriangleSoup& soup, std::size_t first) {
    std::array<std::array<std::uint32_t, 3>, 3> corners{};
    for (std::size_t k = 0; k < 3; ++k) {
        corners[k] = cornerBits(soup, soup.indices[first + k]);
    }
    // Rotating keeps the cyclic order: corners (B, C, A) become (A, B, C), while the opposite
    // winding (B, A, C) becomes (A, C, B) and so gets another key.
    const auto least = std::min_element(corners.begin(), corners.end());
    std::rotate(corners.begin(), least, corners.end());
    TriangleKey key{};
    for (std::size_t k = 0; k < 9; ++k) {
        // k = 5 reads corner 1, component 2, which is its z.
        key[k] = corners[k / 3][k % 3];
    }
    return key;
}

// The triangles in an order of their own, so the key does not depend on the order colliders are found in
// or on how their corners are shared.
std::vector<TriangleKey> sortedTriangles(const TriangleSoup& soup) {
    std::vector<TriangleKey> out;
    out.reserve(soup.indices.size() / 3);
    // Stops before a dangling partial triangle; keyFor hashes the leftover count instead.
    for (std::size_t i = 0; i + 3 <= soup.indices.size(); i += 3) {
        out.push_back(triangleKey(soup, i));
    }
    // Duplicates stay, so a triangle listed twice gives another key than one listed once.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

// Whatever changes the built mesh must go into this hash, or an outdated file would be loaded as a
// match. The list holds each setting NavMeshBuilder reads, so a new one belongs here too. A change
// to the build steps themselves is not seen by the key and needs a new kFormatVersion.
std::uint64_t NavMeshCache::keyFor(const TriangleSoup& soup, const NavigationSettings& s) {
    ContentHash hash;
    hash.add(kFormatVersion);
    hash.add(static_cast<std::uint32_t>(DT_NAVMESH_VERSION));
    for (const float v : {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.cellSize,
                          s.cellHeight, s.regionMinSize, s.regionMergeSize, s.edgeMaxLength, s.edgeMaxError,
                          s.detailSampleDistance, s.detailSampleMaxError}) {
        hash.add(v);
    }
    const std::vector<TriangleKey> triangles = sortedTriangles(soup);
    hash.add(static_cast<std::uint64_t>(triangles.size()));
    // 8 indices hash as 2 triangles with a remainder of 2.
    hash.add(static_cast<std::uint64_t>(soup.indices.size() % 3));
    for (const TriangleKey& t : triangles) {
        hash.add(t);
    }
    return hash.value();
}

std::filesystem::path NavMeshCache::fileFor(std::uint64_t key) const {
    return dir_ / (ContentHash::hex(key) + ".navmesh");
}

std::optional<std::vector<unsigned char>> NavMeshCache::load(std::uint64_t key) const {
    const std::filesystem::path file = fileFor(key);
    std::error_code ec;
    // A missing file is an ordinary miss, so it returns without a warning. Passing `ec` keeps file
    // system errors from throwing.
    if (!std::filesystem::exists(file, ec)) {
        return std::nullopt;
    }
    // The header is added to the cap so that a payload of exactly kMaxPayloadBytes still loads.
    std::optional<std::vector<unsigned char>> bytes = readCapped(file, kMaxPayloadBytes + kHeaderBytes);
    if (!bytes) {
        return reject(file, "it cannot be read or is too large");
    }
    if (const std::string problem = headerProblem(*bytes, key); !problem.empty()) {
        return reject(file, problem);
    }
    // Drops the header, leaving the same bytes store() was given.
    return std::vector<unsigned char>(bytes->begin() + static_cast<long>(kHeaderBytes), bytes->end());
}

bool NavMeshCache::store(std::uint64_t key, const std::vector<unsigned char>& tile) const {
    std::error_code ec;
    // An error here is not examined; without the folder, opening the temporary file fails and is
    // reported below.
    std::filesystem::create_directories(dir_, ec);
    const std::filesystem::path file = fileFor(key);
    // A temporary file of this process's own: processes sharing a cache folder never write into each
    // other's, and the rename leaves whole files only.
    std::filesystem::path temp = file;
    temp += "." + std::to_string(::getpid()) + ".tmp";
    // Size and checksum cover the tile only, matching what headerProblem compares.
    const FileHeader header{kFormatVersion, DT_NAVMESH_VERSION, key, tile.size(),
                            checksumOf(tile.data(), tile.size())};
    const std::vector<unsigned char> head = encodeHeader(header);
    {
        // The inner scope closes the stream before the file is renamed.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
        out.write(reinterpret_cast<const char*>(tile.data()), static_cast<std::streamsize>(tile.size()));
        // A failed open or write leaves the stream in a failed state, so this one test covers them
        // all. Flushing first makes a full disk show up here.
        if (!out.flush()) {
            log_.warning("navigation: cannot write the mesh cache file " + temp.string());
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    // The temporary file sits in the same folder, so the rename stays within one file system and
    // replaces an older file in one step.
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        log_.warning("navigation: cannot store the mesh cache file " + file.string() + ": " + ec.message());
        // Comes after the log line because it overwrites `ec`.
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

// For a caller that finds a tile unusable after load() has accepted it; the next load of this key
// is then a plain miss.
void NavMeshCache::discard(std::uint64_t key, const std::string& why) const {
    reject(fileFor(key), why);
}

// The result is always empty, so load() can return it directly. Removing the file keeps the same
// warning from coming back on the next load; a failed removal is ignored.
std::optional<std::vector<unsigned char>> NavMeshCache::reject(const std::filesystem::path& file,
                                                               const std::string& why) const {
    log_.warning("navigation: ignoring the mesh cache file " + file.string() + " because " + why +
                 "; the mesh is rebuilt");
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return std::nullopt;
}

}  // namespace fl
