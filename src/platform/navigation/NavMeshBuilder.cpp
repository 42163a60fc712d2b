/*
 * Turns a triangle soup into the bytes of one Detour tile. Malformed triangles are dropped, the
 * rest are marked by slope, and Recast then voxelises them into polygon and height-detail meshes
 * that are packed for Detour. One rcConfig, derived from the settings and the bounds of the kept
 * corners, is shared by the Recast and packing stages, and its grid size is filled in only after
 * the span has been checked. The later stages report failure as a non-empty message, which ends
 * the build, so a result carries either a tile or a problem.
 */
#include "platform/navigation/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numbers>

namespace fl {

namespace {

// Detour's default query filter passes a polygon only when its flags share a bit with the
// filter's, so a polygon left at 0 is never walked on.
constexpr unsigned short kWalkableFlag = 1;
// Detour's own limit per polygon; dtCreateNavMeshData refuses a larger value.
constexpr int kMaxVertsPerPoly = 6;

// Recast objects must go back through the free function matching their type. The overloads pick
// it, so each early return in voxelise releases what was allocated so far.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// The soup with malformed triangles (indices out of range, non-finite corners) left out, holding only the
// corners its triangles use, so a stray vertex cannot stretch the bounds of the voxel grid.
struct CleanGeometry {
    // Flat x, y, z triples, as Recast takes them; the entries of `triangles` count corners, not
    // floats.
    std::vector<float> vertices;
    std::vector<int> triangles;
    int skipped = 0;
};

bool finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// `first` must have two more indices after it. The sign and range of an index are tested before it
// is used to read a corner.
bool usableTriangle(const TriangleSoup& soup, std::size_t first) {
    const auto count = static_cast<long long>(soup.vertices.size());
    for (std::size_t k = 0; k < 3; ++k) {
        const int index = soup.indices[first + k];
        if (index < 0 || index >= count || !finite(soup.vertices[static_cast<std::size_t>(index)])) {
            return false;
        }
    }
    return true;
}

CleanGeometry clean(const TriangleSoup& soup) {
    CleanGeometry out;
    // Old corner index to new one, -1 until the corner is first used. Triangles (7, 2, 9) and (9,
    // 2, 4) become (0, 1, 2) and (2, 1, 3), with four corners copied.
    std::vector<int> remap(soup.vertices.size(), -1);
    // Rounds down to whole triangles: 8 indices give 6, and the 2 left over count as one skipped
    // triangle.
    const std::size_t whole = soup.indices.size() / 3 * 3;
    out.skipped = whole < soup.indices.size() ? 1 : 0;  // a dangling partial triangle
    for (std::size_t i = 0; i < whole; i += 3) {
        if (!usableTriangle(soup, i)) {
            ++out.skipped;
            continue;
        }
        for (std::size_t k = 0; k < 3; ++k) {
            const auto index = static_cast<std::size_t>(soup.indices[i + k]);
            if (remap[index] < 0) {
                // Taken before the insert below, while the size still gives the index the new
                // corner is about to get.
                remap[index] = static_cast<int>(out.vertices.size() / 3);
                const Vector3& v = soup.vertices[index];
                out.vertices.insert(out.vertices.end(), {v.x, v.y, v.z});
            }
            out.triangles.push_back(remap[index]);
        }
    }
    return out;
}

// Whole cells in `metres`, forgiving the float error of sizes that are exact multiples of the cell.
int cellsCeil(float metres, float cell) {
    // A quotient of 3.0002 gives 3 and one of 3.2 gives 4. Rounding up suits clearances, which
    // must not come out smaller than asked.
    return static_cast<int>(std::ceil(metres / cell - 1e-3f));
}
int cellsFloor(float metres, float cell) {
    // A quotient of 2.9995 gives 3 and one of 2.9 gives 2. Rounding down keeps the climb from
    // exceeding what the agent can do.
    return static_cast<int>(std::floor(metres / cell + 1e-3f));
}

// Worked in double precision, so neither tiny nor vast triangles lose their normal to rounding.
bool levelEnough(const float* a, const float* b, const float* c, double minUp) {
    const double e0[3] = {double(b[0]) - a[0], double(b[1]) - a[1], double(b[2]) - a[2]};
    const double e1[3] = {double(c[0]) - a[0], double(c[1]) - a[1], double(c[2]) - a[2]};
    const double n[3] = {e0[1] * e1[2] - e0[2] * e1[1], e0[2] * e1[0] - e0[0] * e1[2],
                         e0[0] * e1[1] - e0[1] * e1[0]};
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // n[1] / length is the cosine of the face's tilt. With a 45 degree limit minUp is about 0.707,
    // so a 30 degree face (0.866) passes and a 60 degree one (0.5) fails. A triangle without area
    // has length 0 and is never walkable.
    return length > 0.0 && std::abs(n[1]) >= minUp * length;
}

// Collider triangles carry no dependable winding, so a face counts as walkable when it is level enough
// whichever way it faces.
std::vector<unsigned char> walkableAreas(const CleanGeometry& g, float maxSlopeDegrees) {
    const double minUp = std::cos(double(maxSlopeDegrees) * std::numbers::pi / 180.0);
    const std::size_t count = g.triangles.size() / 3;
    // Steep triangles stay in the list with the null area: they are still rasterised, so they
    // block the way without being walkable.
    std::vector<unsigned char> areas(count, RC_NULL_AREA);
    for (std::size_t t = 0; t < count; ++t) {
        const float* a = &g.vertices[static_cast<std::size_t>(g.triangles[t * 3]) * 3];
        const float* b = &g.vertices[static_cast<std::size_t>(g.triangles[t * 3 + 1]) * 3];
        const float* c = &g.vertices[static_cast<std::size_t>(g.triangles[t * 3 + 2]) * 3];
        if (levelEnough(a, b, c, minUp)) {
            areas[t] = RC_WALKABLE_AREA;
        }
    }
    return areas;
}

// Converts settings in metres to Recast's cell units. `g` needs at least one corner, because
// rcCalcBounds starts from the first. The grid's width and height stay 0 here.
rcConfig makeConfig(const NavigationSettings& s, const CleanGeometry& g) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    cfg.walkableHeight = cellsCeil(s.agentHeight, s.cellHeight);
    cfg.walkableClimb = cellsFloor(s.agentMaxClimb, s.cellHeight);
    cfg.walkableRadius = cellsCeil(s.agentRadius, s.cellSize);
    cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / s.cellSize);
    cfg.maxSimplificationError = s.edgeMaxError;
    // The region settings are side lengths in cells, squared into areas: a setting of 8 means 64
    // cells.
    cfg.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
    cfg.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
    cfg.maxVertsPerPoly = kMaxVertsPerPoly;
    // Zero switches off Recast's extra height sampling. Otherwise the setting counts cells: 6 with
    // cells of 0.3 m samples every 1.8 m.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : s.cellSize * s.detailSampleDistance;
    cfg.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;
    rcCalcBounds(g.vertices.data(), static_cast<int>(g.vertices.size() / 3), cfg.bmin, cfg.bmax);
    // Room above the highest surface for an agent standing on it.
    cfg.bmax[1] += s.agentHeight;
    return cfg;
}

