/*
 * Lets the player pick an environment and then a level, opening both from the progress kept in
 * GameConfiguration. Enabling the panel resets the view to environment 0 and level 0; onStarted
 * then adds up the progress of all environments, which the thresholds are compared with.
 * SetCurrentEnvironment and LevelClicked store the choice at once, so nothing is handed over when
 * the player moves on. A button's interactable flag is the record of whether its level is open,
 * and the NEXT button follows it. Lock icons and click sounds come from MainMenuController and are
 * skipped when there is none.
 */
#include "menus/NewLevelSelection.h"

#include <algorithm>
#include <string>

#include "core/AdvertService.h"
#include "core/GameConfiguration.h"
#include "menus/MainMenuController.h"
#include "platform/Engine.h"
#include "platform/world/GameObject.h"

namespace fl {

namespace {

using Config = GameConfiguration;

constexpr int kVersusMode = 1;

void setActive(const Handle<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) {
        o->setActive(active);
    }
}

// Returns null for an index outside the list, negative ones included. The lists here are filled
// separately and may differ in length, so callers treat null as an entry that was left out. The
// pointer is good only while the list is unchanged.
template <class T>
const T* entry(const std::vector<T>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<std::size_t>(index)]
                                                               : nullptr;
}

int gameMode() {
    return Config::GetModeNumber();
}

bool environmentOpened(int env) {
    return Config::IsEnvironmentUnlocked(env);
}

// An environment's first opening: flagged, and one level open.
void openEnvironment(int env) {
    Config::SetUnlockedEnvironment(env, 1);
    Config::SetOnceEnvironment(env, 1);
    Config::SetCompleteLevel(env, 1);
}

}  // namespace

void NewLevelSelection::describe(TypeBuilder<NewLevelSelection>& t) {
    using N = NewLevelSelection;
    t.field("singlePlayerLevelsParent", &N::singlePlayerLevelsParent)
        .field("multiPlayerLevelsParent", &N::multiPlayerLevelsParent)
        .field("titleText", &N::titleText)
        .field("levelsToPlayToUnlockNewEnvironment", &N::levelsToPlayToUnlockNewEnvironment)
        .field("siteNameText", &N::siteNameText)
        .field("siteName", &N::siteName)
        .field("siteMapImages", &N::siteMapImages)
        .field("siteMapSprites", &N::siteMapSprites)
        .field("envirnSelectedImage", &N::envirnSelectedImage)
        .field("LevelButtons", &N::LevelButtons)
        .field("LevelGlows", &N::LevelGlows)
        .field("UnlockedImage", &N::UnlockedImage)
        .field("NextButton", &N::NextButton)
        .field("GunSelection", &N::GunSelection)
        .field("RewardPanel", &N::RewardPanel)
        .field("missionsOnly", &N::missionsOnly)
        .field("versusSelectedImage", &N::versusSelectedImage)
        .field("environmentLocks", &N::environmentLocks)
        .field("versusLocks", &N::versusLocks)
        .method("SetCurrentEnvironment", &N::SetCurrentEnvironment)
        .method("LevelClicked", &N::LevelClicked)
        .method("GoToGunSelection", &N::GoToGunSelection)
        .method("GoToMenu", &N::GoToMenu)
        .method("GoToModeSelection", &N::GoToModeSelection)
        .method("OnWatchVideoBtnClickLevelUnlock", &N::OnWatchVideoBtnClickLevelUnlock)
        .method("OnRewardedVideoResult", &N::OnRewardedVideoResult)
        .method("AwardPanelFalse", &N::AwardPanelFalse);
}

// Runs at every enable, so a choice made on an earlier visit is replaced by environment 0 and
// level 0.
void NewLevelSelection::onEnabled() {
    SetInitailValues();
}

// Runs after the first enable, so that enable's environment 0 is what is read here.
void NewLevelSelection::onStarted() {
    currentEnvironment = Config::GetSelectedEnvironment();
    Completed_Level = Config::GetCompleteLevel(currentEnvironment);
    engine().log().info("Completed_Level : " + std::to_string(Completed_Level));
    const int environments = static_cast<int>(levelsToPlayToUnlockNewEnvironment.size());
    // Completed levels of 3, 2 and 0 give a total of 5. The first enable drew the locks while the
    // total was still 0, so they are drawn again at the end of this method. The sum is added to
    // the field, so running this twice would count the levels double.
    for (int e = 0; e < environments; ++e) {
        totalPlayedLevels += Config::GetCompleteLevel(e);
    }
    for (int k = 0; k < Completed_Level; ++k) {
        setLock(k, false);
    }
    EnvironmentSelectedImage(currentEnvironment);
    showEnvironmentLocks();
}

