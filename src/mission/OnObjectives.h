#pragma once

#include "platform/scene/TypeInfo.h"
#include "platform/time/Routine.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

// The objective panel that opens a mission: shown by the scene, its OK button starts the game time, the
// mission clock and the start voice.
class OnObjectives : public Component {
  public:
    static constexpr const char* kTypeName = "OnObjectives";
    static void describe(TypeBuilder<OnObjectives>& t) {
        t.field("ObjectivePanel", &OnObjectives::ObjectivePanel)
            .method("MyFun", &OnObjectives::MyFun)
            .method("OkButtonWork", &OnObjectives::OkButtonWork);
    }

    void MyFun();
    void OkButtonWork();

  private:
    Handle<GameObject> ObjectivePanel;

    Routine startVoice();
};

}  // namespace fl
