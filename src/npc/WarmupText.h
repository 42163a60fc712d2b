#pragma once

#include "platform/math/Color.h"
#include "platform/scene/TypeInfo.h"
#include "platform/ui/Text.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

// The wave mode's warm-up line: the seconds left before the next wave, "INCOMING WAVE" when it begins and
// "WAVE COMPLETE" after the last one ended. It is rewritten only when the number it shows changes.
class WarmupText : public Component {
  public:
    static constexpr const char* kTypeName = "WarmupText";
    static void describe(TypeBuilder<WarmupText>& t);

    void onEnabled() override;
    void update() override;

    void show(float seconds) { warmupGui = seconds; }
    void setWaveBegins(bool on) { waveBegins = on; }
    void setWaveComplete(bool on) { waveComplete = on; }
    bool waveCompleteShown() const { return waveComplete; }
    // Takes effect at once, as the warm-up fades.
    void setColor(const Color& color);
    const Color& color() const { return textColor; }
    // The text element on screen, if any.
    Text* element() const { return text.get(); }

    // "Warmup Time : 30" for 29.5 and "Warmup Time : 28" for 28.5: halves go to the even neighbour.
    static std::string warmupLine(float seconds);

  private:
    float warmupGui = 0.0f;
    float oldWarmup = -512.0f;
    Color textColor;
    bool waveBegins = false;
    bool waveComplete = false;
    Handle<Text> text;
};

}  // namespace fl