void NewLevelSelection::SetInitailValues() {
    // Mode 0 alone uses the missions layout; every other mode gets the second list and its title.
    const bool missions = gameMode() == 0;
    setActive(singlePlayerLevelsParent, missions);
    setActive(multiPlayerLevelsParent, !missions);
    setActive(NextButton, !missions);
    for (const auto& object : missionsOnly) {
        setActive(object, missions);
    }
    if (Text* title = titleText.get()) {
        title->text = missions ? "SELECT ENVIRONMENT" : "VERSUS: SELECT ENVIRONMENT";
    }
    fillEntries(missions);
    if (MainMenuController* menu = MainMenuController::instance()) {
        menu->HideIcon();
        menu->ShowIcons(ScreeName::ItemSelection);
    }
    for (const auto& highlight : envirnSelectedImage) {
        setActive(highlight, false);
    }
    hideLevelGlows();
    for (const auto& button : LevelButtons) {
        if (Button* b = button.get()) {
            b->interactable = false;
        }
    }
    if (const MainMenuController* menu = MainMenuController::instance()) {
        for (const auto& lock : menu->levelLocks) {
            setActive(lock, true);
        }
    }
    setLock(0, false);
    // Locks every level button, then opens those the stored progress allows. It also hides NEXT in
    // the missions mode, so LevelClicked(0) has to follow to bring it back when level 0 is open.
    SetCurrentEnvironment(0);
    LevelClicked(0);
    showEnvironmentLocks();
}

// What the player must do to open each locked environment, on its entry in both lists.
void NewLevelSelection::showEnvironmentLocks() {
    const int environments = static_cast<int>(levelsToPlayToUnlockNewEnvironment.size());
    for (int e = 0; e < environments; ++e) {
        // With a threshold of 5 and a total of 3 the caption reads "Win 2 more levels to open",
        // and with a total of 4 "Win 1 more level to open". At 5 or above the value is 0 or
        // negative, so the lock is hidden and its text emptied.
        const int more = levelsToPlayToUnlockNewEnvironment[static_cast<std::size_t>(e)] - totalPlayedLevels;
        const std::string caption =
            "Win " + std::to_string(more) + " more level" + (more == 1 ? "" : "s") + " to open";
        for (const auto* locks : {&environmentLocks, &versusLocks}) {
            const Handle<GameObject>* lock = entry(*locks, e);
            GameObject* object = lock != nullptr ? lock->get() : nullptr;
            if (object == nullptr) {
                continue;
            }
            object->setActive(more > 0);
            if (Text* text = object->getComponentInChildren<Text>(true)) {
                text->text = more > 0 ? caption : "";
            }
        }
    }
}

// Missions list the environments last first; entries without a name or picture keep theirs.
void NewLevelSelection::fillEntries(bool reversed) {
    const int count = static_cast<int>(siteMapSprites.size());
    const int entries = static_cast<int>(std::max(siteMapImages.size(), siteNameText.size()));
    for (int i = 0; i < entries; ++i) {
        // With 5 pictures and the order reversed, entry 0 takes picture 4 and entry 4 takes
        // picture 0. A sixth entry would get source -1, which entry() turns into null, so it keeps
        // what it has. The names use the same count, so both lists must be equally long to stay
        // matched.
        const int source = reversed ? count - 1 - i : i;
        const Handle<Image>* image = entry(siteMapImages, i);
        const std::string* sprite = entry(siteMapSprites, source);
        if (image != nullptr && sprite != nullptr && image->get() != nullptr) {
            (*image)->picture = *sprite;
        }
        const Handle<Text>* label = entry(siteNameText, i);
        const std::string* name = entry(siteName, source);
        if (label != nullptr && name != nullptr && label->get() != nullptr) {
            (*label)->text = *name;
        }
    }
}

