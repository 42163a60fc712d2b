#pragma once

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/navigation/NavPath.h"

namespace fl {

// A loaded Detour navigation mesh and the queries made on it.
class NavMesh {
  public:
    // The longest polygon corridor a search returns; a longer way ends in a partial path.
    static constexpr int kMaxPathPolys = 1024;
    static constexpr int kMaxCorners = 256;

    struct Location {
        dtPolyRef poly = 0;
        Vector3 point;
    };

    struct Corridor {
        std::vector<dtPolyRef> polys;
        Vector3 end;  // on the last polygon: the requested point, or the nearest to it the corridor reaches
        bool complete = false;
    };

    // Checks that the tile's sections fit its size before Detour reads them; nullptr and a reason otherwise.
    static std::unique_ptr<NavMesh> create(const std::vector<unsigned char>& tile, std::string& problem);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    dtNavMesh& detour() const { return *mesh_; }
    const dtQueryFilter& filter() const { return filter_; }
    int polygonCount() const;

    // The point of the mesh nearest `p` inside the box of `halfExtents` around it.
    std::optional<Location> locate(const Vector3& p, const Vector3& halfExtents) const;
    // The point of polygon `poly` nearest `p`; `p` itself when the polygon is gone.
    Vector3 closestPointOn(dtPolyRef poly, const Vector3& p) const;
    Corridor findCorridor(const Location& from, const Location& to) const;
    // The corner points from `from` through the corridor to its end.
    std::vector<Vector3> corners(const Vector3& from, const Corridor& corridor) const;
    std::vector<Vector3> corners(const Vector3& from, const Vector3& to, const dtPolyRef* polys,
                                 int count) const;

    NavPath calculatePath(const Vector3& from, const Vector3& to, const Vector3& halfExtents) const;

  private:
    struct MeshDeleter {
        void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
    };

    NavMesh() = default;

    std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
    dtQueryFilter filter_;
};

}  // namespace fl
