/*
 * Keeps a list of which finger holds which control and turns finger events into button, stick and
 * drag states. A finger going down is matched to a control by its pixel and recorded as an owner;
 * later moves and lifts find the control through that record, not by position. States and layouts
 * are parallel vectors, so one index serves both and also the owners. Input gathers in the states
 * until takeFrame copies them out and clears what belongs to a single frame.
 */
#include "platform/input/TouchControls.h"

#include <algorithm>

namespace fl {

TouchControls::TouchControls(const std::vector<TouchControlLayout>& layouts, float screenWidth,
                             float screenHeight)
    : layouts_(layouts), width_(screenWidth), height_(screenHeight) {
    for (const TouchControlLayout& layout : layouts_) {
        TouchControlState state;
        state.name = layout.name;
        state.label = layout.label.empty() ? layout.name : layout.label;
        state.kind = layout.kind;
        states_.push_back(std::move(state));
    }
    // The rectangles can be worked out only once there is a state for each layout.
    setScreenSize(screenWidth, screenHeight);
}

void TouchControls::setScreenSize(float width, float height) {
    width_ = width;
    height_ = height;
    for (std::size_t i = 0; i < layouts_.size(); ++i) {
        states_[i].rect = layouts_[i].rectOn(width, height);
    }
}

void TouchControls::setEnabled(bool enabled) {
    if (!enabled) {
        // Fingers are let go before the flag changes, so no button stays held on controls that no
        // longer take input.
        releaseAll();
    }
    enabled_ = enabled;
}

void TouchControls::setCovered(bool covered) {
    if (covered) {
        releaseAll();
    }
    covered_ = covered;
}

std::optional<std::size_t> TouchControls::hit(float x, float y, bool areas) const {
    if (!active()) {
        return std::nullopt;
    }
    // An area is only remembered while the search goes on, since a button or stick later in the
    // list still wins. Among overlapping areas, and among overlapping buttons and sticks, the
    // first in the list is taken.
    std::optional<std::size_t> area;
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (!states_[i].rect.contains(x, y)) {
            continue;
        }
        if (states_[i].kind != TouchControlKind::Area) {
            return i;
        }
        if (!area) {
            area = i;
        }
    }
    return areas ? area : std::nullopt;
}

std::optional<std::size_t> TouchControls::fingerDown(FingerId id, float x, float y, bool areas) {
    if (owns(id)) {
        fingerUp(id);  // a lost lift: the finger starts over
    }
    const std::optional<std::size_t> control = hit(x, y, areas);
    // A stick or an area follows one finger; a second one there goes to nothing.
    if (!control || (states_[*control].kind != TouchControlKind::Button && taken(*control))) {
        return std::nullopt;
    }
    // The position is kept as the starting point from which the first move of an area drag is
    // measured.
    owners_.push_back({id, *control, x, y});
    TouchControlState& state = states_[*control];
    state.button.press();
    if (state.kind == TouchControlKind::Stick) {
        placeStick(state, x, y);
    }
    return control;
}

void TouchControls::fingerMove(FingerId id, float x, float y) {
    auto owner = std::find_if(owners_.begin(), owners_.end(), [&](const Owner& o) { return o.id == id; });
    if (owner == owners_.end()) {
        return;
    }
    TouchControlState& state = states_[owner->control];
    if (state.kind == TouchControlKind::Stick) {
        placeStick(state, x, y);
    } else if (state.kind == TouchControlKind::Area && height_ > 0.0f) {
        // Both axes are divided by the height, so equal distances give equal drags in either
        // direction. Moves add up within a frame: on a 720 pixel high screen, going from y 400 to
        // 328 adds 0.1 upwards.
        state.drag.x += (x - owner->x) / height_;
        state.drag.y -= (y - owner->y) / height_;
    }
    owner->x = x;
    owner->y = y;
}

void TouchControls::fingerUp(FingerId id) {
    auto owner = std::find_if(owners_.begin(), owners_.end(), [&](const Owner& o) { return o.id == id; });
    if (owner == owners_.end()) {
        return;
    }
    // Copied out first, because erasing the owner invalidates the iterator.
    const std::size_t control = owner->control;
    owners_.erase(owner);
    // The lifted finger is already out of the list, so this counts the others; a button held by
    // two fingers is released with the second lift.
    if (fingersOn(control) == 0) {
        TouchControlState& state = states_[control];
        state.button.release();
        state.stick = {};
        state.knobOffset = {};
    }
}

void TouchControls::releaseAll() {
    while (!owners_.empty()) {
        fingerUp(owners_.back().id);
    }
}

const TouchControlState* TouchControls::find(std::string_view name) const {
    auto it = std::find_if(states_.begin(), states_.end(), [&](const auto& s) { return s.name == name; });
    return it == states_.end() ? nullptr : &*it;
}

void TouchControls::takeFrame(std::vector<TouchControlState>& frame) {
    // The copy must come before the clearing below, or the caller would never see this frame's
    // edges and drags. Held buttons and stick deflections carry over into the next frame.
    frame = states_;
    for (TouchControlState& state : states_) {
        state.button.clearEdges();
        state.drag = {};
    }
}

const TouchControls::Owner* TouchControls::findOwner(FingerId id) const {
    auto it = std::find_if(owners_.begin(), owners_.end(), [&](const Owner& o) { return o.id == id; });
    return it == owners_.end() ? nullptr : &*it;
}

bool TouchControls::taken(std::size_t control) const {
    return fingersOn(control) > 0;
}

std::size_t TouchControls::fingersOn(std::size_t control) const {
    return static_cast<std::size_t>(
        std::count_if(owners_.begin(), owners_.end(), [&](const Owner& o) { return o.control == control; }));
}

void TouchControls::placeStick(TouchControlState& stick, float x, float y) const {
    const Rect& r = stick.rect;
    const float radius = std::min(r.width, r.height) / 2.0f;
    // Written as a negation so that a NaN radius ends here as well as zero, before anything is
    // divided by it.
    if (!(radius > 0.0f)) {
        stick.stick = {};
        stick.knobOffset = {};
        return;
    }
    Axis2 offset{x - (r.x + r.width / 2.0f), y - (r.y + r.height / 2.0f)};
    const float length = offset.length();
    // Beyond the rim the offset is shortened and keeps its direction. With a radius of 100, a
    // finger 150 pixels straight above the centre gives the offset (0, -100) and the stick (0, 1).
    if (length > radius) {
        offset = offset * (radius / length);
    }
    stick.knobOffset = offset;
    stick.stick = {offset.x / radius, -offset.y / radius};
}

}  // namespace fl
