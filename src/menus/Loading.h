#pragma once

#include <string>
#include <vector>

#include "platform/scene/TypeInfo.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

// A loading panel: a random background picture and a random tip while its owner loads a scene.
class Loading : public Component {
  public:
    static constexpr const char* kTypeName = "Loading";
    static void describe(TypeBuilder<Loading>& t);

    std::vector<std::string> loadingBackGrounds;
    Handle<Image> loadingImageComponent;
    Handle<Text> TextforTips;
    std::vector<std::string> AllTips = {
        "Tips for Sniper: Press the aim button to aim and press fire button to shoot",
        "Tips: Bonus Contains many free weapons, Don't forget to claim!",
        "Tips: Options contains many usefull settings, please take a look!",
    };
    float timeLeft = 5.0f;

    void onEnabled() override;
    void onStarted() override;

  private:
    void showRandomBackground();
    void showRandomTip();
};

}  // namespace fl
