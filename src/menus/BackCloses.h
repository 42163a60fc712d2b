#pragma once

#include "platform/scene/Event.h"
#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"

namespace fl {

// Back (Escape, the back key, a pad's B) leaves the panel or dialog this is on while it is shown: through
// `onBack` when the scene binds it (the handler of the panel's own close button), else by hiding the
// object. It takes the back press, so a panel under it does not see the same one.
class BackCloses : public Component {
  public:
    static constexpr const char* kTypeName = "BackCloses";
    static void describe(TypeBuilder<BackCloses>& t) { t.field("onBack", &BackCloses::onBack); }

    void update() override;

  private:
    Event onBack;
};

}  // namespace fl
