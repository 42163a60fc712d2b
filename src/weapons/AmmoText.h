#pragma once

#include <string>

#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

class PlayerWeapons;

// The ammunition counter of the weapon in hand, on a text: its name, the rounds in the magazine and,
// for a gun that reloads, the reserve.
class AmmoText : public Component {
  public:
    static constexpr const char* kTypeName = "AmmoText";
    static void describe(TypeBuilder<AmmoText>& t) { t.field("showMags", &AmmoText::showMags); }

    void onStarted() override;
    void update() override;

    // What the counter shows for these values.
    std::string caption() const;

  private:
    int ammoGui = 0;
    int ammoGui2 = 0;
    bool showMags = true;
    std::string weaponName;

    Handle<PlayerWeapons> inventory_;
};

}  // namespace fl
