#pragma once

#include <string>
#include <vector>

#include "platform/math/Rect.h"

namespace fl {

struct GuiLabel {
    Rect rect;
    std::string text;
    std::string style;
    int depth = 0;
};

// Immediate-mode interface: what components draw in their interface pass this frame. The renderer
// draws the labels; headless they are kept for reading.
class Gui {
  public:
    void beginPass() { labels_.clear(); }
    void setDepth(int depth) { depth_ = depth; }
    int depth() const { return depth_; }
    void label(const Rect& rect, std::string text, std::string style = {});
    const std::vector<GuiLabel>& labels() const { return labels_; }

    bool cursorVisible() const { return cursorVisible_; }
    void setCursorVisible(bool visible) { cursorVisible_ = visible; }

  private:
    std::vector<GuiLabel> labels_;
    int depth_ = 0;
    bool cursorVisible_ = true;
};

}  // namespace fl
