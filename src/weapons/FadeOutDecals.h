#pragma once

#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"
#include "platform/world/GameObject.h"
#include "platform/world/Handle.h"

namespace fl {

class MeshRenderer;

// A bullet mark's picture (the first child of a pooled mark): shown for `visibleTime` seconds, faded out
// over `fadeTime`, then its mark goes back to the pool.
class FadeOutDecals : public Component {
  public:
    static constexpr const char* kTypeName = "FadeOutDecals";
    static void describe(TypeBuilder<FadeOutDecals>& t);

    void onCreated() override;
    void update() override;

    // Shows the mark afresh; `poolSlot` is where it goes back once faded.
    void InitializeDecal(int poolSlot);
    GameObject* parentObj() const { return parentObj_.get(); }

  private:
    void setAlpha(float alpha);

    float visibleTime = 10.0f;
    float fadeTime = 1.0f;
    Handle<GameObject> parentObj_;
    Handle<MeshRenderer> renderer_;
    float startAlpha_ = 1.0f;
    double startTime_ = 0.0;
    int poolSlot_ = 0;
    bool showing_ = false;
};

}  // namespace fl
