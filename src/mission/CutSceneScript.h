/*
 * Declares the component that plays the opening sequence as a routine and holds handles to the
 * scene objects involved. Other code reaches it through instance(), and the two public On methods
 * can be called from outside the routine.
 */
#pragma once

#include <vector>

#include "platform/scene/TypeInfo.h"
#include "platform/time/Routine.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

// The first level's opening cut-scene, then the game's interface and the level's objects.
class CutSceneScript : public Component {
  public:
    static constexpr const char* kTypeName = "CutSceneScript";
    static void describe(TypeBuilder<CutSceneScript>& t);

    static CutSceneScript* instance();

    void onCreated() override;
    void onStarted() override;
    void onDestroyed() override;

    void OnGamePlay();
    void OnSecondCamera();

  private:
    Handle<GameObject> CutSceneObject, GamePlayUI, FadeImage2, FireButton, LevelAssetGroup, BankCutscene;
    float CutTime = 0.0f;
    bool OnCutscene = false;
    std::vector<Handle<GameObject>> Camera1OfLevels, Camera2OfLevels;
    Handle<GameObject> FadeImage;
    int SelectedLevel = 0;

    // Being a Routine, it can wait between steps without holding up the frame.
    Routine playCutScene();
};

}  // namespace fl
