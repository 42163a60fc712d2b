/*
 * Runs the screen flow around a mission: it chooses the HUD by game mode, pays and records a win,
 * reports a loss, and moves between the pause, result and loading panels. A win goes through
 * CompleteFun to Complete1, a loss through FailFun to Fail1; MultiplayerVictory puts a match's
 * score first, and its continue step compares the two point counts to pick one of those paths. The
 * mode is read on creation and the selected level on start, and later steps work from these
 * copies. Each update maps the back, pause and confirm keys to the method that fits the panel on
 * screen.
 */
#include "mission/GameStat.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/AdvertService.h"
#include "core/AnalyticsService.h"
#include "core/CrossPromotionService.h"
#include "core/GameConfiguration.h"
#include "core/PlayerFrame.h"
#include "core/SoundService.h"
#include "mission/EnemyCounter.h"
#include "mission/Mission.h"
#include "mission/MyNPCWaveManager.h"
#include "platform/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/input/OnScreenControls.h"
#include "platform/world/GameObject.h"
#include "platform/world/SingleInstance.h"
#include "platform/world/World.h"

namespace fl {

namespace {

// The coin talent is item 1 of the talent shop.
constexpr int kCoinTalentItem = 1;

// Has to agree with kCoinTexts: level 3 gives 15 * 3 = 45, shown there as "45%".
constexpr int kCoinPercentPerLevel = 15;

using TalentTexts = std::array<const char*, 4>;
// These tables are indexed by talent level minus 1, so level 2 reads the second entry.
constexpr TalentTexts kHealthTexts = {"15%", "30%", "45%", "60%"};
constexpr TalentTexts kAmmoTexts = {"15%", "30%", "45%", "60%"};
constexpr TalentTexts kFireRateTexts = {"15%", "35%", "50", "60"};
constexpr TalentTexts kReloadTexts = {"10%", "20%", "30%", "40%"};
constexpr TalentTexts kCoinTexts = {"15%", "30%", "45%", "60%"};

void setActive(const Handle<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) {
        o->setActive(active);
    }
}

// Panels differ between scenes and modes, so a label that is not there is passed over, as
// setActive does for objects.
void setText(const Handle<Text>& text, const std::string& value) {
    if (Text* label = text.get()) {
        label->text = value;
    }
}

// Levels 1 to 4 have a text; any level above 0 shows the talent's object.
void showTalent(const TalentTexts& texts, int level, const Handle<Text>& text,
                const Handle<GameObject>& object) {
    if (level >= 1 && level <= static_cast<int>(texts.size())) {
        setText(text, texts[static_cast<std::size_t>(level - 1)]);
    }
    if (level > 0) {
        setActive(object, true);
    }
}

// Tests the whole hierarchy: a panel that is active itself but sits under a hidden parent does not
// count as shown and gets no keys.
bool shown(const Handle<GameObject>& object) {
    const GameObject* o = object.get();
    return o != nullptr && o->activeInHierarchy();
}

bool soundOn() {
    return GameConfiguration::isSoundON();
}

bool coinTalentOwned() {
    return GameConfiguration::IsItemUnlocked(kCoinTalentItem);
}

// The level after `level`, within the environment's levels: the last one's Next plays it again.
int nextLevel(int level) {
    const MyNPCWaveManager* manager = MyNPCWaveManager::instance();
    const int levels = manager != nullptr ? manager->levelCount() : 0;
    // Levels count from 0 here. With 10 levels, 7 leads to 8, while 9 stays at min(10, 9) = 9.
    // Without a manager or its levels there is no upper bound to apply.
    return levels > 0 ? std::min(level + 1, levels - 1) : level + 1;
}

}  // namespace

