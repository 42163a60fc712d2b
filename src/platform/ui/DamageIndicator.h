#pragma once

#include <string>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/scene/TypeInfo.h"
#include "platform/ui/Image.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

class GameObject;

// The HUD's damage-direction indicator: told who hurt the player, it shows a marker at the screen's edge
// on the side the attacker stands, seen from `view` on the ground plane (ahead at the top, behind at the
// bottom), for `seconds`, fading over the last `fadeSeconds`. The marker follows the attacker as the
// player turns. `markers` are the marker images (children laid out by the indicator); an attacker marked
// again keeps its marker and starts its time afresh, and with every marker in use the oldest is taken.
// `pictures` point the marker outward: one per bearing, clockwise from ahead, evenly spaced.
class DamageIndicator : public Component {
  public:
    static constexpr const char* kTypeName = "DamageIndicator";
    static void describe(TypeBuilder<DamageIndicator>& t);

    // Where on the screen a marker sits, as fractions of the indicator's rectangle from its centre.
    static constexpr float kReachX = 0.42f;
    static constexpr float kReachY = 0.36f;

    static DamageIndicator* instance();

    Handle<GameObject> view;
    std::vector<Handle<Image>> markers;
    std::vector<std::string> pictures;
    float seconds = 1.5f;
    float fadeSeconds = 0.5f;

    void onCreated() override;
    void onDestroyed() override;
    void lateUpdate() override;

    void mark(GameObject& attacker);
    // The bearing of `point` from the view, in degrees clockwise from ahead, in (-180, 180].
    float bearingOf(const Vector3& point) const;

  private:
    struct Mark {
        Handle<GameObject> attacker;
        Vector3 lastSeen;  // where the attacker was last, kept once it is gone
        double since = 0.0;
        bool shown = false;
    };

    void place(Image& marker, float bearing, float alpha) const;

    std::vector<Mark> marks_;
};

}  // namespace fl
