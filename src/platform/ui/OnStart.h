#pragma once

#include "platform/scene/Event.h"
#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"

namespace fl {

// Calls the methods bound in scene data when its object starts: how a scene runs set-up steps that
// no component calls itself.
class OnStart : public Component {
  public:
    static constexpr const char* kTypeName = "OnStart";
    static void describe(TypeBuilder<OnStart>& t) { t.field("actions", &OnStart::actions); }

    Event actions;

    void onStarted() override { actions.invoke(); }
};

}  // namespace fl