void NewLevelSelection::SetCurrentEnvironment(int num) {
    clickSound();
    Config::SetSelectedEnvironment(num);
    currentEnvironment = num;
    if (gameMode() == kVersusMode) {
        // openEnvironment writes a level count of 1, so the check for an already opened
        // environment keeps later progress from being overwritten. Environment 0 is left out and
        // needs no opening here.
        if (num != 0 && thresholdMet(num) && !environmentOpened(num)) {
            openEnvironment(num);
            LevelClicked(1);
        }
        showVersusLevels(num);
        EnvironmentSelectedImage(currentEnvironment);
        // Also clears the glow that LevelClicked(1) may have just lit, so that button 0 alone is
        // marked.
        hideLevelGlows();
        Config::SetSelectedLevel(currentEnvironment, num);
        showLevelGlow(0);
        // Must come after showVersusLevels, which sets the interactable flag that levelOpen reads.
        setActive(NextButton, levelOpen(0));
        return;
    }
    if (num != 0) {
        engine().log().info(std::to_string(num));
        // Opening comes before showMissionLevels because that method reads the number of open
        // levels back from the configuration.
        if (thresholdMet(num) && !environmentOpened(num)) {
            openEnvironment(num);
        }
    }
    showMissionLevels();
    hideLevelGlows();
    EnvironmentSelectedImage(currentEnvironment);
    // No level of the new environment is chosen yet: NEXT waits for one.
    setActive(NextButton, false);
}

// Reaching the threshold exactly is enough: 5 levels meet a threshold of 5. An environment without
// an entry in the list stays locked rather than opening by default.
bool NewLevelSelection::thresholdMet(int environment) const {
    const int* threshold = entry(levelsToPlayToUnlockNewEnvironment, environment);
    if (threshold == nullptr) {
        engine().log().warning("Level selection: environment " + std::to_string(environment) +
                               " has no unlock threshold and stays locked");
        return false;
    }
    return totalPlayedLevels >= *threshold;
}

// The first `count` level buttons open; a count beyond the buttons opens them all.
void NewLevelSelection::openLevels(int count) {
    // A count of 0 or less opens nothing. This loop never closes a button, so DisableLevels has to
    // run first when fewer levels may be open than before.
    const int buttons = std::min(count, static_cast<int>(LevelButtons.size()));
    for (int k = 0; k < buttons; ++k) {
        if (Button* b = LevelButtons[static_cast<std::size_t>(k)].get()) {
            b->interactable = true;
        }
        setLock(k, false);
    }
}

void NewLevelSelection::showMissionLevels() {
    DisableLevels();
    const int open = Config::GetOpenLevelButtons(currentEnvironment);
    // Locked buttons get the environment's picture too; without an entry for this environment they
    // keep the one they had.
    if (const std::string* picture = entry(UnlockedImage, currentEnvironment)) {
        for (const auto& button : LevelButtons) {
            if (const Button* b = button.get()) {
                if (Image* image = b->gameObject().getComponent<Image>()) {
                    image->picture = *picture;
                }
            }
        }
    }
    // Both conditions are needed: stored open levels stay locked while the environment's threshold
    // is not met.
    if (thresholdMet(currentEnvironment) && open >= 1) {
        openLevels(open);
    }
}

// Other modes play one level per entry: only the first button opens.
void NewLevelSelection::showVersusLevels(int num) {
    DisableLevels();
    // Environment 0 is playable here whatever its threshold says.
    if (num == 0 || thresholdMet(num)) {
        openLevels(1);
    }
}

// Called from this class as well as by the level buttons, and relies on currentEnvironment being
// set already, because the environment is stored again along with the level.
void NewLevelSelection::LevelClicked(int Num) {
    hideLevelGlows();
    showLevelGlow(Num);
    Config::SetSelectedLevel(Num);
    Config::SetSelectedEnvironment(currentEnvironment);
    // NEXT leads on only from a level that is open.
    setActive(NextButton, levelOpen(Num));
    clickSound();
}

// A missing button counts as closed. The answer is only as fresh as the last DisableLevels and
// openLevels.
bool NewLevelSelection::levelOpen(int index) const {
    const Handle<Button>* button = entry(LevelButtons, index);
    const Button* b = button != nullptr ? button->get() : nullptr;
    return b != nullptr && b->interactable;
}

void NewLevelSelection::GoToGunSelection() {
    // No result is taken from the advert, so the next panel opens whether or not one was shown.
    AdvertService::get().ShowInterstitial(PlaceholderName::LvlSelectNext);
    setActive(GunSelection, true);
    clickSound();
}