// The names Complete1, MoreCoins and DisableTalentsBar are also the strings passed to invoke()
// further down, so a rename has to change both places.
void GameStat::describe(TypeBuilder<GameStat>& t) {
    t.field("zoomImage", &GameStat::zoomImage)
        .field("headShotImage", &GameStat::headShotImage)
        .field("scorePanel", &GameStat::scorePanel)
        .field("killsPanel", &GameStat::killsPanel)
        .field("timerIcon", &GameStat::timerIcon)
        .field("miniMapCanvas", &GameStat::miniMapCanvas)
        .field("fireBtns", &GameStat::fireBtns)
        .field("PausePanel", &GameStat::PausePanel)
        .field("FailPanel", &GameStat::FailPanel)
        .field("FailPanelInifiniteMode", &GameStat::FailPanelInifiniteMode)
        .field("CompletePanel", &GameStat::CompletePanel)
        .field("StatsPanel", &GameStat::StatsPanel)
        .field("weaponSelectionPanel", &GameStat::weaponSelectionPanel)
        .field("victoryDancePanel", &GameStat::victoryDancePanel)
        .field("talentsBar", &GameStat::talentsBar)
        .field("health", &GameStat::health)
        .field("moreCoins", &GameStat::moreCoins)
        .field("moreBullets", &GameStat::moreBullets)
        .field("rapidReload", &GameStat::rapidReload)
        .field("rapidFire", &GameStat::rapidFire)
        .field("healthObject", &GameStat::healthObject)
        .field("moreCoinsObject", &GameStat::moreCoinsObject)
        .field("moreBulletsObject", &GameStat::moreBulletsObject)
        .field("rapidReloadObject", &GameStat::rapidReloadObject)
        .field("rapidFireObject", &GameStat::rapidFireObject)
        .field("flagImage", &GameStat::flagImage)
        .field("flagFillImageSpeed", &GameStat::flagFillImageSpeed)
        .field("GamePlayUI", &GameStat::GamePlayUI)
        .field("KillReward", &GameStat::KillReward)
        .field("RewardOfLevels", &GameStat::RewardOfLevels)
        .field("RewardText", &GameStat::RewardText)
        .field("RateUsPanel", &GameStat::RateUsPanel)
        .field("myKills", &GameStat::myKills)
        .field("oponentKills", &GameStat::oponentKills)
        .field("VictoryPanel", &GameStat::VictoryPanel)
        .field("VictoryDefeatText", &GameStat::VictoryDefeatText)
        .field("playerScore", &GameStat::playerScore)
        .field("oponentScore", &GameStat::oponentScore)
        .field("fpsPlayer", &GameStat::fpsPlayer)
        .field("playerWeapons", &GameStat::playerWeapons)
        .field("moreCoinsImage", &GameStat::moreCoinsImage)
        .field("moreCoinsText", &GameStat::moreCoinsText)
        .field("LoadingPanel", &GameStat::LoadingPanel)
        .field("loadingScreen", &GameStat::loadingScreen)
        .field("objectiveText", &GameStat::objectiveText)
        .field("objectiveMsg", &GameStat::objectiveMsg)
        .field("weaponGiftPanel", &GameStat::weaponGiftPanel)
        .field("giftBoxes", &GameStat::giftBoxes)
        .field("CollectedText", &GameStat::CollectedText)
        .field("rebornScreen", &GameStat::rebornScreen)
        .method("CompleteFun", &GameStat::CompleteFun)
        .method("Complete1", &GameStat::Complete1)
        .method("MoreCoins", &GameStat::MoreCoins)
        .method("FailFun", &GameStat::FailFun)
        .method("FailFunCall", &GameStat::FailFunCall)
        .method("Fail1", &GameStat::Fail1)
        .method("MultiplayerVictory", &GameStat::MultiplayerVictory)
        .method("NextButtonClicked", &GameStat::NextButtonClicked)
        .method("PauseFun", &GameStat::PauseFun)
        .method("ResumeFun", &GameStat::ResumeFun)
        .method("SetTimeScaleToZero", &GameStat::SetTimeScaleToZero)
        .method("Next", &GameStat::Next)
        .method("Restart", &GameStat::Restart)
        .method("Home", &GameStat::Home)
        .method("CheckAutoShoot", &GameStat::CheckAutoShoot)
        .method("CheckTalents", &GameStat::CheckTalents)
        .method("DisableTalentsBar", &GameStat::DisableTalentsBar)
        .method("DeactiveObject", &GameStat::DeactiveObject)
        .method("WeaponSelectionPanel", &GameStat::WeaponSelectionPanel)
        .method("GiftBoxesState", &GameStat::GiftBoxesState)
        .method("FireBtnDisable", &GameStat::FireBtnDisable);
}

