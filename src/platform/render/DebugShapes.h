#pragma once

namespace fl {

class DebugLines;
class NavMesh;
class World;

// Adds, for this frame, the outline of every enabled collider of the active objects (triggers in yellow,
// the rest in green) and the edges of the navigation mesh (blue).
void addColliderOutlines(const World& world, DebugLines& lines);
void addNavMeshEdges(const NavMesh& mesh, DebugLines& lines);

}  // namespace fl
