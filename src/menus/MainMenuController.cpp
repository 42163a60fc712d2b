/*
 * Runs the main menu: it shows and hides panels, answers their buttons and at last loads the
 * mission scene. Creation claims the single instance, resets the cursor, banner and time scale,
 * binds the buttons by method name and opens the first panel. From there the start button opens
 * mode selection, ModeSelection stores the mode and opens the levels, and ShowLoadingScreen
 * schedules LoadScene, which picks a scene from the stored environment and mode. Between presses,
 * update handles back and keeps the cameras and cursor in the menu's state.
 */
#include "menus/MainMenuController.h"

#include <array>
#include <string>

#include "core/AdvertService.h"
#include "core/AnalyticsService.h"
#include "core/GameConfiguration.h"
#include "core/MenuReturn.h"
#include "core/ServiceSlot.h"
#include "core/SoundService.h"
#include "core/StorePage.h"
#include "menus/GenericPopup.h"
#include "menus/PanelControls.h"
#include "menus/SettingsPanel.h"
#include "menus/TopBarGameplay.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Gui.h"
#include "platform/world/GameObject.h"
#include "platform/world/SingleInstance.h"
#include "platform/world/World.h"
#include "shop/CashBundlesScreen.h"

namespace fl {

namespace {

using panel::isShown;
using panel::setActive;

void setCameras(const std::vector<Handle<GameObject>>& cameras, bool active) {
    for (const Handle<GameObject>& camera : cameras) {
        setActive(camera, active);
    }
}

// Build index per environment: {missions, other modes}.
// The fifth environment is the training ground of the single-list levels; the versus list has no entry for
// it.
constexpr std::array<std::array<int, 2>, 5> kMissionScenes = {{{2, 2}, {4, 3}, {3, 4}, {5, 5}, {6, -1}}};

}  // namespace

// Listeners and delayed calls name their methods as strings, so LoadScene and AwardPanelFalse must
// stay registered here as much as the button handlers.
void MainMenuController::describe(TypeBuilder<MainMenuController>& t) {
    using M = MainMenuController;
    t.field("privacyLink", &M::privacyLink)
        .field("moreGamesLink", &M::moreGamesLink)
        .field("otherCams", &M::otherCams)
        .field("MainMenuPanel", &M::MainMenuPanel)
        .field("modeSelectionPanel", &M::modeSelectionPanel)
        .field("LevelSelectionPanel", &M::LevelSelectionPanel)
        .field("ItemSelectionPanel", &M::ItemSelectionPanel)
        .field("gunMedicSelectionPanel", &M::gunMedicSelectionPanel)
        .field("teamSelectionPanel", &M::teamSelectionPanel)
        .field("talentsPanel", &M::talentsPanel)
        .field("dailyRewardPanel", &M::dailyRewardPanel)
        .field("LoadingScreenObj", &M::LoadingScreenObj)
        .field("RewardPanel", &M::RewardPanel)
        .field("StartBtn", &M::StartBtn)
        .field("settingsBtn", &M::settingsBtn)
        .field("privacyBtn", &M::privacyBtn)
        .field("rateUsBtn", &M::rateUsBtn)
        .field("moreGamesBtn", &M::moreGamesBtn)
        .field("ExitPanel", &M::ExitPanel)
        .field("exitYesBtn", &M::exitYesBtn)
        .field("exitNoBtn", &M::exitNoBtn)
        .field("PrivacyPanel", &M::PrivacyPanel)
        .field("privacyYesBtn", &M::privacyYesBtn)
        .field("privacyNoBtn", &M::privacyNoBtn)
        .field("RateUsPanel", &M::RateUsPanel)
        .field("rateYesBtn", &M::rateYesBtn)
        .field("rateNoBtn", &M::rateNoBtn)
        .field("MoreGamesPanel", &M::MoreGamesPanel)
        .field("moreGameYesBtn", &M::moreGameYesBtn)
        .field("moreGameNoBtn", &M::moreGameNoBtn)
        .field("levelLocks", &M::levelLocks)
        .field("testDailyreward", &M::testDailyreward)
        .method("OnButtonClickSound", &M::OnButtonClickSound)
        .method("HideIcon", &M::HideIcon)
        .method("OnStartBtnClick", &M::OnStartBtnClick)
        .method("OnSettingsBtnClick", &M::OnSettingsBtnClick)
        .method("OnPrivacyBtnClick", &M::OnPrivacyBtnClick)
        .method("OnRateUsBtnClick", &M::OnRateUsBtnClick)
        .method("OnMoreGamesBtnClick", &M::OnMoreGamesBtnClick)
        .method("OnPrivacyYesClick", &M::OnPrivacyYesClick)
        .method("OnRateYesClick", &M::OnRateYesClick)
        .method("OnMoreGamesYesClick", &M::OnMoreGamesYesClick)
        .method("OnAllNoButtonClick", &M::OnAllNoButtonClick)
        .method("OnTeamSelectionBtnClick", &M::OnTeamSelectionBtnClick)
        .method("OnTalentsBtnClick", &M::OnTalentsBtnClick)
        .method("OnExitBtnClick", &M::OnExitBtnClick)
        .method("OnExitYes", &M::OnExitYes)
        .method("OpenDailyRewardDialogue", &M::OpenDailyRewardDialogue)
        .method("OnWatchVideoBtnClick", &M::OnWatchVideoBtnClick)
        .method("AwardPanelFalse", &M::AwardPanelFalse)
        .method("OpenStore", &M::OpenStore)
        .method("CheckForMusic", &M::CheckForMusic)
        .method("ModeSelection", &M::ModeSelection)
        .method("GoToMenu", &M::GoToMenu)
        .method("ShowLevelSelection", &M::ShowLevelSelection)
        .method("ShowItemSelectionPanel", &M::ShowItemSelectionPanel)
        .method("ShowLoadingScreen", &M::ShowLoadingScreen)
        .method("LoadScene", &M::LoadScene);
}

MainMenuController* MainMenuController::instance() {
    return SingleInstance<MainMenuController>::get();
}

void MainMenuController::onCreated() {
    // A second menu destroys its object and returns before binding buttons or starting music, so
    // the first one is not disturbed.
    if (!SingleInstance<MainMenuController>::claim(*this)) {
        world().destroy(gameObject());
        return;
    }
    // A mission may have locked and hidden the cursor; the menu needs it free and visible to be
    // clicked.
    engine().input().setCursorLocked(false);
    engine().gui().setCursorVisible(true);
    AdvertService::get().hideBanner();
    // A mission left while paused must not leave the menu's delayed steps frozen.
    engine().time().setTimeScale(1.0f);
    HideIcon();
    ShowIcons(ScreeName::MainMenu);
    showTopBar();
    bindButtons();
    showPanelsAtStart();
    PlayMenuMusic();
    showSavedSensitivity();
}

void MainMenuController::onStarted() {
    // Asked for again at start, since a SettingsPanel created after this menu was not there to be
    // found in onCreated.
    showSavedSensitivity();
}

void MainMenuController::onDestroyed() {
    SingleInstance<MainMenuController>::release(*this);
}

void MainMenuController::update() {
    // Unless testDailyreward is set, both fields are rewritten on every update, so a value stored
    // in them elsewhere lasts no longer than the next one.
    if (!testDailyreward) {
        currentEnvironment = 0;
        levels = GameConfiguration::GetCompleteLevel(0);
    }
    // Panels and dialogs drawn over the main panel take back before this (their own BackCloses).
    if (onMainPanelOnly() && engine().input().takeBack()) {
        // The panel test comes before takeBack, so a press made with the level or item panel open
        // is left for others to take.
        OnExitBtnClick();
    }
    // OnExitBtnClick turns these cameras off; this turns them on again once the exit dialog is
    // hidden, so closing the dialog needs no camera code. While CamsAreoff is set they are left as
    // they are.
    if (!isShown(ExitPanel) && !CamsAreoff) {
        setCameras(otherCams, true);
    }
    engine().input().setCursorLocked(false);
}

bool MainMenuController::onMainPanelOnly() const {
    // Mode selection is not part of this test: OnStartBtnClick opens it on top and leaves the main
    // panel shown.
    return isShown(MainMenuPanel) && !isShown(LevelSelectionPanel) && !isShown(ItemSelectionPanel);
}

void MainMenuController::bindButtons() {
    const auto bind = [this](const Handle<Button>& button, const char* method, MethodArg arg = {}) {
        if (Button* b = button.get()) {
            b->onClick.addListener({Handle<GameObject>(&gameObject()), kTypeName, method, std::move(arg)});
        }
    };
    bind(StartBtn, "OnStartBtnClick");
    bind(settingsBtn, "OnSettingsBtnClick");
    bind(privacyBtn, "OnPrivacyBtnClick");
    bind(rateUsBtn, "OnRateUsBtnClick");
    bind(moreGamesBtn, "OnMoreGamesBtnClick");
    bind(privacyYesBtn, "OnPrivacyYesClick");
    bind(rateYesBtn, "OnRateYesClick");
    bind(moreGameYesBtn, "OnMoreGamesYesClick");
    // The position in this array is the argument OnAllNoButtonClick receives: 0 exit, 1 privacy, 2
    // rate, 3 more games. The same array is written out there, and the two must keep one order.
    const std::array noButtons = {&exitNoBtn, &privacyNoBtn, &rateNoBtn, &moreGameNoBtn};
    for (std::size_t i = 0; i < noButtons.size(); ++i) {
        bind(*noButtons[i], "OnAllNoButtonClick", static_cast<int>(i));
    }
}

void MainMenuController::showTopBar() {
    if (TopBarGameplay* bar = TopBarGameplay::Instance()) {
        bar->ShowTopBar();
        bar->ShowExitBtn();
    }
}

void MainMenuController::showSavedSensitivity() {
    if (SettingsPanel* settings = SettingsPanel::Instance()) {
        settings->CheckSensivity();
    }
}

void MainMenuController::showPanelsAtStart() {
    setActive(ItemSelectionPanel, false);
    // A return to level selection opens that panel and does not switch the main one on. With the
    // level panel shown onMainPanelOnly is false, so back does not raise the exit dialog.
    if (MenuReturn::opensLevelSelection()) {
        setActive(LevelSelectionPanel, true);
    } else {
        setActive(MainMenuPanel, true);
    }
}

void MainMenuController::OnButtonClickSound() {
    if (GameConfiguration::isSoundON()) {
        SoundService::get().PlayBtnClickSound();
    }
}

void MainMenuController::PlayMenuMusic() {
    if (GameConfiguration::isMusicON()) {
        SoundService::get().PlayBGMusic("Music_MainMenu");
    }
}

void MainMenuController::HideIcon() {
    CrossPromotionService::get().HideIcons();
}

void MainMenuController::ShowIcons(ScreeName screen) {
    CrossPromotionService::get().ShowIcons(screen);
}

// A dialog is the grandparent of its buttons (dialog, card, button).
void MainMenuController::closeDialogOf(const Handle<Button>& button) {
    // Each step up may be missing: an unset button, a button with no parent or a card with no
    // parent ends in doing nothing.
    const Button* b = button.get();
    const Transform* card = b != nullptr ? b->transform().parent() : nullptr;
    if (Transform* dialog = card != nullptr ? card->parent() : nullptr) {
        dialog->gameObject().setActive(false);
    }
}

void MainMenuController::OnStartBtnClick() {
    OnButtonClickSound();
    HideIcon();
    // The main panel stays shown underneath; GoToMenu later hides the modes and brings back the
    // icons taken down above.
    setActive(modeSelectionPanel, true);
    AdvertService::get().ShowInterstitial(PlaceholderName::MainMenuPlay);
    AnalyticsService::get().LogEvent(OrvAnalyticsEvent::PlayBtn);
}

void MainMenuController::OnSettingsBtnClick() {
    OnButtonClickSound();
    if (SettingsPanel* settings = SettingsPanel::Instance()) {
        settings->Show();
    }
    HideIcon();
    AdvertService::get().ShowInterstitial(PlaceholderName::SettingsBtn);
    AnalyticsService::get().LogEvent(OrvAnalyticsEvent::SettingsBtn);
}

void MainMenuController::OnPrivacyBtnClick() {
    OnButtonClickSound();
    HideIcon();
    setActive(PrivacyPanel, true);
}

void MainMenuController::OnRateUsBtnClick() {
    OnButtonClickSound();
    engine().links().open(storePage());
    AnalyticsService::get().LogEvent(OrvAnalyticsEvent::RateUsBtn);
}

void MainMenuController::OnMoreGamesBtnClick() {
    OnButtonClickSound();
    setActive(MoreGamesPanel, true);
    AnalyticsService::get().LogEvent(OrvAnalyticsEvent::MoreGamesBtn);
}

// The link opens first, then the dialog two levels above the button closes and the icons hidden by
// OnPrivacyBtnClick return.
void MainMenuController::OnPrivacyYesClick() {
    OnButtonClickSound();
    engine().links().open(privacyLink);
    closeDialogOf(privacyYesBtn);
    ShowIcons(ScreeName::MainMenu);
}

void MainMenuController::OnRateYesClick() {
    OnButtonClickSound();
    engine().links().open(storePage());
    closeDialogOf(rateYesBtn);
    ShowIcons(ScreeName::MainMenu);
    AnalyticsService::get().LogEvent(OrvAnalyticsEvent::RateUsYes);
}

void MainMenuController::OnMoreGamesYesClick() {
    OnButtonClickSound();
    engine().links().open(moreGamesLink);
    closeDialogOf(moreGameYesBtn);
    ShowIcons(ScreeName::MainMenu);
}

void MainMenuController::OnAllNoButtonClick(int button) {
    OnButtonClickSound();
    const std::array noButtons = {&exitNoBtn, &privacyNoBtn, &rateNoBtn, &moreGameNoBtn};
    // The number comes from a listener's argument, so it is checked before use as an index;
    // outside 0 to 3 there is just the click sound.
    if (button >= 0 && button < static_cast<int>(noButtons.size())) {
        closeDialogOf(*noButtons[static_cast<std::size_t>(button)]);
    }
}

void MainMenuController::OnTeamSelectionBtnClick() {
    OnButtonClickSound();
    setActive(teamSelectionPanel, true);
}

void MainMenuController::OnTalentsBtnClick() {
    OnButtonClickSound();
    setActive(talentsPanel, true);
}

void MainMenuController::OnExitBtnClick() {
    OnButtonClickSound();
    // ExitPanel must be shown in the same call: with it hidden, the next update would switch the
    // cameras straight back on.
    setCameras(otherCams, false);
    HideIcon();
    setActive(ExitPanel, true);
}

void MainMenuController::OnExitYes() {
    OnButtonClickSound();
    engine().quit();
}

void MainMenuController::OpenDailyRewardDialogue() {
    HideIcon();
    setActive(dailyRewardPanel, true);
}

// The grant is the total read at the press plus the reward, whatever changed it meanwhile. Without an
// ads manager no video can play: the player is told so, and nothing is paid.
void MainMenuController::OnWatchVideoBtnClick() {
    OnButtonClickSound();
    const int coinsWhenPressed = GameConfiguration::getTotalCash();
    // The slot is looked at directly because its null tells that the ads manager is missing, which
    // decides between the message and the video.
    if (ServiceSlot<AdvertService>::get() == nullptr) {
        if (GenericPopup* popup = GenericPopup::Instance()) {
            popup->SetMessageText("Failed", kNoVideoMessage);
        }
        engine().log().info(std::string("MainMenuController: ") + std::string(kNoVideoMessage));
        return;
    }
    // The callback keeps a handle to this menu and the total by value. If the menu has been
    // destroyed by the time the video ends, or the result is anything but complete, no coins are
    // added.
    AdvertService::get().ShowRewardedVideo(
        PlaceholderName::MainMenuRewarded, [self = Handle<MainMenuController>(this), coinsWhenPressed](
                                               std::string_view result, std::string_view) {
            if (MainMenuController* menu = self.get();
                menu != nullptr && result == "incentivized_result_complete") {
                menu->grantVideoCoins(coinsWhenPressed);
            }
        });
}

void MainMenuController::grantVideoCoins(int coinsWhenPressed) {
    // The total is written before the panel appears, so the coins do not depend on the panel being
    // hidden again.
    GameConfiguration::setTotalCash(coinsWhenPressed + kVideoCoins);
    setActive(RewardPanel, true);
    invoke("AwardPanelFalse", kRewardPanelSeconds);
}

void MainMenuController::AwardPanelFalse() {
    setActive(RewardPanel, false);
}

void MainMenuController::OpenStore() {
    // The bar's cash button is pressed on the player's behalf first, and the screen is looked up
    // after that. Either may be absent, and the other is still used.
    if (TopBarGameplay* bar = TopBarGameplay::Instance()) {
        bar->CashPlusBtnClick();
    }
    if (CashBundlesScreen* screen = CashBundlesScreen::Instance()) {
        screen->UpdateCash();
    }
}

void MainMenuController::CheckForMusic() {
    // This works on the audio source of the object tagged MainCamera, apart from the SoundService
    // track that PlayMenuMusic starts. A music key that was never stored reads as 0 and stops the
    // source.
    GameObject* camera = world().findWithTag("MainCamera");
    AudioSource* source = camera != nullptr ? camera->getComponent<AudioSource>() : nullptr;
    if (source == nullptr) {
        return;
    }
    if (GameConfiguration::GetIntegerKeyValue(GameConfiguration::MusicKey, 0) != 0) {
        source->play();
    } else {
        source->stop();
    }
}

void MainMenuController::ModeSelection(int index) {
    // Stored before the panels change, and read again by LoadScene to choose the scene: 0 means
    // missions, anything else the other modes.
    GameConfiguration::SetModeNumber(index);
    setActive(LevelSelectionPanel, true);
    setActive(modeSelectionPanel, false);
}

void MainMenuController::GoToMenu() {
    setActive(MainMenuPanel, true);
    HideIcon();
    ShowIcons(ScreeName::MainMenu);
    setActive(modeSelectionPanel, false);
    OnButtonClickSound();
}

void MainMenuController::ShowLevelSelection(bool val) {
    setActive(LevelSelectionPanel, val);
}

void MainMenuController::ShowItemSelectionPanel(bool val) {
    setActive(ItemSelectionPanel, val);
    AnalyticsService::get().LogEvent(OrvAnalyticsEvent::WeaponSelect);
}

// The strip is left behind with the menus: the mission shows it again for its objectives.
void MainMenuController::ShowLoadingScreen() {
    engine().log().info("loading");
    HideIcon();
    ShowIcons(ScreeName::Loading);
    if (TopBarGameplay* bar = TopBarGameplay::Instance()) {
        bar->HideTopBar();
    }
    // The panel goes up first and the load is delayed by kLoadingSeconds, so the loading picture
    // has time to be seen. The wait needs running time, which onCreated restores.
    setActive(LoadingScreenObj, true);
    invoke("LoadScene", kLoadingSeconds);
}

int MainMenuController::missionSceneFor(int environment, int mode) {
    // Environments run from 0 to 4; outside that the answer is -1, the same as for a pair with no
    // scene.
    if (environment < 0 || environment >= static_cast<int>(kMissionScenes.size())) {
        return -1;
    }
    // Mode 0 takes the first column and every other mode the second: environment 1 gives 4 in mode
    // 0 and 3 in mode 2, while environment 4 gives 6 and -1.
    return kMissionScenes[static_cast<std::size_t>(environment)][mode == 0 ? 0 : 1];
}

void MainMenuController::LoadScene() {
    // Both are read when the delay ends, so the values stored by then count, not those at the
    // press.
    const int environment = GameConfiguration::GetSelectedEnvironment();
    const int mode = GameConfiguration::GetModeNumber();
    const int scene = missionSceneFor(environment, mode);
    // Without a scene to go to, the menu stays usable rather than behind the loading panel.
    if (scene < 0 || engine().buildList().byIndex(scene) == nullptr) {
        engine().log().error("No mission scene for environment " + std::to_string(environment) + " in mode " +
                             std::to_string(mode));
        setActive(LoadingScreenObj, false);
        showTopBar();
        return;
    }
    engine().loadScene(scene);
}

}  // namespace fl
