#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace fl::test {

// The game's assets in `into`, linked, with scene `sceneFile` (under scenes/) written as `change` leaves
// it: a test plays the game's own content with one scene made quick or deadly. Returns `into`.
std::filesystem::path assetsWithScene(const std::filesystem::path& into, const std::string& sceneFile,
                                      const std::function<void(nlohmann::json& scene)>& change);

}  // namespace fl::test