// The grid's cells along x and z, worked out in floating point so a vast scene cannot overflow an int.
bool gridFits(const rcConfig& cfg, std::string& problem) {
    const double width = std::ceil((static_cast<double>(cfg.bmax[0]) - cfg.bmin[0]) / cfg.cs);
    const double depth = std::ceil((static_cast<double>(cfg.bmax[2]) - cfg.bmin[2]) / cfg.cs);
    // Exactly kMaxGridCells still passes; with cells of 0.25 m that is 512 m a side. The vertical
    // extent is not limited here.
    if (width <= NavMeshBuilder::kMaxGridCells && depth <= NavMeshBuilder::kMaxGridCells) {
        return true;
    }
    char text[160];
    std::snprintf(text, sizeof text,
                  "the scene spans %.0f x %.0f cells, more than %d; raise navigation.cellSize", width, depth,
                  NavMeshBuilder::kMaxGridCells);
    problem = text;
    return false;
}

// Entry i of the detail mesh belongs to polygon i of the polygon mesh, so the two must come from
// the same run.
struct PolyMeshes {
    RecastPtr<rcPolyMesh> poly;
    RecastPtr<rcPolyMeshDetail> detail;
};

// Recast's pipeline from triangles to polygons; a message on failure.
std::string voxelise(rcContext& ctx, const rcConfig& cfg, const CleanGeometry& g,
                     const std::vector<unsigned char>& areas, PolyMeshes& out) {
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        return "cannot allocate the voxel grid";
    }
    if (!rcRasterizeTriangles(&ctx, g.vertices.data(), static_cast<int>(g.vertices.size() / 3),
                              g.triangles.data(), areas.data(), static_cast<int>(areas.size()), *solid,
                              cfg.walkableClimb)) {
        return "cannot rasterise the geometry";
    }
    // This filter marks low obstacles walkable, while the next two clear marks beside ledges and
    // under low ceilings. Run after them, it could bring back spans they had ruled out.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        return "cannot compact the voxel grid";
    }
    // Nothing below reads the solid grid, so its memory is released before the next stages
    // allocate theirs.
    solid.reset();
    // Only walkable spans are counted, so level triangles can still end up here once the filters
    // have cleared them.
    if (chf->spanCount == 0) {
        return "no walkable surface";
    }
    // Order matters: erosion pulls the surface back by the agent's radius so its centre can follow
    // the mesh edge, the distance field measures what remains, and the regions grow from that
    // field.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return "cannot partition the walkable surface";
    }
    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        return "cannot trace the walkable outlines";
    }
    out.poly.reset(rcAllocPolyMesh());
    if (!out.poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *out.poly)) {
        return "cannot build polygons";
    }
    // Samples heights from the compact grid, which is why `chf` has to live until this step.
    out.detail.reset(rcAllocPolyMeshDetail());
    if (!out.detail || !rcBuildPolyMeshDetail(&ctx, *out.poly, *chf, cfg.detailSampleDist,
                                              cfg.detailSampleMaxError, *out.detail)) {
        return "cannot build the height detail";
    }
    // Erosion or the minimum region size can remove the whole surface without any step failing.
    if (out.poly->npolys == 0) {
        return "no walkable surface";
    }
    return {};
}

