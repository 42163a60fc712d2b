#pragma once

#include <cmath>
#include <string>

#include "platform/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/StaticGeometry.h"
#include "support/TestEngine.h"

namespace fl::test {

// The twelve triangles of an axis-aligned box, wound outwards.
inline void addBox(TriangleSoup& soup, const Vector3& lo, const Vector3& hi) {
    const int base = static_cast<int>(soup.vertices.size());
    for (int i = 0; i < 8; ++i) {
        soup.vertices.push_back({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z});
    }
    // Corner index bits: 1 = +x, 2 = +y, 4 = +z.
    const int faces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4},
                             {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    for (const auto& f : faces) {
        for (const int i : {f[0], f[1], f[2], f[0], f[2], f[3]}) {
            soup.indices.push_back(base + i);
        }
    }
}

// A 20 m square floor (x, z in -10..10, top at y = 0) with a wall across its middle: x in -4..4, z in
// -0.25..0.25, 2 m high. A separate 4 m island lies at x 14..18, z -2..2.
struct WallFixture {
    static constexpr float kWallHalfLength = 4.0f;
    static constexpr float kWallHalfThickness = 0.25f;

    static TriangleSoup floorAndWall(bool withIsland = true) {
        TriangleSoup soup;
        addBox(soup, {-10, -0.2f, -10}, {10, 0, 10});
        addBox(soup, {-kWallHalfLength, 0, -kWallHalfThickness}, {kWallHalfLength, 2, kWallHalfThickness});
        if (withIsland) {
            addBox(soup, {14, -0.2f, -2}, {18, 0, 2});
        }
        return soup;
    }

    // The shortest way on the floor between (0, -d) and (0, d) for a point: straight to one end of the
    // wall, along its end face and on; anything that avoids the wall is at least this long.
    static float shortestAround(float d) {
        return 2.0f * std::hypot(kWallHalfLength, d - kWallHalfThickness) + 2.0f * kWallHalfThickness;
    }

    static bool insideWall(const Vector3& p) {
        return std::abs(p.x) < kWallHalfLength && std::abs(p.z) < kWallHalfThickness;
    }
};

inline NavigationSystem& navigation(Engine& engine) {
    return *engine.system<NavigationSystem>();
}

inline NavMeshAgent& makeAgent(Engine& engine, const Vector3& at, const std::string& name = "Walker") {
    GameObject& object = engine.world().createObject(name);
    object.transform().setPosition(at);
    return *object.addComponent<NavMeshAgent>();
}

inline float horizontalDistance(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

inline std::size_t warningsContaining(const Log& log, const std::string& fragment) {
    std::size_t n = 0;
    for (const LogLine& line : log.lines()) {
        if (line.level == LogLevel::Warning && line.text.find(fragment) != std::string::npos) {
            ++n;
        }
    }
    return n;
}

}  // namespace fl::test
