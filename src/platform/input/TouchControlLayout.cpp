/*
 * Turns a layout's fractions into a pixel rectangle with its origin at the top left.
 */
#include "platform/input/TouchControlLayout.h"

namespace fl {

Rect TouchControlLayout::rectOn(float screenWidth, float screenHeight) const {
    if (!anchored) {
        return {screen.x * screenWidth, screen.y * screenHeight, screen.width * screenWidth,
                screen.height * screenHeight};
    }
    const float w = width * screenHeight;
    const float h = height * screenHeight;
    // On 1280x720, anchorX 1 and centerX -0.2 give 1280 - 144 = 1136.
    const float cx = anchorX * screenWidth + centerX * screenHeight;
    const float cy = anchorY * screenHeight + centerY * screenHeight;
    return {cx - w / 2.0f, cy - h / 2.0f, w, h};
}

}  // namespace fl
