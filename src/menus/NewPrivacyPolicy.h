#pragma once

#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"

namespace fl {

// The privacy notice of the main menu, shown at the first start only.
class NewPrivacyPolicy : public Component {
  public:
    static constexpr const char* kTypeName = "NewPrivacyPolicy";
    static void describe(TypeBuilder<NewPrivacyPolicy>& t) {
        t.method("OpenPrivacyLink", &NewPrivacyPolicy::OpenPrivacyLink);
    }

    void onStarted() override;
    void OpenPrivacyLink();
};

}  // namespace fl