GameStat* GameStat::instance() {
    return SingleInstance<GameStat>::get();
}

void GameStat::onCreated() {
    // A second instance removes its own object and returns before it joins the mission or touches
    // a panel.
    if (!SingleInstance<GameStat>::claim(*this)) {
        world().destroy(gameObject());
        return;
    }
    Mission::join(*this);
    // Kept for the object's lifetime; the branches on mode below use this copy and not the stored
    // setting.
    mode_ = GameConfiguration::GetGameMode();
    // Read once for the whole run: the mission counter rewrites the key when it starts.
    infiniteMode_ = GameConfiguration::GetInfiniteMode();
    const bool missions = mode_ == GameMode::Missions;
    setActive(LoadingPanel, !missions);
    // Entry 0 of objectiveMsg is the mission text and entry 1 the one for the other modes. A list
    // too short for the index leaves the label as the scene has it.
    const std::size_t message = missions ? 0 : 1;
    if (message < objectiveMsg.size()) {
        setText(objectiveText, objectiveMsg[message]);
    }
    if (missions) {
        setActive(killsPanel, true);
        setActive(timerIcon, true);
    } else {
        setActive(scorePanel, true);
    }
    hideCrossPromotionIcons();
    GiftBoxesState(true);
}

void GameStat::onStarted() {
    isGameComplete_ = false;
    isGameOver_ = false;
    // Allows one failure event for this start; Fail1 sets it after logging.
    failureReported_ = false;
    // Pausing, failing and the versus result set the time scale to 0, so a start puts it back to
    // 1.
    setTimeScale(1.0f);
    RotateFlag = true;
    // The level the mission manager plays: the environment's selected level.
    SelectedLevel = GameConfiguration::GetSelectedLevel(GameConfiguration::GetSelectedEnvironment());
    clearLevelSelectionOnReturn();
    // Shows the same amount CompleteFun will pay, since both go through levelReward with
    // SelectedLevel.
    setText(RewardText, std::to_string(levelReward(SelectedLevel)));
    SoundService::get().StopBgMusic();
}

void GameStat::onDestroyed() {
    SingleInstance<GameStat>::release(*this);
    Mission::leave(*this);
}

// The point counts even when no instance is claimed; only the label needs one.
void GameStat::addMyPoint() {
    ++myPoints_;
    if (GameStat* stat = instance()) {
        setText(stat->myKills, " " + std::to_string(myPoints_));
    }
}

void GameStat::addOpponentPoint() {
    ++opponentsPoints_;
    if (GameStat* stat = instance()) {
        setText(stat->oponentKills, " " + std::to_string(opponentsPoints_));
    }
}

// Runs before a scene is loaded by Next, Restart or Home, so one match's score does not carry into
// the following one.
void GameStat::resetPoints() {
    myPoints_ = 0;
    opponentsPoints_ = 0;
}

// A level outside the table takes the nearest entry: with 3 rewards, level 5 pays the third and
// level -1 the first. An empty table pays 0.
int GameStat::levelReward(int level) const {
    if (RewardOfLevels.empty()) {
        return 0;
    }
    return RewardOfLevels[static_cast<std::size_t>(
        std::clamp(level, 0, static_cast<int>(RewardOfLevels.size()) - 1))];
}

// Anything that is not Missions gets the versus health.
int GameStat::playerHealthFor(GameMode mode) {
    return mode == GameMode::Missions ? kMissionHealth : kVersusHealth;
}

// The versus scenes form a ring by build index: 2, 3, 4, 5 and back to 2. Another index gives -1,
// which Next takes as having nowhere to go.
int GameStat::nextVersusScene(int sceneIndex) {
    switch (sceneIndex) {
        case 2:
        case 3:
        case 4:
            return sceneIndex + 1;
        case 5:
            return 2;
        default:
            return -1;
    }
}

