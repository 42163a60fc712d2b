#pragma once

#include <string>
#include <vector>

#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

class GameObject;

// The star rating: the player taps one of five stars, then answers. Four or five stars go to the store
// page; fewer thank the player and offer the feedback mail. "rated" is stored once the player was sent to
// the store.
class RateUsPanelNew : public Component {
  public:
    static constexpr const char* kTypeName = "RateUsPanelNew";
    static void describe(TypeBuilder<RateUsPanelNew>& t);

    static constexpr int kStars = 5;

    void onCreated() override;

    // Star `num` (0 … 4) tapped; other values do nothing.
    void Check_Star_Count(int num);
    void YesBtn();
    void SendEmail_Or_Open_PlayStore();
    void SendEmail();
    // The player leaves the rating for now: its dialog, this object's parent, closes.
    void Later();

    int stars() const { return totalStars; }

  private:
    void openStorePage();
    void storeRated();

    std::string email, subject, body;
    Handle<GameObject> thankYouPanel, panelBG, yesBTN, noBTN;
    std::vector<Handle<GameObject>> hollowStars, fillStars;
    int totalStars = 0;
    bool OffParent = false;
};

}  // namespace fl
