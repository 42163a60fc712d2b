/*
 * Holds the wave number and the remaining count until update() writes them out, so several changes
 * between two updates cost one rewrite.
 */
#pragma once

#include "platform/math/Color.h"
#include "platform/scene/TypeInfo.h"
#include "platform/ui/Text.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

// The wave mode's wave line: "Wave 2 - Remaining : 7", rewritten when either number changes.
class WaveText : public Component {
  public:
    static constexpr const char* kTypeName = "WaveText";
    static void describe(TypeBuilder<WaveText>& t);

    void onEnabled() override;
    void update() override;

    void showWave(int wave) { waveGui = wave; }
    void showRemaining(int remaining) { waveGui2 = remaining; }
    // The number last handed in; the screen may lag behind it until the next update().
    int remainingShown() const { return waveGui2; }
    Text* element() const { return text.get(); }

  private:
    int waveGui = 0;
    int waveGui2 = 0;
    // Differs from the starting 0, so the first update() writes the line even when both numbers
    // are still 0.
    int oldWave = -512;
    int oldWave2 = -512;
    Color textColor;
    Handle<Text> text;
};

}  // namespace fl
