#pragma once

namespace fl {

// Where the main menu opens when the player comes back from a mission: on the level selection once the
// mission's next button asked for it, else on its first panel. Kept for the whole process, never saved.
class MenuReturn {
  public:
    static void openLevelSelection() { levelSelection_ = true; }
    static void clear() { levelSelection_ = false; }
    static bool opensLevelSelection() { return levelSelection_; }

  private:
    static inline bool levelSelection_ = false;
};

}  // namespace fl
