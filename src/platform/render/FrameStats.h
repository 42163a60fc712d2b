#pragma once

namespace fl {

// What the last drawn frame cost the GPU side.
struct FrameStats {
    int drawCalls = 0;
    int meshesDrawn = 0;
    int meshesCulled = 0;
    int uiQuads = 0;
};

}  // namespace fl
