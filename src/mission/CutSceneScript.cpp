/*
 * Chooses at start between playing the cut-scene and going straight to the game, and switches the
 * scene's objects to match. The cut-scene runs only for level 0 with OnCutscene set, and both
 * paths end in OnGamePlay. OnSecondCamera is a separate step that swaps the cameras of the level
 * stored in SelectedLevel at start.
 */
#include "mission/CutSceneScript.h"

#include <algorithm>

#include "core/GameConfiguration.h"
#include "platform/Engine.h"
#include "platform/services/Log.h"
#include "platform/world/GameObject.h"
#include "platform/world/SingleInstance.h"
#include "platform/world/World.h"

namespace fl {

namespace {

void show(const Handle<GameObject>& object, bool shown) {
    if (GameObject* o = object.get()) {
        o->setActive(shown);
    }
}

// The entry for a level, kept inside the list; none for an empty list.
const Handle<GameObject>* entryFor(const std::vector<Handle<GameObject>>& list, int level) {
    if (list.empty()) {
        return nullptr;
    }
    // Clamped at both ends: with three entries, level 7 gives index 2 and level -1 gives index 0.
    // The pointer leads into the caller's list and holds only while that list is unchanged.
    return &list[static_cast<std::size_t>(std::clamp(level, 0, static_cast<int>(list.size()) - 1))];
}

}  // namespace

void CutSceneScript::describe(TypeBuilder<CutSceneScript>& t) {
    t.field("CutSceneObject", &CutSceneScript::CutSceneObject)
        .field("GamePlayUI", &CutSceneScript::GamePlayUI)
        .field("FadeImage2", &CutSceneScript::FadeImage2)
        .field("FireButton", &CutSceneScript::FireButton)
        .field("LevelAssetGroup", &CutSceneScript::LevelAssetGroup)
        .field("BankCutscene", &CutSceneScript::BankCutscene)
        .field("CutTime", &CutSceneScript::CutTime)
        .field("OnCutscene", &CutSceneScript::OnCutscene)
        .field("Camera1OfLevels", &CutSceneScript::Camera1OfLevels)
        .field("Camera2OfLevels", &CutSceneScript::Camera2OfLevels)
        .field("FadeImage", &CutSceneScript::FadeImage)
        .method("OnGamePlay", &CutSceneScript::OnGamePlay)
        .method("OnSecondCamera", &CutSceneScript::OnSecondCamera);
}

CutSceneScript* CutSceneScript::instance() {
    return SingleInstance<CutSceneScript>::get();
}

void CutSceneScript::onCreated() {
    if (!SingleInstance<CutSceneScript>::claim(*this)) {
        world().destroy(gameObject());
    }
}

void CutSceneScript::onDestroyed() {
    SingleInstance<CutSceneScript>::release(*this);
}

void CutSceneScript::onStarted() {
    SelectedLevel = GameConfiguration::GetBareLevel();
    if (SelectedLevel == 0 && OnCutscene) {
        startRoutine(playCutScene(), "playCutScene");
    } else {
        OnGamePlay();
    }
}

Routine CutSceneScript::playCutScene() {
    show(BankCutscene, true);
    co_await waitSeconds(CutTime);
    show(BankCutscene, false);
    // The interface and level objects stay untouched until the wait is over, since this call is
    // what shows them.
    OnGamePlay();
    engine().log().info("CutSceneDone!");
}

void CutSceneScript::OnGamePlay() {
    show(CutSceneObject, false);
    show(GamePlayUI, true);
    show(FadeImage2, true);
    if (GameObject* fire = FireButton.get()) {
        fire->transform().setLocalScale(Vector3::one());
    }
    show(LevelAssetGroup, true);
}

void CutSceneScript::OnSecondCamera() {
    // Each list is looked up on its own, so the two may differ in length. An empty list just skips
    // its half of the swap.
    if (const Handle<GameObject>* first = entryFor(Camera1OfLevels, SelectedLevel)) {
        show(*first, false);
    }
    if (const Handle<GameObject>* second = entryFor(Camera2OfLevels, SelectedLevel)) {
        show(*second, true);
    }
    show(FadeImage, true);
}

}  // namespace fl
