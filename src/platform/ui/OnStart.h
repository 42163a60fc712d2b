#pragma once

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/TypeInfo.h"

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
