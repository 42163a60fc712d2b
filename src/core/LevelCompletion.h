#pragma once

namespace fl {

// The single-list level flow as the wave engine ends it: the level controller of the scene completes the
// level that is being played. A scene without one has no level to complete.
class LevelCompletion {
  public:
    virtual void SetLevelComplete() = 0;

    static LevelCompletion* get();

  protected:
    ~LevelCompletion() = default;
};

}  // namespace fl