// Settles a won level in the store first and leaves the panel to Complete1. There is no guard
// against a second call here, so the caller must make sure it runs once per win; each call pays
// the reward again.
void GameStat::CompleteFun() {
    SoundService::get().StopBgMusic();
    if (soundOn()) {
        SoundService::get().PlaySound("iSR-Well_Done");
        SoundService::get().PlaySound("LevelCOmplete");
    }
    if (MyNPCWaveManager* manager = MyNPCWaveManager::instance()) {
        manager->StopClock();
    }
    hideCrossPromotionIcons();
    const EnemyCounter* counter = gameObject().getComponent<EnemyCounter>();
    // The counter on this same object comes first; the shared instance is the fallback.
    if (counter == nullptr) {
        counter = EnemyCounter::instance();
    }
    if (counter != nullptr) {
        // Shows the level's enemy target from the counter's table, not the number of kills made.
        setText(KillReward, std::to_string(counter->levelEnemies(SelectedLevel)));
    }
    // Paid for the level read at the start, before the selected level is moved on below.
    GameConfiguration::setTotalCash(GameConfiguration::getTotalCash() + levelReward(SelectedLevel));

    const int e = GameConfiguration::GetSelectedEnvironment();
    const int l = GameConfiguration::GetSelectedLevel(e);
    const int open = GameConfiguration::GetCompleteLevel(e);
    // l counts from 0 and the open count from 1, so they match only on the newest level: index 2
    // with 3 open unlocks a fourth, while replaying index 0 with 3 open changes nothing.
    if (l + 1 == open) {
        GameConfiguration::SetCompleteLevel(e, open + 1);
    }
    // The store now points at the next level. The local l still names the one just won, which the
    // event and the rating test below rely on.
    GameConfiguration::SetSelectedLevel(e, nextLevel(l));
    if (mode_ == GameMode::Versus) {
        AnalyticsService::get().LogEvent("Multiplayer_Episode-" + std::to_string(e + 1) + "-complete");
        // Environments 0 to 3 take turns: after 2 comes 3, and after 3 comes 0.
        GameConfiguration::SetSelectedEnvironment(e < 3 ? e + 1 : 0);
    } else {
        AnalyticsService::get().LogEvent("Episode-" + std::to_string(e + 1) + "-level-" +
                                         std::to_string(l + 1) + "-complete");
    }
    // Even indexes are the player's levels 1, 3, 5 and so on; the rating is offered after each of
    // them until it has been given.
    if (l % 2 == 0 && !GameConfiguration::IsRated()) {
        setActive(RateUsPanel, true);
    }
    AdvertService::get().hideBanner();
    invoke("Complete1", 0.0f);
    RotateFlag = false;
}

void GameStat::Complete1() {
    showOnScreenControls(false);
    setActive(CompletePanel, true);
    // The statistics follow the complete panel after a pause of their own.
    startRoutine(showStatsPanel(), "StatsPanel");
    if (MyNPCWaveManager* manager = MyNPCWaveManager::instance()) {
        manager->GameFailrComplete();
    }
    // The bonus comes later than the panel, and only for an owner of the coin talent.
    if (coinTalentOwned()) {
        invoke("MoreCoins", kMoreCoinsDelay);
    }
}

void GameStat::MoreCoins() {
    // Asked again because the method is also registered by name and can be reached without
    // Complete1.
    if (!coinTalentOwned()) {
        return;
    }
    coinsLvl = GameConfiguration::GetItemLevel(kCoinTalentItem);
    engine().log().info("Ammo Lvl : " + std::to_string(coinsLvl));
    // Level 2 gives 15 * 2 = 30 and the label "+30%". A level outside 1 to 4 leaves
    // percentageCoins at its earlier value.
    if (coinsLvl >= 1 && coinsLvl <= 4) {
        percentageCoins = kCoinPercentPerLevel * coinsLvl;
    }
    setActive(moreCoinsImage, true);
    setText(moreCoinsText, "+" + std::to_string(percentageCoins) + "%");
    if (MyNPCWaveManager* manager = MyNPCWaveManager::instance()) {
        manager->AddMoreCoins(percentageCoins);
    }
}

Routine GameStat::showStatsPanel() {
    // Real seconds, because Fail1 sets the time scale to 0 right after starting this routine and a
    // wait in game time would not end.
    co_await waitRealSeconds(kStatsPanelRealSeconds);
    setActive(StatsPanel, true);
}

