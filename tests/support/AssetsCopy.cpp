#include "support/AssetsCopy.h"

#include <fstream>

#include "support/FirelineProcess.h"

namespace fl::test {

std::filesystem::path assetsWithScene(const std::filesystem::path& into, const std::string& sceneFile,
                                      const std::function<void(nlohmann::json& scene)>& change) {
    const std::filesystem::path source = FIRELINE_ASSETS_DIR;
    for (const auto& entry : std::filesystem::directory_iterator(source)) {
        if (entry.path().filename() != "scenes") {
            std::filesystem::create_directory_symlink(entry.path(), into / entry.path().filename());
        }
    }
    // The scenes folder is made for real: through a link to it, the write below would land in the
    // source assets.
    std::filesystem::create_directories(into / "scenes");
    for (const auto& entry : std::filesystem::directory_iterator(source / "scenes")) {
        if (entry.path().filename() != sceneFile) {
            std::filesystem::create_symlink(entry.path(), into / "scenes" / entry.path().filename());
        }
    }
    // A missing scene reads as empty text, which makes the parse throw.
    nlohmann::json scene = nlohmann::json::parse(readFile(source / "scenes" / sceneFile));
    change(scene);
    std::ofstream(into / "scenes" / sceneFile) << scene.dump();
    return into;
}

}  // namespace fl::test
