/*
 * Draws the level list from the saved progress and stores the level the player picks. Creation
 * publishes the panel and binds its buttons; start runs Initialize, which reads the progress,
 * locks the entries and leaves UnlockCompletedLevels to open and select. A finished rewarded video
 * raises the saved progress and runs Initialize again, so the list is redrawn from the store. The
 * selection travels through the bare level key, while click sounds and moves between panels go
 * through MainMenuController.
 */
#include "menus/LevelManager.h"

#include <algorithm>
#include <string>

#include "core/AdvertService.h"
#include "core/GameConfiguration.h"
#include "menus/MainMenuController.h"
#include "platform/Engine.h"
#include "platform/ui/Image.h"
#include "platform/world/GameObject.h"

namespace fl {

namespace {

using Config = GameConfiguration;

Handle<LevelManager>& lastCreated() {
    static Handle<LevelManager> panel;
    return panel;
}

}  // namespace

void LevelManager::describe(TypeBuilder<LevelManager>& t) {
    using L = LevelManager;
    t.field("Levels", &L::Levels)
        .field("backBtn", &L::backBtn)
        .field("selectBtn", &L::selectBtn)
        .field("unlockLevelBtn", &L::unlockLevelBtn)
        .field("LockedImage", &L::LockedImage)
        .field("UnlockedImage", &L::UnlockedImage)
        .field("CashTxt", &L::CashTxt)
        .method("LevelClicked", &L::LevelClicked)
        .method("OnBackBtnCLick", &L::OnBackBtnCLick)
        .method("OnSelectBtnCLick", &L::OnSelectBtnCLick)
        .method("UnlockNextLevel", &L::UnlockNextLevel)
        .method("OnRewardedVideoResult", &L::OnRewardedVideoResult);
}

LevelManager* LevelManager::instance() {
    return lastCreated().get();
}

void LevelManager::onCreated() {
    lastCreated() = Handle<LevelManager>(this);
    bind(backBtn, "OnBackBtnCLick");
    bind(selectBtn, "OnSelectBtnCLick");
    bind(unlockLevelBtn, "UnlockNextLevel");
}

void LevelManager::onStarted() {
    Initialize();
}

void LevelManager::onDestroyed() {
    // A newer panel may have taken the slot since; the check keeps an old one from clearing it on
    // its way out.
    if (lastCreated().get() == this) {
        lastCreated().reset();
    }
}

void LevelManager::bind(const Handle<Button>& button, const char* method) {
    if (Button* b = button.get()) {
        b->onClick.addListener({Handle<GameObject>(&gameObject()), kTypeName, method, {}});
    }
}

void LevelManager::Initialize() {
    currLevelsCompleted = Config::GetCompletedLevels();
    engine().log().info(std::to_string(currLevelsCompleted));
    Config::SetBareLevel(currLevelsCompleted);
    if (Text* cash = CashTxt.get()) {
        cash->text = std::to_string(Config::getTotalCash());
    }
    for (std::size_t k = 0; k < Levels.size(); ++k) {
        setPicture(static_cast<int>(k), LockedImage);
        setHighlight(static_cast<int>(k), false);
    }
    UnlockCompletedLevels();
}

void LevelManager::UnlockCompletedLevels() {
    // Level 1 is open even with nothing completed, so 0 counts as 1 from here on. The value is
    // really the number of open levels: 3 opens levels 1 to 3, indexes 0 to 2.
    if (currLevelsCompleted == 0) {
        currLevelsCompleted = 1;
    }
    for (std::size_t k = 0; k < Levels.size(); ++k) {
        const int index = static_cast<int>(k);
        setPicture(index, index < currLevelsCompleted ? UnlockedImage : LockedImage);
        if (const GameObject* level = Levels[k].get()) {
            if (const Transform* label = level->transform().child(0)) {
                if (Text* text = label->gameObject().getComponent<Text>()) {
                    text->text = std::to_string(index + 1);
                }
            }
        }
        setHighlight(index, false);
    }
    // More levels opened than listed: the last one listed is the one shown selected.
    const int selected = std::min(currLevelsCompleted, static_cast<int>(Levels.size())) - 1;
    // With 12 open and 10 listed this is index 9; an empty list gives -1, which setHighlight
    // ignores.
    setHighlight(selected, true);
    Config::SetBareLevel(currLevelsCompleted);
}

void LevelManager::LevelClicked(int val) {
    // Levels count from 1 here. A locked level, say 5 with 3 open, changes nothing but still gets
    // the click sound.
    if (val < 1) {
        engine().log().warning("Level list: there is no level " + std::to_string(val));
    } else if (currLevelsCompleted >= val) {
        Config::SetBareLevel(val);
        unSelectAll(val);
    }
    if (MainMenuController* menu = MainMenuController::instance()) {
        menu->OnButtonClickSound();
    }
}

void LevelManager::unSelectAll(int val) {
    // The highlights all go off first, so one entry at most ends up selected; val - 1 turns the
    // level number into a list index.
    for (std::size_t k = 0; k < Levels.size(); ++k) {
        setHighlight(static_cast<int>(k), false);
    }
    setHighlight(val - 1, true);
}

// A list of its own beside the environment panel goes back to the modes it was opened from.
void LevelManager::OnBackBtnCLick() {
    MainMenuController* menu = MainMenuController::instance();
    if (menu == nullptr) {
        return;
    }
    menu->OnButtonClickSound();
    // When the controller's own level panel is this object, the controller closes it; otherwise
    // this list hides itself and reopens the modes.
    if (menu->LevelSelectionPanel.get() == &gameObject()) {
        menu->ShowLevelSelection(false);
        return;
    }
    gameObject().setActive(false);
    if (GameObject* modes = menu->modeSelectionPanel.get()) {
        modes->setActive(true);
    }
}

void LevelManager::OnSelectBtnCLick() {
    if (MainMenuController* menu = MainMenuController::instance()) {
        menu->OnButtonClickSound();
        menu->ShowItemSelectionPanel(true);
    }
}

void LevelManager::UnlockNextLevel() {
    if (MainMenuController::instance() == nullptr) {
        return;
    }
    // The callback holds a handle, not a bare pointer, so a result that arrives after the panel is
    // destroyed finds null and is dropped.
    AdvertService::get().ShowRewardedVideo(
        PlaceholderName::RewardedLocation1,
        [self = Handle<LevelManager>(this)](std::string_view result, std::string_view) {
            if (LevelManager* list = self.get()) {
                list->OnRewardedVideoResult(std::string(result));
            }
        });
    rewardPending_ = true;
}

// Only the result of a video this panel asked for counts, and only a video watched to the end.
void LevelManager::OnRewardedVideoResult(std::string result) {
    if (!rewardPending_) {
        engine().log().warning("Level list: a rewarded video result nobody asked for is ignored");
        return;
    }
    // Cleared before the result is looked at, so an unfinished video uses up the request too, and
    // a second result for it cannot count again.
    rewardPending_ = false;
    if (result != kRewardComplete) {
        return;
    }
    engine().log().info("test0 : Rewarded Video Successful");
    // The count already includes the free level 1, so a first video with 0 saved stores 2, and
    // level 2 opens.
    Config::SetCompletedLevels(currLevelsCompleted + 1);
    Initialize();
}

void LevelManager::setPicture(int index, const std::string& picture) {
    if (index < 0 || index >= static_cast<int>(Levels.size())) {
        return;
    }
    if (const GameObject* level = Levels[static_cast<std::size_t>(index)].get()) {
        if (Image* image = level->getComponent<Image>()) {
            image->picture = picture;
        }
    }
}

void LevelManager::setHighlight(int index, bool shown) {
    // The range check lets a caller pass -1 for an empty list without reaching into the vector.
    if (index < 0 || index >= static_cast<int>(Levels.size())) {
        return;
    }
    if (const GameObject* level = Levels[static_cast<std::size_t>(index)].get()) {
        if (Transform* highlight = level->transform().child(1)) {
            highlight->gameObject().setActive(shown);
        }
    }
}

}  // namespace fl
