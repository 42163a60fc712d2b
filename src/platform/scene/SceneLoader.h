#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Fields.h"

namespace fl {

class GameObject;
class World;

struct SceneContent {
    std::string name;
    Json settings = Json::object();      // per-scene settings read by engine systems (physics, navigation)
    std::vector<GameObject*> objects;    // every object made, in file order
    std::vector<GameObject*> templates;  // template roots
};

// Builds scene objects from a JSON scene file. A fault anywhere leaves nothing behind and throws a
// SceneError whose text names the file and the place inside it.
class SceneLoader {
  public:
    explicit SceneLoader(World& world) : world_(world) {}

    SceneContent loadFile(const std::filesystem::path& file);
    SceneContent loadText(std::string_view text, const std::string& fileLabel);

  private:
    World& world_;
};

}  // namespace fl
