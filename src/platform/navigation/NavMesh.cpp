/*
 * Loads one Detour tile and answers path queries on it. create() checks the tile's header and
 * sizes, hands Detour a copy to own, and makes the query object that the lookups share. A path
 * runs from locate(), which puts both ends on polygons, through findCorridor(), which links those
 * polygons, to corners(), which pulls a tight line through them; calculatePath() chains the three.
 */
#include "platform/navigation/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>

#include <cmath>
#include <cstring>

namespace fl {

namespace {

// Search nodes of one query: enough for a corridor of kMaxPathPolys across a mission map.
constexpr int kQueryNodes = 8192;

// The byte size Detour will read for a tile with this header (the layout of dtNavMesh::addTile).
long long tileBytesNeeded(const dtMeshHeader& h) {
    // Detour pads each section to a multiple of four bytes: 5 becomes 8, and 8 stays 8.
    const auto section = [](long long bytes) { return (bytes + 3) & ~3ll; };
    return section(sizeof(dtMeshHeader)) + section(12ll * h.vertCount) +
           section(sizeof(dtPoly) * 1ll * h.polyCount) + section(sizeof(dtLink) * 1ll * h.maxLinkCount) +
           section(sizeof(dtPolyDetail) * 1ll * h.detailMeshCount) + section(12ll * h.detailVertCount) +
           section(4ll * h.detailTriCount) + section(sizeof(dtBVNode) * 1ll * h.bvNodeCount) +
           section(sizeof(dtOffMeshConnection) * 1ll * h.offMeshConCount);
}

std::string tileProblem(const std::vector<unsigned char>& tile) {
    if (tile.size() < sizeof(dtMeshHeader)) {
        return "the tile is shorter than its header";
    }
    dtMeshHeader h;
    // A copy reads the header without treating the raw bytes as a struct in place.
    std::memcpy(&h, tile.data(), sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) {
        return "the tile is not in this Detour version's format";
    }
    const int counts[] = {h.polyCount,       h.vertCount,      h.maxLinkCount, h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
    // Checked before the sizes are summed, since a negative count would shrink the sum and let a
    // short tile pass.
    for (const int c : counts) {
        if (c < 0) {
            return "the tile has a negative count";
        }
    }
    if (h.polyCount == 0 || tileBytesNeeded(h) > static_cast<long long>(tile.size())) {
        return "the tile's sections do not fit its size";
    }
    return {};
}

Vector3 toVector(const float* p) {
    return {p[0], p[1], p[2]};
}

bool allFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// Members are destroyed in reverse order of declaration, so the query is freed before the mesh it
// reads.
NavMesh::~NavMesh() = default;

std::unique_ptr<NavMesh> NavMesh::create(const std::vector<unsigned char>& tile, std::string& problem) {
    problem = tileProblem(tile);
    if (!problem.empty()) {
        return nullptr;
    }
    std::unique_ptr<NavMesh> out(new NavMesh());
    out->mesh_.reset(dtAllocNavMesh());
    // Taken from Detour's own allocator, because DT_TILE_FREE_DATA makes the mesh free the block
    // itself once init succeeds.
    auto* data = static_cast<unsigned char*>(dtAlloc(tile.size(), DT_ALLOC_PERM));
    if (!out->mesh_ || data == nullptr) {
        dtFree(data);
        problem = "out of memory";
        return nullptr;
    }
    std::memcpy(data, tile.data(), tile.size());
    if (dtStatusFailed(out->mesh_->init(data, static_cast<int>(tile.size()), DT_TILE_FREE_DATA))) {
        dtFree(data);  // a tile Detour refused stays ours
        problem = "Detour refused the tile";
        return nullptr;
    }
    out->query_.reset(dtAllocNavMeshQuery());
    if (!out->query_ || dtStatusFailed(out->query_->init(out->mesh_.get(), kQueryNodes))) {
        problem = "cannot make a mesh query";
        return nullptr;
    }
    return out;
}

int NavMesh::polygonCount() const {
    const dtNavMesh& mesh = *mesh_;
    // The mesh is set up from a single tile, which Detour keeps at index 0.
    const dtMeshTile* tile = mesh.getTile(0);
    return tile != nullptr && tile->header != nullptr ? tile->header->polyCount : 0;
}

std::optional<NavMesh::Location> NavMesh::locate(const Vector3& p, const Vector3& halfExtents) const {
    // Detour turns query boxes into integers; a NaN there is undefined behaviour.
    if (!allFinite(p) || !allFinite(halfExtents)) {
        return std::nullopt;
    }
    const float center[3] = {p.x, p.y, p.z};
    const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    float nearest[3] = {p.x, p.y, p.z};
    dtPolyRef ref = 0;
    // Detour reports success with a ref of 0 when no polygon lies in the box, so both are tested.
    if (dtStatusFailed(query_->findNearestPoly(center, extents, &filter_, &ref, nearest)) || ref == 0) {
        return std::nullopt;
    }
    return Location{ref, toVector(nearest)};
}

NavMesh::Corridor NavMesh::findCorridor(const Location& from, const Location& to) const {
    const float start[3] = {from.point.x, from.point.y, from.point.z};
    const float end[3] = {to.point.x, to.point.y, to.point.z};
    Corridor out;
    // Sized to the limit for Detour to write into, then cut to the number found, or to none on
    // failure.
    out.polys.resize(kMaxPathPolys);
    int count = 0;
    const dtStatus status =
        query_->findPath(from.poly, to.poly, start, end, &filter_, out.polys.data(), &count, kMaxPathPolys);
    out.polys.resize(dtStatusFailed(status) ? 0 : static_cast<std::size_t>(count));
    if (out.polys.empty()) {
        return out;
    }
    // When the goal cannot be reached or the limits run out, findPath still succeeds with a way to
    // the closest polygon it found, so the last polygon is what tells whether the goal was met.
    out.complete = out.polys.back() == to.poly;
    out.end = out.complete ? to.point : closestPointOn(out.polys.back(), to.point);
    return out;
}

Vector3 NavMesh::closestPointOn(dtPolyRef poly, const Vector3& p) const {
    const float point[3] = {p.x, p.y, p.z};
    float nearest[3];
    if (dtStatusFailed(query_->closestPointOnPoly(poly, point, nearest, nullptr))) {
        return p;
    }
    return toVector(nearest);
}

std::vector<Vector3> NavMesh::corners(const Vector3& from, const Corridor& corridor) const {
    return corners(from, corridor.end, corridor.polys.data(), static_cast<int>(corridor.polys.size()));
}

std::vector<Vector3> NavMesh::corners(const Vector3& from, const Vector3& to, const dtPolyRef* polys,
                                      int count) const {
    if (count <= 0) {
        return {};
    }
    const float start[3] = {from.x, from.y, from.z};
    const float end[3] = {to.x, to.y, to.z};
    // Three floats a corner. Detour stops at kMaxCorners and still reports success, so a way with
    // more bends comes back cut at that number.
    std::vector<float> points(kMaxCorners * 3);
    int n = 0;
    if (dtStatusFailed(query_->findStraightPath(start, end, polys, count, points.data(), nullptr, nullptr, &n,
                                                kMaxCorners))) {
        return {};
    }
    std::vector<Vector3> out;
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        out.push_back(toVector(&points[static_cast<std::size_t>(i) * 3]));
    }
    return out;
}

NavPath NavMesh::calculatePath(const Vector3& from, const Vector3& to, const Vector3& halfExtents) const {
    NavPath path;
    const std::optional<Location> start = locate(from, halfExtents);
    const std::optional<Location> end = locate(to, halfExtents);
    if (!start || !end) {
        return path;
    }
    const Corridor corridor = findCorridor(*start, *end);
    // Starts from the located point, as `from` itself may lie off the mesh. Without corners the
    // status keeps its default.
    path.corners = corners(start->point, corridor);
    if (!path.corners.empty()) {
        path.status = corridor.complete ? NavPathStatus::Complete : NavPathStatus::Partial;
    }
    return path;
}

}  // namespace fl
