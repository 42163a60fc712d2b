#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputDevices.h"
#include "platform/input/InputMapping.h"
#include "platform/input/InputSnapshot.h"
#include "platform/input/TouchControls.h"

union SDL_Event;

namespace fl {

class Log;
class UnknownControlLog;

// The game's input: SDL events from the window's event loop go in through handle(); at the start of
// every frame beginFrame() turns what happened since the last one into the snapshot game code reads, so
// a press or release shows in exactly one frame and nothing that came between two frames is lost.
// Headless nothing calls handle() and the snapshot stays empty unless a test or bot injects input.
class InputSystem {
  public:
    // The finger a mouse press acting as a touch is given.
    static constexpr FingerId kMouseFinger{-1, 0};
    // The pad injected input is given.
    static constexpr int kInjectedPad = -100;

    InputSystem(InputMapping mapping, Log& log);
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // Keys, mouse, wheel, fingers, game controllers (opened as they are plugged in, when SDL's
    // game-controller subsystem is running), window focus and size. Mouse events SDL makes up from
    // touches, and touches it makes up from the mouse, are left out: each is seen once, as itself.
    void handle(const SDL_Event& event);
    // The engine calls this first in every frame.
    void beginFrame();
    const InputSnapshot& snapshot() const { return snapshot_; }
    // Back for one taker: true in a frame where back went down until someone has taken it, so of the
    // panels drawn over each other only the one asked first closes (ask in drawing order, topmost first).
    bool takeBack();

    // The window's size in the units of mouse positions; sizes that are not above 0 are refused.
    void setScreenSize(float width, float height);
    float screenWidth() const { return touch_.screenWidth(); }
    float screenHeight() const { return touch_.screenHeight(); }
    // Asked for by game code (locked for the mouse look in a mission); the window applies it as SDL's
    // relative mouse mode. The cursor is free instead while something holds it free (a panel over the
    // game), and after Escape, back or the window losing focus until the left button goes down off the
    // interface or a panel that held it free goes away.
    void setCursorLocked(bool locked) { cursorWanted_ = locked; }
    bool cursorLocked() const { return cursorWanted_ && freeHolds_ == 0 && !freedByPlayer_; }
    // Counted: the cursor stays free until every hold is let go.
    void holdCursorFree();
    void releaseCursorHold();
    bool cursorHeldFree() const { return freeHolds_ > 0; }
    // While the cursor is free, a left mouse press on an on-screen control acts as a finger there (and is
    // no mouse click) when the mapping allows it; presses elsewhere are mouse clicks.
    void setMouseActsAsTouch(bool on) { mouseActsAsTouch_ = on; }
    bool mouseActsAsTouch() const { return mouseActsAsTouch_; }
    // Tells whether the interface has a control at a point (in mouse units); an on-screen look area
    // under one leaves the press to it.
    void setInterfaceCatcher(std::function<bool(float x, float y)> catches) {
        interfaceCatches_ = std::move(catches);
    }
    // Whether an on-screen button or stick (not an area) would take a press at the point.
    bool touchControlAt(float x, float y) const {
        return touch_.shown() && touch_.hit(x, y, false).has_value();
    }
    void setTouchControlsEnabled(bool enabled) { touch_.setEnabled(enabled); }
    bool touchControlsEnabled() const { return touch_.enabled(); }
    void setTouchControlsCovered(bool covered) { touch_.setCovered(covered); }
    // Whether the on-screen controls are drawn: while they are enabled, not covered and the last input came
    // from a finger. Keys, mouse buttons and a pad hide them, a finger brings them back.
    bool touchControlsShown() const { return touch_.drawn(); }
    void setPlayingByTouch(bool touch) { touch_.setShown(touch); }
    // Where the game starts with its touch controls shown: phones and tablets.
    static bool touchFirstPlatform();
    const TouchControls& touchControls() const { return touch_; }
    const InputMapping& mapping() const { return mapping_; }

    // Injected input: made into SDL events and handled as the window's would be. Positions in pixels.
    void injectKey(int scancode, bool down);
    void injectKey(std::string_view keyName, bool down);
    void injectMouseMove(float x, float y);
    void injectMouseMotion(float deltaX, float deltaY);
    void injectMouseButton(MouseButton button, bool down);
    void injectWheel(float notches);
    void injectTouch(TouchPhase phase, std::int64_t finger, float x, float y);
    void injectGamepadAxis(GamepadAxis axis, float value);
    void injectGamepadButton(GamepadButton button, bool down);
    // Named controls set directly: a button stays held until set released, an axis keeps its value
    // until cleared; both take part beside the devices (an axis replaces them).
    void setButton(std::string_view name, bool held);
    void setAxis(std::string_view name, float value);
    void clearAxis(std::string_view name);
    void clearOverrides();

  private:
    void handleMouseButton(const SDL_Event& event, bool down);
    bool leftPressTaken(bool down, float x, float y);
    void handleMouseMotion(const SDL_Event& event);
    void handleFinger(const SDL_Event& event);
    void handleWindow(const SDL_Event& event);
    void handleControllerAdded(int deviceIndex);
    void handleControllerRemoved(int instance);
    void fingerDown(FingerId id, float x, float y);
    bool areasTake(float x, float y) const { return !interfaceCatches_ || !interfaceCatches_(x, y); }
    void releaseAll();

    InputMapping mapping_;
    Log& log_;
    std::shared_ptr<UnknownControlLog> unknown_;
    InputDevices devices_;
    TouchControls touch_;
    InputSnapshot snapshot_;
    // By the snapshot's indices of the names.
    std::vector<ButtonState> buttonOverrides_;
    std::vector<std::optional<float>> axisOverrides_;
    std::function<bool(float, float)> interfaceCatches_;
    std::map<int, void*> controllers_;  // SDL_GameController by instance id, closed with the system
    bool backTaken_ = false;
    bool cursorWanted_ = false;
    bool freedByPlayer_ = false;
    int freeHolds_ = 0;
    // A left press the interface took: neither a mouse click for the game nor a finger.
    bool mouseOnInterface_ = false;
    bool mouseActsAsTouch_ = true;
    bool mouseIsFinger_ = false;
    float mouseX_ = 0.0f;
    float mouseY_ = 0.0f;
};

}  // namespace fl
