#include "app/GameTypes.h"

#include "ads/HouseAdNetwork.h"
#include "ads/HouseAdvertScreen.h"
#include "ads/OrvAdsManager.h"
#include "analytics/OrvAnalyticsManager.h"
#include "crosspromo/CrossPromoClientController.h"
#include "crosspromo/CrossPromoInterstitial.h"
#include "crosspromo/CrossPromotionServerController.h"

#include "core/GameConfiguration.h"
#include "core/OrvAllPluginsDonotDestroy.h"
#include "core/OrvNativeAlert.h"
#include "core/OrvSoundManager.h"
#include "core/PlayAudioAtPos.h"
#include "menus/BackCloses.h"
#include "menus/GamePlayPanel.h"
#include "menus/GenericPopup.h"
#include "menus/LevelManager.h"
#include "menus/Loading.h"
#include "menus/MainMenuController.h"
#include "menus/ModeSelection.h"
#include "menus/MouseLock.h"
#include "menus/NewLevelSelection.h"
#include "menus/NewPrivacyPolicy.h"
#include "menus/PausePanell.h"
#include "menus/RateUsPanelNew.h"
#include "menus/SettingsPanel.h"
#include "menus/SplashScreen.h"
#include "menus/TopBarGameplay.h"
#include "menus/fps3.h"
#include "mission/AmmoPickup.h"
#include "mission/BulletsAllpickup.h"
#include "mission/CountDownScript.h"
#include "mission/CustomCharacterController.h"
#include "mission/CutSceneScript.h"
#include "mission/DecreaseEnemyCounter.h"
#include "mission/EnemyCounter.h"
#include "mission/FailPanelInfinitMode.h"
#include "mission/GameController.h"
#include "mission/GameStat.h"
#include "mission/HealthPickup.h"
#include "mission/LevelController.h"
#include "mission/LevelSettings.h"
#include "mission/MyNPCWaveManager.h"
#include "mission/NPCSpawnPoint.h"
#include "mission/OnObjectives.h"
#include "mission/PickupCoins.h"
#include "mission/RebornCountdown.h"
#include "mission/ShowScore.h"
#include "mission/UIController.h"
#include "mission/versusScreenScript.h"
#include "npc/AI.h"
#include "npc/AutomateLevelManager.h"
#include "npc/CharacterDamage.h"
#include "npc/LocationDamage.h"
#include "npc/NPCAttack.h"
#include "npc/NPCRegistry.h"
#include "npc/NPCSpawner.h"
#include "npc/RemoveBody.h"
#include "npc/WarmupText.h"
#include "npc/WaveManager.h"
#include "npc/WaveText.h"
#include "npc/WaypointGroup.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/Footsteps.h"
#include "player/HealthText.h"
#include "player/HungerText.h"
#include "player/InputControl.h"
#include "player/LevelLoadFade.h"
#include "player/PainFade.h"
#include "player/SmoothMouseLook.h"
#include "player/ThirstText.h"
#include "shop/CashBundlesScreen.h"
#include "shop/CoinAnimate.h"
#include "shop/DailyRewardUI.h"
#include "shop/DailyRewards.h"
#include "shop/DailyRewardsInterface.h"
#include "shop/GamePlayWeaponSelection.h"
#include "shop/GernadeMedicSelection.h"
#include "shop/ItemSelectionManager.h"
#include "shop/ModelTurntable.h"
#include "shop/OwnedWeapons.h"
#include "shop/TalentsManager.h"
#include "shop/TeamSelection.h"
#include "shop/WeaponBoxGift.h"
#include "weapons/AmmoText.h"
#include "weapons/ExplosiveObject.h"
#include "weapons/FadeOutDecals.h"
#include "weapons/GrenadeObject.h"
#include "weapons/MuzzleFlash.h"
#include "weapons/PlayerWeapons.h"
#include "weapons/WeaponBehavior.h"
#include "weapons/WeaponEffects.h"
#include "weapons/WeaponPickup.h"
#include "weapons/ZuboObjectPool.h"

