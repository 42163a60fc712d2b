#pragma once

#include <string>
#include <string_view>

#include "platform/scene/TypeInfo.h"
#include "platform/ui/Text.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

class GameObject;

// The shared message popup: one for the whole run, over every scene. A message shows for three seconds,
// "You Have Been Awarded With" over a success and "Failed" in red over anything else.
class GenericPopup : public Component {
  public:
    static constexpr const char* kTypeName = "GenericPopup";
    static void describe(TypeBuilder<GenericPopup>& t);

    static constexpr float kShowSeconds = 3.0f;
    static constexpr Color kFailedColour{1.0f, 0.0f, 0.0f, 1.0f};

    static GenericPopup* Instance();

    void onCreated() override;
    void onDestroyed() override;

    // `type` "Success" or anything else (callers say "Failed"). Every message hides the popup three
    // seconds after itself, whatever came since.
    void SetMessageText(std::string_view type, std::string_view msg);
    void PlayBtnSound();
    void DelayForPopupDisable();

    const std::string& lastSceneName() const { return sceneName; }

  private:
    Handle<Text> messageText;
    Handle<GameObject> genericPopup;
    std::string sceneName;
};

}  // namespace fl
