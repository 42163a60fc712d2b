#pragma once

#include <string>
#include <vector>

#include "platform/scene/TypeInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

class GameObject;

// The single-list level panel: numbered levels opened one after another, the last open one selected,
// and a rewarded video that opens the next. Levels are numbered from 1 under the bare level key.
class LevelManager : public Component {
  public:
    static constexpr const char* kTypeName = "LevelManager";
    static void describe(TypeBuilder<LevelManager>& t);

    static constexpr const char* kRewardComplete = "incentivized_result_complete";

    // The last panel created.
    static LevelManager* instance();

    // Each level object: child 0 a label with its number, child 1 the selection highlight.
    std::vector<Handle<GameObject>> Levels;
    Handle<Button> backBtn, selectBtn, unlockLevelBtn;
    std::string LockedImage, UnlockedImage;
    Handle<Text> CashTxt;
    int currLevelsCompleted = 0;

    void onCreated() override;
    void onStarted() override;
    void onDestroyed() override;

    void LevelClicked(int val);
    void OnBackBtnCLick();
    void OnSelectBtnCLick();
    void UnlockNextLevel();
    // What the ads manager reports when the video asked for above ends.
    void OnRewardedVideoResult(std::string result);

    void Initialize();
    void UnlockCompletedLevels();
    void unSelectAll(int val);

  private:
    void bind(const Handle<Button>& button, const char* method);
    void setPicture(int index, const std::string& picture);
    void setHighlight(int index, bool shown);

    bool rewardPending_ = false;
};

}  // namespace fl