namespace fl {

namespace {

// Sound and the settings panels. The sound manager comes right after the saved state, so the menus
// find it at their creation.
void registerSoundAndSettingsTypes(ComponentRegistry& registry) {
    registry.add<OrvSoundManager>(-90);
    registry.add<SettingsPanel>(-60);
    registry.add<PausePanell>();
    registry.add<GamePlayPanel>();
}

// The menus' strip, the shared popup and the dialogs. The strip and the popup are made before the main
// menu, which shows the strip at its creation; a dialog takes back before the menu's own exit rule sees it.
void registerMenuOverlayTypes(ComponentRegistry& registry) {
    registry.add<TopBarGameplay>(-58);
    registry.add<GenericPopup>(-58);
    // The coin screen and the daily-reward window are drawn over the menu's panels and take back first.
    registry.add<CashBundlesScreen>(-57);
    registry.add<DailyRewardsInterface>(-56);
    registry.add<BackCloses>(-55);
    registry.add<RateUsPanelNew>();
    registry.add<TeamSelection>();
}

// The framework: its holder first, then the ads manager, whose start downloads the configuration the
// other framework managers' log lines depend on.
void registerFrameworkTypes(ComponentRegistry& registry) {
    registry.add<OrvAllPluginsDonotDestroy>(-95);
    registry.add<OrvAdsManager>(-85);
    registry.add<OrvAnalyticsManager>(-84);
    registry.add<CrossPromotionServerController>(-83);
    registry.add<CrossPromoClientController>(-83);
    registry.add<CrossPromoInterstitial>(-83);
    registry.add<HouseAdvertScreen>();
    registry.add<HouseAdNetwork>();
    registry.add<OrvNativeAlert>();
}

// Vitals, damage and death of the player and the soldiers.
void registerDamageTypes(ComponentRegistry& registry) {
    registry.add<FPSPlayer>();
    registry.add<HealthText>();
    registry.add<HungerText>();
    registry.add<ThirstText>();
    registry.add<PainFade>();
    registry.add<LevelLoadFade>();
    registry.add<LocationDamage>();
    registry.add<RemoveBody>();
}

// Carrying and changing weapons, and the mission's objectives. The inventory runs after the player's own
// components and before the weapon in hand, so a switch is seen by the weapon in the same frame.
void registerInventoryAndObjectiveTypes(ComponentRegistry& registry) {
    registry.add<PlayerWeapons>(15);
    registry.add<WeaponPickup>();
    registry.add<ZuboObjectPool>();
    registry.add<WeaponEffects>();
    registry.add<FadeOutDecals>();
    registry.add<MuzzleFlash>();
    registry.add<ExplosiveObject>();
    registry.add<GrenadeObject>();
    registry.add<AmmoText>(30);
    registry.add<CustomCharacterController>();
    registry.add<DecreaseEnemyCounter>();
    registry.add<OnObjectives>();
    registry.add<CutSceneScript>();
    registry.add<CountDownScript>();
}

}  // namespace

namespace {
// The mission's panels.
void registerMissionPanelTypes(ComponentRegistry& registry) {
    registry.add<FailPanelInfinitMode>();
    registry.add<RebornCountdown>();
    registry.add<versusScreenScript>();
    registry.add<ShowScore>();
}

// The interface controller of the single-list levels.
void registerLevelInterfaceTypes(ComponentRegistry& registry) {
    registry.add<UIController>();
}

// What the player collects by touching it, and the one-shot sound a pickup leaves behind.
void registerPickupTypes(ComponentRegistry& registry) {
    registry.add<PickupCoins>();
    registry.add<BulletsAllpickup>();
    registry.add<HealthPickup>();
    registry.add<AmmoPickup>();
    registry.add<PlayAudioAtPos>();
}

// The talents, the weapon shop and what of it reaches the mission.
void registerShopTypes(ComponentRegistry& registry) {
    registry.add<TalentsManager>();
    registry.add<ItemSelectionManager>();
    registry.add<ModelTurntable>();
    registry.add<GamePlayWeaponSelection>();
    registry.add<WeaponBoxGift>();
    registry.add<OwnedWeapons>();
    registry.add<GernadeMedicSelection>();
    registry.add<CoinAnimate>();
    registry.add<DailyRewards>();
    registry.add<DailyRewardUI>();
}
}  // namespace

// Execution order: lower runs first within a phase; equal priorities run in scene-file order.
// Saved state comes first so every other component reads it initialised.
void registerGameTypes(ComponentRegistry& registry) {
    registerMissionPanelTypes(registry);
    registerLevelInterfaceTypes(registry);
    registerPickupTypes(registry);
    registerShopTypes(registry);
    registry.add<GameConfiguration>(-100);
    registry.add<MainMenuController>(-50);
    registry.add<SplashScreen>();
    registry.add<Loading>();
    registry.add<NewPrivacyPolicy>();
    registry.add<ModeSelection>();
    registry.add<NewLevelSelection>();
    registry.add<LevelManager>();
    registry.add<fps3>();
    registry.add<MouseLock>();
    registry.add<MyNPCWaveManager>();
    registry.add<GameStat>();
    registry.add<EnemyCounter>();
    registry.add<NPCSpawnPoint>();
    registry.add<AI>();
    registry.add<WaypointGroup>();
    registry.add<CharacterDamage>();
    registry.add<SmoothMouseLook>(-30);
    registerSoundAndSettingsTypes(registry);
    registerMenuOverlayTypes(registry);
    registerFrameworkTypes(registry);

    // The player's controls, look, camera and body. The snapshot is read first, the look turns, the
    // camera's aim ray runs before the vitals and weapons, and the body follows them.
    registry.add<InputControl>(-40);
    registry.add<CameraControl>(-20);
    registry.add<FPSRigidBodyWalker>(10);
    registry.add<Footsteps>();
    registerDamageTypes(registry);

    // Weapons: after the player's own components, so a weapon reads this frame's look and stance.
    registry.add<WeaponBehavior>(20);

    // Soldiers: the registry answers brains' queries; the weapon fires when its brain asks.
    registry.add<NPCRegistry>();
    registry.add<NPCAttack>();

    // The single-list levels: their setup, spawners and waves.
    registry.add<LevelSettings>();
    registry.add<GameController>();
    registry.add<LevelController>();
    registry.add<AutomateLevelManager>();
    registry.add<NPCSpawner>();
    registry.add<WaveManager>();
    registry.add<WarmupText>();
    registry.add<WaveText>();
    registerInventoryAndObjectiveTypes(registry);
}

}  // namespace fl