// Fills `out` only on success and returns an empty string then; otherwise returns the message.
std::string toTile(const NavigationSettings& s, const rcConfig& cfg, PolyMeshes& m,
                   std::vector<unsigned char>& out) {
    rcPolyMesh& pm = *m.poly;
    // Detour stores corner indices in 16 bits and would refuse this count as well, but without
    // naming a remedy.
    if (pm.nverts >= 0xffff) {
        return "too many polygon corners for one tile; raise navigation.cellSize";
    }
    // Recast leaves the flags at zero for the caller to set.
    for (int i = 0; i < pm.npolys; ++i) {
        pm.flags[i] = pm.areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
    }
    dtNavMeshCreateParams params{};
    params.verts = pm.verts;
    params.vertCount = pm.nverts;
    params.polys = pm.polys;
    params.polyAreas = pm.areas;
    params.polyFlags = pm.flags;
    params.polyCount = pm.npolys;
    params.nvp = pm.nvp;
    params.detailMeshes = m.detail->meshes;
    params.detailVerts = m.detail->verts;
    params.detailVertsCount = m.detail->nverts;
    params.detailTris = m.detail->tris;
    params.detailTriCount = m.detail->ntris;
    // In metres here, unlike the cell counts of the same names in `cfg`.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    // The polygon corners are stored in cells relative to these bounds, so both must come from the
    // same mesh.
    rcVcopy(params.bmin, pm.bmin);
    rcVcopy(params.bmax, pm.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        return "cannot pack the navigation mesh";
    }
    // Detour allocated the buffer, so it is copied out and returned through dtFree rather than
    // `delete`.
    out.assign(data, data + size);
    dtFree(data);
    return {};
}

}  // namespace

NavMeshBuildResult NavMeshBuilder::build(const TriangleSoup& soup) const {
    NavMeshBuildResult result;
    const CleanGeometry geometry = clean(soup);
    result.skippedTriangles = geometry.skipped;
    const std::vector<unsigned char> areas = walkableAreas(geometry, settings_.agentMaxSlope);
    // Also catches an empty soup, which makeConfig could not take bounds from.
    if (std::ranges::find(areas, RC_WALKABLE_AREA) == areas.end()) {
        result.problem = "no walkable surface";
        return result;
    }
    rcConfig cfg = makeConfig(settings_, geometry);
    if (!gridFits(cfg, result.problem)) {
        return result;
    }
    // Yields ints, so it runs only after gridFits has limited the span.
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // `false` turns off Recast's logging and timers.
    rcContext ctx(false);
    PolyMeshes meshes;
    result.problem = voxelise(ctx, cfg, geometry, areas, meshes);
    if (result.problem.empty()) {
        result.problem = toTile(settings_, cfg, meshes, result.tile);
    }
    // ok() looks at the tile alone, so a result with a problem must hold no bytes.
    if (!result.problem.empty()) {
        result.tile.clear();
    }
    return result;
}

}  // namespace fl
