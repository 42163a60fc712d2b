#pragma once

#include "platform/math/Color.h"
#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"

namespace fl {

// The screen-wide fade from or to a colour when a scene starts or is reloaded. It runs on real time, so a
// countdown that holds the game at time scale 0 is not hidden behind a black screen.
class LevelLoadFade : public Component {
  public:
    static constexpr const char* kTypeName = "LevelLoadFade";
    static void describe(TypeBuilder<LevelLoadFade>& t) { (void)t; }

    static constexpr int kOverlayLayer = 14;
    static constexpr double kFadeInWait = 0.8;
    static constexpr double kHideAfterLoad = 1.0;

    void onCreated() override;

    void FadeAndLoadLevel(Color color, float fadeLength, bool fadeIn);
    bool fading() const { return fading_; }

  private:
    Routine fadeInRoutine(float fadeLength);
    Routine fadeOutRoutine(float fadeLength);
    void setAlpha(float alpha) const;

    double sceneStartReal_ = 0.0;
    bool fading_ = false;
};

}  // namespace fl
