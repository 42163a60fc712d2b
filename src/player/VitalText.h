#pragma once

#include <string>

#include "platform/math/Color.h"
#include "platform/world/Component.h"

namespace fl {

// A number of the player's shown on the Text of the same object: health, hunger or thirst. The text is
// rewritten only when the value changes.
class VitalText : public Component {
  public:
    void onCreated() override;

    // What the text reads for `value`.
    virtual std::string textFor(float value) const = 0;
    // The player's value to show from now on.
    virtual void display(float value) = 0;
    // The text's own colour, the one a full value is shown in.
    const Color& baseColour() const { return textColor; }

  protected:
    Color textColor{1.0f, 1.0f, 1.0f, 1.0f};

    void show(float value);

  private:
    float shown_ = 0.0f;
    bool everShown_ = false;
};

}  // namespace fl