void NewLevelSelection::GoToMenu() {
    MainMenuController* menu = MainMenuController::instance();
    if (menu != nullptr) {
        setActive(menu->MainMenuPanel, true);
        menu->HideIcon();
        menu->ShowIcons(ScreeName::MainMenu);
    }
    gameObject().setActive(false);
    clickSound();
}

void NewLevelSelection::GoToModeSelection() {
    // Without a menu there is no mode panel to show, so this panel stays up instead of leaving the
    // screen empty.
    if (MainMenuController* menu = MainMenuController::instance()) {
        setActive(menu->modeSelectionPanel, true);
        gameObject().setActive(false);
        menu->OnButtonClickSound();
    }
}

void NewLevelSelection::OnWatchVideoBtnClickLevelUnlock() {
    AdvertService::get().ShowRewardedVideo(
        PlaceholderName::LvlSelectionRewarded,
        [self = Handle<NewLevelSelection>(this)](std::string_view result, std::string_view) {
            // The video may end after this panel is gone; the handle then gives null and the
            // result is dropped, where a captured plain pointer would dangle.
            if (NewLevelSelection* panel = self.get()) {
                panel->OnRewardedVideoResult(std::string(result));
            }
        });
    rewardPending_ = true;
}

// Only the result of a video this panel asked for counts, and only a video watched to the end.
void NewLevelSelection::OnRewardedVideoResult(std::string result) {
    if (!rewardPending_) {
        engine().log().warning("Level selection: a rewarded video result nobody asked for is ignored");
        return;
    }
    // Cleared for every result, not just a completed one, so one request gives at most one reward
    // and an abandoned video has to be asked for again.
    rewardPending_ = false;
    if (result != kRewardComplete) {
        return;
    }
    engine().log().info("test0 : Rewarded Video Successful");
    // Stored before the redraw below, which reads the open levels back from the configuration.
    Config::SetCompleteLevel(Config::GetCompleteLevel() + 1);
    setActive(RewardPanel, true);
    // The method is found by its name, so this string must match the one registered in describe.
    invoke("AwardPanelFalse", kRewardPanelSeconds);
    if (gameMode() == kVersusMode) {
        showVersusLevels(currentEnvironment);
    } else {
        showMissionLevels();
    }
}

void NewLevelSelection::AwardPanelFalse() {
    setActive(RewardPanel, false);
}

void NewLevelSelection::EnvironmentSelectedImage(int index) {
    // Both lists are cleared because the mode may have changed since a highlight was last lit; one
    // entry of the current mode's list is then shown.
    for (const auto* list : {&envirnSelectedImage, &versusSelectedImage}) {
        for (const auto& highlight : *list) {
            setActive(highlight, false);
        }
    }
    const auto& shown = gameMode() == 0 ? envirnSelectedImage : versusSelectedImage;
    if (const Handle<GameObject>* highlight = entry(shown, index)) {
        setActive(*highlight, true);
    }
}

// The closed state from which showMissionLevels and showVersusLevels start. Button k and lock icon
// k belong together, and the icon is shown even when the button itself is gone.
void NewLevelSelection::DisableLevels() {
    for (std::size_t k = 0; k < LevelButtons.size(); ++k) {
        setLock(static_cast<int>(k), true);
        if (Button* b = LevelButtons[k].get()) {
            b->interactable = false;
        }
    }
}

// The lock icons belong to the menu; an index past them has no icon to change.
void NewLevelSelection::setLock(int index, bool shown) {
    if (const MainMenuController* menu = MainMenuController::instance()) {
        if (const Handle<GameObject>* lock = entry(menu->levelLocks, index)) {
            setActive(*lock, shown);
        }
    }
}

void NewLevelSelection::hideLevelGlows() {
    for (const auto& glow : LevelGlows) {
        setActive(glow, false);
    }
}

// Leaves other glows alone, so callers run hideLevelGlows first to keep a single one lit.
void NewLevelSelection::showLevelGlow(int index) {
    if (const Handle<GameObject>* glow = entry(LevelGlows, index)) {
        setActive(*glow, true);
    }
}

void NewLevelSelection::clickSound() {
    if (MainMenuController* menu = MainMenuController::instance()) {
        menu->OnButtonClickSound();
    }
}

}  // namespace fl
