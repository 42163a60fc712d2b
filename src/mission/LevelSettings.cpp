/*
 * Chooses a start point by game mode and copies its local position and rotation to the player. The
 * level number is read at creation and used at start, where the component first claims the single
 * instance. A component whose claim fails destroys its object and moves nobody.
 */
#include "mission/LevelSettings.h"

#include <string>

#include "core/GameConfiguration.h"
#include "platform/Engine.h"
#include "platform/world/GameObject.h"
#include "platform/world/SingleInstance.h"
#include "platform/world/World.h"

namespace fl {

void LevelSettings::describe(TypeBuilder<LevelSettings>& t) {
    t.field("LevelPositions", &LevelSettings::LevelPositions).field("MyPlayer", &LevelSettings::MyPlayer);
}

LevelSettings* LevelSettings::instance() {
    return SingleInstance<LevelSettings>::get();
}

void LevelSettings::onCreated() {
    // Outside the "No" mode SelectedLevel keeps its default 0, and the endless branch does not
    // read it.
    if (GameConfiguration::GetInfiniteMode() == "No") {
        engine().log().info("Gun Number  " + std::to_string(GameConfiguration::GetIntegerKeyValue(
                                                 GameConfiguration::SelectedGunKey, 0)));
        SelectedLevel = GameConfiguration::GetBareLevel();
    }
}

void LevelSettings::onDestroyed() {
    SingleInstance<LevelSettings>::release(*this);
}

void LevelSettings::onStarted() {
    if (!SingleInstance<LevelSettings>::claim(*this)) {
        world().destroy(gameObject());
        return;
    }
    const std::string mode = GameConfiguration::GetInfiniteMode();
    const int count = static_cast<int>(LevelPositions.size());
    if (mode == "No") {
        // A level past the list of start points leaves the player where the scene put them.
        if (SelectedLevel >= 0 && SelectedLevel < count) {
            if (const GameObject* point = LevelPositions[static_cast<std::size_t>(SelectedLevel)].get()) {
                placeAt(*point);
            }
        } else {
            engine().log().warning("LevelSettings: no start point for level " +
                                   std::to_string(SelectedLevel));
        }
    } else if (mode == "Yes" && count > 0) {
        // The count check above keeps the draw off an empty list, as the result is used directly
        // as an index.
        const int r = engine().random().range(0, count);
        GameObject* point = LevelPositions[static_cast<std::size_t>(r)].get();
        if (point != nullptr) {
            // Once the point has no parent its local pose is its world pose, so placeAt copies a
            // pose that no longer depends on the point's old parent.
            point->transform().setParent(nullptr, true);
            engine().log().info("Random: " + std::to_string(r));
            placeAt(*point);
        }
    }
}

void LevelSettings::placeAt(const GameObject& point) const {
    if (GameObject* player = MyPlayer.get()) {
        player->transform().setLocalPosition(point.transform().localPosition());
        player->transform().setLocalRotation(point.transform().localRotation());
    }
}

}  // namespace fl