void GameStat::FailFun(std::string Failtype) {
    // A won mission stays won: a death or time-out after the kill target changes nothing.
    if (mode_ == GameMode::Missions && isGameComplete_) {
        return;
    }
    hideCrossPromotionIcons();
    // Stored before Fail1 runs, since Fail1 puts this text at the end of the failure event.
    FailDueTo = std::move(Failtype);
    if (MyNPCWaveManager* manager = MyNPCWaveManager::instance()) {
        manager->GameFailrComplete();
    }
    AdvertService::get().hideBanner();
    Fail1();
    RotateFlag = false;
}

// The fixed reason for a match lost on points; NextButtonClicked comes through here.
void GameStat::FailFunCall() {
    FailFun("Greater Number of Enemies Kill");
}

void GameStat::Fail1() {
    showOnScreenControls(false);
    SoundService::get().StopBgMusic();
    if (soundOn()) {
        SoundService::get().PlaySound("Failed");
    }
    // Anything but the endless mode is a mission or a match: a key never written must not leave the
    // player without a panel.
    if (!endless()) {
        // A lost match's result comes first, alone: its CONTINUE fails the match again, showing these.
        const GameObject* result = VictoryPanel.get();
        if (result == nullptr || !result->activeInHierarchy()) {
            setActive(FailPanel, true);
            startRoutine(showStatsPanel(), "StatsPanel");
        }
        // The versus result's continue button fails a lost match a second time; report it once.
        if (!failureReported_) {
            failureReported_ = true;
            // Both indexes are raised by 1 for the event: environment 0 and level 4 are logged as
            // "Episode-1-level-5-Failed-" followed by the cause. A match logs no level.
            const int e = GameConfiguration::GetSelectedEnvironment();
            const int l = GameConfiguration::GetSelectedLevel(e);
            const std::string episode = std::to_string(e + 1);
            AnalyticsService::get().LogEvent(mode_ == GameMode::Missions
                                                 ? "Episode-" + episode + "-level-" + std::to_string(l + 1) +
                                                       "-Failed-" + FailDueTo
                                                 : "Multiplayer_Episode-" + episode + "-Failed-" + FailDueTo);
        }
    } else {
        setActive(FailPanelInifiniteMode, true);
        engine().log().info("Infinite Mode Level Fail!!!");
    }
    // Applies to the endless panel too. Whatever still has to happen on the fail screen must not
    // depend on game time.
    setTimeScale(0.0f);
}

// Only shows the result: the statement is the caller's wording, and win or loss is settled from
// the points once the player continues.
void GameStat::MultiplayerVictory(std::string statement) {
    showOnScreenControls(false);
    setTimeScale(0.0f);
    setActive(VictoryPanel, true);
    setText(VictoryDefeatText, statement);
    setText(playerScore, std::to_string(myPoints_));
    setText(oponentScore, std::to_string(opponentsPoints_));
}

void GameStat::NextButtonClicked() {
    // Must be hidden before FailFunCall: Fail1 holds its own panel back while this one is active,
    // and the player would be left without one.
    setActive(VictoryPanel, false);
    // A win plays on with time running; a loss is stopped again at the end of Fail1.
    setTimeScale(1.0f);
    // A draw counts as a loss: 10 against 10 fails, 11 against 10 completes.
    if (myPoints_ <= opponentsPoints_) {
        FailFunCall();
    } else {
        CompleteFun();
    }
}

void GameStat::PauseFun() {
    if (soundOn()) {
        SoundService::get().PlayBtnClickSound();
    }
    hideCrossPromotionIcons();
    AdvertService::get().ShowInterstitial(PlaceholderName::PauseBtn);
    AdvertService::get().hideBanner();
    // Set after the interstitial has been requested, so the pause is the last word on the time
    // scale in this call.
    setTimeScale(0.0f);
    // Stopping time alone would leave nothing on screen to go on with.
    setActive(PausePanel, true);
    showOnScreenControls(false);
}

