#pragma once

#include <string>
#include <vector>

#include "platform/scene/TypeInfo.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

class WeaponInventory;

class AudioSource;

// The player's part in the mission: what its trigger volumes meet (pickups, the weapon gift zone, flags
// with their capture gauge, terminals to hack, the final destination, doors), the medkit button and the
// weapon buttons.
class CustomCharacterController : public Component {
  public:
    static constexpr const char* kTypeName = "CustomCharacterController";
    static void describe(TypeBuilder<CustomCharacterController>& t);

    static CustomCharacterController* instance();

    Handle<GameObject> medicKitUIAnimator;
    Handle<Image> medicKitImage;
    Handle<AudioSource> flagCapturedSound;
    Handle<GameObject> fpSPlayer;
    Handle<GameObject> playerWeapons;
    int totalMedicKitsAvailable = 0;
    Handle<Text> medicKitText;
    int flagCapturedNumbers = 0;
    int CrntGun = 0;

    // Terminals: hacked by standing at them while the gauge fills; once `terminalsToHack` are hacked the
    // `unlockedByHacking` objects (the final destination) appear. `objectiveTexts` are shown in turn on
    // the outcome controller's objective text: before, then after the hacking.
    float terminalHackSpeed = 0.5f;
    int terminalsToHack = 1;
    int terminalsHacked = 0;
    std::vector<Handle<GameObject>> unlockedByHacking;
    std::vector<std::string> objectiveTexts;

    void onCreated() override;
    void onStarted() override;
    void update() override;
    void onDestroyed() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    void onCollisionEnter(const Collision& collision) override;

    void RefillPlayerHealth();
    void SwitchUnlockedWeapons(int gunIndex);

    // The zone whose gauge is filling (a flag or a terminal), if any.
    const GameObject* zoneInProgress() const { return zone_.get(); }

  private:
    void enterPickup(GameObject& other, const char* method, const char* sound, const char* line);
    void enterDestination(GameObject& other);
    void fillGauge(GameObject& zone, float speed);
    void flagCaptured(GameObject& flag);
    void terminalHacked(GameObject& terminal);
    void resetGauge(bool hide);
    void showObjective(std::size_t index) const;
    bool weaponOwned(int gunIndex) const;
    WeaponInventory* inventory() const;

    Handle<GameObject> zone_;
    std::string infiniteMode_;
};

}  // namespace fl
