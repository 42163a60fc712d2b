/*
 * A rectangle that contains its x and y edges but not the far ones, so adjoining rectangles do not
 * both claim a shared edge.
 */
#pragma once

namespace fl {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool operator==(const Rect&) const = default;
    bool contains(float px, float py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
};

}  // namespace fl