// Stops time only while the pause panel is still up, so a call arriving after ResumeFun does not
// freeze the game.
void GameStat::SetTimeScaleToZero() {
    if (const GameObject* panel = PausePanel.get(); panel != nullptr && panel->activeInHierarchy()) {
        setTimeScale(0.0f);
    }
}

// Undoes PauseFun step by step: banner, time, panel and on-screen controls all return to their
// playing state.
void GameStat::ResumeFun() {
    if (soundOn()) {
        SoundService::get().PlayBtnClickSound();
    }
    hideCrossPromotionIcons();
    showCrossPromotionIcons(ScreeName::GamePlay);
    AdvertService::get().showBanner();
    setTimeScale(1.0f);
    setActive(PausePanel, false);
    showOnScreenControls(true);
}

void GameStat::Next() {
    if (soundOn()) {
        SoundService::get().PlayBtnClickSound();
    }
    showLoadingPanel();
    hideCrossPromotionIcons();
    openLevelSelectionOnReturn();
    AdvertService::get().ShowInterstitial(PlaceholderName::GamePlayComplete);
    resetPoints();
    // Outside versus the same scene is loaded again. CompleteFun has already stored the next
    // level, and the new start reads it from there.
    if (mode_ != GameMode::Versus) {
        engine().loadScene(engine().activeSceneIndex());
        return;
    }
    const int next = nextVersusScene(engine().activeSceneIndex());
    // Nothing is loaded in this case, although the loading panel is already up and the points are
    // reset.
    if (next < 0) {
        engine().log().warning("GameStat: no versus scene follows build index " +
                               std::to_string(engine().activeSceneIndex()));
        return;
    }
    engine().loadScene(next);
}

// Failing does not move the selected level, so reloading the active scene plays the same one
// again.
void GameStat::Restart() {
    leaveMission(engine().activeSceneIndex());
    AdvertService::get().ShowInterstitial(PlaceholderName::RetryBtn);
}

void GameStat::Home() {
    leaveMission(kMainMenuScene);
    AdvertService::get().ShowInterstitial(PlaceholderName::HomeBtn);
}

// The common way out for Restart and Home, which differ in the scene they load and the advert
// placement they ask for.
void GameStat::leaveMission(int sceneIndex) {
    if (soundOn()) {
        SoundService::get().PlayBtnClickSound();
    }
    showLoadingPanel();
    hideCrossPromotionIcons();
    showCrossPromotionIcons(ScreeName::Loading);
    resetPoints();
    engine().loadScene(sceneIndex);
}

void GameStat::showLoadingPanel() {
    // Versus reuses the panel that onCreated puts up at its start; the other modes have a separate
    // loading screen.
    setActive(mode_ == GameMode::Versus ? LoadingPanel : loadingScreen, true);
}

void GameStat::CheckAutoShoot() {
    CheckTalents();
}

// Shows the talents bar for kTalentsBarSeconds, and only from a combat value of 1 upwards. The
// health and weapon entries are filled separately, through the two methods below, by whoever knows
// those levels.
void GameStat::CheckTalents() {
    if (GameConfiguration::GetCombatValue() < 1) {
        return;
    }
    setActive(talentsBar, true);
    engine().log().info("Check for Talents");
    if (fpsPlayer) {
        engine().log().info("Player Not Null");
    }
    showTalent(kCoinTexts, coinsLvl, moreCoins, moreCoinsObject);
    invoke("DisableTalentsBar", kTalentsBarSeconds);
}

void GameStat::showHealthTalent(int healthLvl) {
    showTalent(kHealthTexts, healthLvl, health, healthObject);
}

// Each talent is handled by itself: a level of 0 leaves that talent's text and object untouched
// while the others are still shown.
void GameStat::showWeaponTalents(int ammoLvl, int fireRateLvl, int reloadLvl) {
    showTalent(kAmmoTexts, ammoLvl, moreBullets, moreBulletsObject);
    showTalent(kFireRateTexts, fireRateLvl, rapidFire, rapidFireObject);
    showTalent(kReloadTexts, reloadLvl, rapidReload, rapidReloadObject);
}

void GameStat::DisableTalentsBar() {
    setActive(talentsBar, false);
}

