#pragma once

#include "platform/math/Color.h"
#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"

namespace fl {

// The red flash over the screen when the player is hurt: it starts at the requested alpha and fades
// out over `fadeLength` seconds. A new flash replaces one still running.
class PainFade : public Component {
  public:
    static constexpr const char* kTypeName = "PainFade";
    static void describe(TypeBuilder<PainFade>& t) { (void)t; }

    static constexpr float kTimerRate = 1.15f;

    void FadeIn(Color color, float fadeLength);
    // The alpha a flash of `alpha` has `timer` seconds into a fade of `fadeLength`.
    static float alphaAt(float alpha, float timer, float fadeLength);

  private:
    Routine fade(Color color, float fadeLength);
};

}  // namespace fl
