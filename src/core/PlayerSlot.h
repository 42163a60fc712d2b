#pragma once

namespace fl {

class GameObject;

// Where the rest of the game finds the player: the body the main camera follows, the camera and the
// weapon holder under it. The main camera's controller holds the slot while it lives; a scene without one
// has no player.
class PlayerSlot {
  public:
    virtual GameObject* playerObject() const = 0;
    virtual GameObject* cameraObject() const = 0;
    virtual GameObject* weaponHolder() const = 0;
    // Between the first and the third person, as the view button asks.
    virtual void toggleView() = 0;

    static PlayerSlot* get();

  protected:
    ~PlayerSlot() = default;
};

}  // namespace fl