// Hides the headshot image after a delay, not at once; the wait is in real seconds, so it also
// ends while time is stopped.
void GameStat::DeactiveObject() {
    startRoutine(hideHeadShotImage(), "HeadShotImage");
}

Routine GameStat::hideHeadShotImage() {
    co_await waitRealSeconds(kHeadShotRealSeconds);
    setActive(headShotImage, false);
}

// Works on every second call: the first only sets isClick, the next hides the panel and clears it
// again.
void GameStat::WeaponSelectionPanel() {
    if (isClick) {
        setActive(weaponSelectionPanel, false);
        isClick = false;
    } else {
        isClick = true;
    }
}

// Brings back the two HUD objects that showVictoryDance hides, and the player's crosshair with
// them.
void GameStat::restorePlayerHud() {
    setActive(GamePlayUI, true);
    setActive(miniMapCanvas, true);
    askPlayer(fpsPlayer.get(), [](PlayerFramePart& part) { part.showCrosshair(); });
}

void GameStat::GiftBoxesState(bool status) {
    for (const auto& box : giftBoxes) {
        setActive(box, status);
    }
}

// Despite the name, true switches the fire buttons on and false switches them off.
void GameStat::FireBtnDisable(bool state) {
    for (const auto& button : fireBtns) {
        setActive(button, state);
    }
}

void GameStat::hideCrossPromotionIcons() {
    CrossPromotionService::get().HideIcons();
}

void GameStat::showCrossPromotionIcons(ScreeName screen) {
    CrossPromotionService::get().ShowIcons(screen);
}

void GameStat::update() {
    handlePanelKeys();
}

// The rating asked over the won level answers its own keys (back closes it); the panel under it waits.
void GameStat::handlePanelKeys() {
    // Comes before the back key is taken below, so that the press is still there for the rating
    // panel to use.
    if (shown(RateUsPanel)) {
        return;
    }
    const InputSnapshot& input = engine().input().snapshot();
    const bool back = engine().input().takeBack();
    const bool pauseKey = input.pressed("Pause");
    const bool confirm = input.key("Return").pressed || input.gamepad().button(GamepadButton::A).pressed;
    if (!back && !pauseKey && !confirm) {
        return;
    }
    // The order sets which panel answers when several are up: result panels come before the pause
    // panel. While a result is shown the pause key does nothing.
    if (shown(VictoryPanel)) {
        if (back || confirm) {
            NextButtonClicked();
        }
    } else if (shown(CompletePanel)) {
        if (back) {
            Home();
        } else if (confirm) {
            Next();
        }
    } else if (shown(FailPanel) || shown(FailPanelInifiniteMode)) {
        if (back) {
            Home();
        } else if (confirm) {
            Restart();
        }
    } else if (shown(PausePanel)) {
        // The pause key works both ways: it opens the panel from play and closes it here.
        if (back || pauseKey || confirm) {
            ResumeFun();
        }
    } else if ((back || pauseKey) && !missionOver()) {
        // Confirm alone does not pause, and a mission that is over cannot be paused.
        PauseFun();
    }
}

// The controls are a component of the player object; without a player or that component the call
// does nothing.
void GameStat::showOnScreenControls(bool shown) {
    if (GameObject* player = fpsPlayer.get()) {
        if (OnScreenControls* controls = player->getComponent<OnScreenControls>()) {
            controls->setEnabled(shown);
        }
    }
}

void GameStat::setTimeScale(float scale) {
    engine().time().setTimeScale(scale);
}

void GameStat::showObject(const Handle<GameObject>& object, bool shown) {
    if (GameObject* o = object.get()) {
        o->setActive(shown);
    }
}

// The HUD and minimap give way to the dance panel and return when it ends. Calling it twice with
// the same value changes nothing more, as each object is set to a fixed state and not toggled.
void GameStat::showVictoryDance(bool dancing) {
    if (dancing) {
        showObject(GamePlayUI, false);
        showObject(miniMapCanvas, false);
        showObject(victoryDancePanel, true);
        return;
    }
    showObject(miniMapCanvas, true);
    showObject(GamePlayUI, true);
    showObject(victoryDancePanel, false);
}

}  // namespace fl
