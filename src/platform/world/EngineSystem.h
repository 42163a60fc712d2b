#pragma once

namespace fl {

struct SceneContent;

// A part of the engine that runs beside the components: physics, navigation, rendering.
class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    virtual void fixedStep(float /*seconds*/) {}
    // Once a frame, after every component's frame update, with the frame's game seconds.
    virtual void frameStep(float /*seconds*/) {}
    virtual void sceneLoaded(const SceneContent& /*content*/) {}
    virtual void render() {}
};

}  // namespace fl
