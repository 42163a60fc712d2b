#pragma once

#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"

namespace fl {

// The privacy notice of the main menu, shown at the first start only. It is marked as shown when it
// appears, so closing it without reading the policy keeps it away too.
class NewPrivacyPolicy : public Component {
  public:
    static constexpr const char* kTypeName = "NewPrivacyPolicy";
    static void describe(TypeBuilder<NewPrivacyPolicy>& t) {
        t.method("OpenPrivacyLink", &NewPrivacyPolicy::OpenPrivacyLink)
            .method("Close", &NewPrivacyPolicy::Close);
    }

    void onStarted() override;
    // Escape or back closes the notice.
    void update() override;
    // Opens the main menu's privacy link in the browser and hides the notice.
    void OpenPrivacyLink();
    // Hides the notice without opening anything.
    void Close();
};

}  // namespace fl
