/*
 * Turns SDL events into one input snapshot per frame. handle() sorts each event into the device
 * state and the on-screen controls, which gather input until beginFrame() takes both into the
 * snapshot and evaluates the named controls from them. Injected input is built as SDL events and
 * sent through handle(), so it meets the same filters as real input; directly set buttons and axes
 * skip the devices and join at evaluation. The mouse has extra state: a left press may belong to
 * the game, the interface or an on-screen control, and the cursor lock depends on wishes, holds
 * and the player's own release.
 */
#include "platform/input/InputSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "platform/input/KeyNames.h"
#include "platform/input/UnknownControlLog.h"
#include "platform/services/Log.h"
#include "platform/window/SdlLibrary.h"

namespace fl {

// SDL's scancodes and button and axis numbers are cast straight to this program's enums and used
// as key indices, so the numbering must agree; a mismatch stops the build instead of misreading
// input.
static_assert(kKeyCount == SDL_NUM_SCANCODES);
static_assert(kGamepadButtonCount == SDL_CONTROLLER_BUTTON_MAX);
static_assert(static_cast<int>(GamepadButton::DpadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
static_assert(static_cast<int>(GamepadAxis::RightTrigger) == SDL_CONTROLLER_AXIS_TRIGGERRIGHT);

namespace {

// Used in both directions: padAxisValue() divides by it and injectGamepadAxis() multiplies by it.
constexpr float kAxisRange = 32767.0f;
// A pad stick pushed this far is in use; resting sticks drift below it.
constexpr float kPadInUse = 0.5f;

// None for a button beyond the five known ones; handleMouseButton() then drops the event.
std::optional<MouseButton> mouseButton(std::uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return MouseButton::Left;
        case SDL_BUTTON_MIDDLE:
            return MouseButton::Middle;
        case SDL_BUTTON_RIGHT:
            return MouseButton::Right;
        case SDL_BUTTON_X1:
            return MouseButton::X1;
        case SDL_BUTTON_X2:
            return MouseButton::X2;
        default:
            return std::nullopt;
    }
}

// The inverse of mouseButton(), so an injected button comes back out of handle() as the same one.
// The return after the switch only serves a value outside the enum.
std::uint8_t sdlMouseButton(MouseButton button) {
    switch (button) {
        case MouseButton::Left:
            return SDL_BUTTON_LEFT;
        case MouseButton::Middle:
            return SDL_BUTTON_MIDDLE;
        case MouseButton::Right:
            return SDL_BUTTON_RIGHT;
        case MouseButton::X1:
            return SDL_BUTTON_X1;
        case MouseButton::X2:
            return SDL_BUTTON_X2;
    }
    return SDL_BUTTON_LEFT;
}

// SDL's axis value as −1…1 with y upwards, triggers 0…1.
float padAxisValue(int axis, std::int16_t value) {
    // SDL's range is lopsided: -32768 / 32767 is slightly below -1, so the low end is clamped. The
    // high end reaches exactly 1.
    float v = std::max(static_cast<float>(value) / kAxisRange, -1.0f);
    if (axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY) {
        v = -v;
    }
    return v;
}

}  // namespace

// touch_ and mouseActsAsTouch_ read the member mapping_, not the parameter, which has been moved
// from by then; this relies on mapping_ being declared before them.
InputSystem::InputSystem(InputMapping mapping, Log& log)
    : mapping_(std::move(mapping)),
      log_(log),
      unknown_(std::make_shared<UnknownControlLog>(log)),
      touch_(mapping_.touchControls()),
      mouseActsAsTouch_(mapping_.mouseActsAsTouch()) {
    snapshot_.unknown_ = unknown_;
    // The names need their indices before the first evaluation, so bind() precedes beginFrame().
    // Running a frame here gives readers an evaluated snapshot before the engine's first frame.
    snapshot_.bind(mapping_);
    beginFrame();
}

// Each entry holds exactly one open, so one close per entry balances it. With no controllers SDL
// is not called at all, which lets a headless system without the library be destroyed.
InputSystem::~InputSystem() {
    for (const auto& [id, controller] : controllers_) {
        sdl().GameControllerClose(static_cast<SDL_GameController*>(controller));
    }
}

void InputSystem::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat of a held key is no new press, so only the first down and the up count.
            if (event.key.repeat == 0) {
                devices_.key(event.key.keysym.scancode, event.type == SDL_KEYDOWN);
                // A key going down hides the on-screen controls; a key going up leaves them as
                // they were.
                touch_.setShown(touch_.shown() && event.type != SDL_KEYDOWN);
            }
            break;
        case SDL_MOUSEMOTION:
            handleMouseMotion(event);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            handleMouseButton(event, event.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_MOUSEWHEEL:
            if (event.wheel.which != SDL_TOUCH_MOUSEID) {
                // With flipped scrolling SDL reports the opposite sign, and this turns it back: a
                // flipped -1 becomes 1.
                const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                devices_.wheel(event.wheel.preciseX * flip, event.wheel.preciseY * flip);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            handleFinger(event);
            break;
        case SDL_CONTROLLERAXISMOTION:
            // Checked before the cast, so a number outside SDL's axes never becomes a GamepadAxis.
            if (event.caxis.axis < SDL_CONTROLLER_AXIS_MAX) {
                const float value = padAxisValue(event.caxis.axis, event.caxis.value);
                devices_.padAxis(event.caxis.which, static_cast<GamepadAxis>(event.caxis.axis), value);
                // Strictly above the threshold in either direction: -0.6 hides the on-screen
                // controls, 0.5 does not. The axis value itself is stored either way.
                if (std::abs(value) > kPadInUse) {
                    touch_.setShown(false);
                }
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            devices_.padButton(event.cbutton.which, static_cast<GamepadButton>(event.cbutton.button),
                               event.type == SDL_CONTROLLERBUTTONDOWN);
            if (event.type == SDL_CONTROLLERBUTTONDOWN) {
                touch_.setShown(false);
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            handleControllerAdded(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            handleControllerRemoved(event.cdevice.which);
            break;
        case SDL_WINDOWEVENT:
            handleWindow(event);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            // The ups for whatever is held may not arrive once the app is in the background, so
            // everything is let go now.
            releaseAll();
            break;
        default:
            break;
    }
}

void InputSystem::handleMouseMotion(const SDL_Event& event) {
    if (event.motion.which == SDL_TOUCH_MOUSEID) {
        return;
    }
    // Kept for either branch below, since injected moves, motions and clicks start from this
    // position.
    mouseX_ = static_cast<float>(event.motion.x);
    mouseY_ = static_cast<float>(event.motion.y);
    if (mouseIsFinger_) {
        // Dragging a control with the mouse does not also turn the view.
        touch_.fingerMove(kMouseFinger, mouseX_, mouseY_);
        devices_.fingerMoved(kMouseFinger, mouseX_, mouseY_);
        devices_.mousePlaced(mouseX_, mouseY_);
        return;
    }
    devices_.mouseMoved(mouseX_, mouseY_, static_cast<float>(event.motion.xrel),
                        static_cast<float>(event.motion.yrel));
}

void InputSystem::handleMouseButton(const SDL_Event& event, bool down) {
    if (event.button.which == SDL_TOUCH_MOUSEID) {
        return;
    }
    const std::optional<MouseButton> button = mouseButton(event.button.button);
    if (!button) {
        return;
    }
    const float x = static_cast<float>(event.button.x);
    const float y = static_cast<float>(event.button.y);
    // Only the left button can go to a control or the interface. It is asked about on the up as
    // well, because the release must follow its press.
    if (*button == MouseButton::Left && leftPressTaken(down, x, y)) {
        return;
    }
    if (down) {
        touch_.setShown(false);
    }
    devices_.mousePlaced(x, y);
    devices_.mouseButton(*button, down);
}

// A free cursor's left press on a shown on-screen control acts as a finger there, one on the interface is
// the interface's; the release goes where the press went. Any other press into the view takes the
// mouse back for the look.
bool InputSystem::leftPressTaken(bool down, float x, float y) {
    // Read before anything below changes freedByPlayer_, so a press that takes the mouse back is
    // still judged as made with a free cursor. For a press on a control, the first branch starts
    // the finger and returns true; its release skips both press branches, lifts the finger below
    // and returns true, so the game sees no click.
    const bool free = !cursorLocked();
    // areasTake() is false where the interface has a control, so a look area there does not match
    // and the press falls through to the interface check. Buttons and sticks are matched first.
    if (down && free && mouseActsAsTouch_ && touch_.shown() && touch_.hit(x, y, areasTake(x, y))) {
        mouseIsFinger_ = true;
        fingerDown(kMouseFinger, x, y);
        return true;
    }
    if (down && free && interfaceCatches_ && interfaceCatches_(x, y)) {
        mouseOnInterface_ = true;
        return true;
    }
    // The press's owner is forgotten on the next left event of either kind. If that is another
    // down, the earlier release was missed, and the new press goes on as an ordinary one.
    if (mouseOnInterface_) {
        mouseOnInterface_ = false;
        if (!down) {
            return true;
        }
    }
    // The same rule for the mouse's finger: it is lifted in both places that track it, and only a
    // real release is used up by that.
    if (mouseIsFinger_) {
        mouseIsFinger_ = false;
        touch_.fingerUp(kMouseFinger);
        devices_.fingerUp(kMouseFinger);
        if (!down) {
            return true;
        }
    }
    // The cursor locks again if it is wanted and nothing holds it free. The press still returns
    // false, so it also counts as a mouse click.
    if (down) {
        freedByPlayer_ = false;
    }
    return false;
}

void InputSystem::handleFinger(const SDL_Event& event) {
    // SDL's own touches made from the mouse are skipped, as the mouse handlers already deal with
    // that input.
    if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) {
        return;
    }
    const FingerId id{static_cast<std::int64_t>(event.tfinger.touchId),
                      static_cast<std::int64_t>(event.tfinger.fingerId)};
    // SDL gives finger positions as fractions of the window: 0.5 on a width of 1280 is 640.
    const float x = event.tfinger.x * touch_.screenWidth();
    const float y = event.tfinger.y * touch_.screenHeight();
    if (!std::isfinite(x) || !std::isfinite(y)) {
        return;  // a broken event would make every axis it reaches not a number
    }
    if (event.type == SDL_FINGERDOWN) {
        touch_.setShown(true);
        fingerDown(id, x, y);
    } else if (event.type == SDL_FINGERMOTION) {
        touch_.fingerMove(id, x, y);
        devices_.fingerMoved(id, x, y);
    } else {
        // The up event carries a position too, so the finger is moved there before it is lifted
        // and its last stretch of travel counts.
        touch_.fingerMove(id, x, y);
        touch_.fingerUp(id);
        devices_.fingerMoved(id, x, y);
        devices_.fingerUp(id);
    }
}

void InputSystem::fingerDown(FingerId id, float x, float y) {
    // The on-screen controls get first claim on the finger. The devices record the name of the
    // control that took it, or an empty name when none did.
    const std::optional<std::size_t> control = touch_.fingerDown(id, x, y, areasTake(x, y));
    devices_.fingerDown(id, x, y, control ? touch_.states()[*control].name : std::string());
}

void InputSystem::handleWindow(const SDL_Event& event) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            setScreenSize(static_cast<float>(event.window.data1), static_cast<float>(event.window.data2));
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Releases may go to another window from here on, so nothing is left held.
            releaseAll();
            // A wanted lock stays off after focus returns, until a left press or the end of the
            // last hold. If no lock was wanted, there is nothing to free and the flag is cleared.
            freedByPlayer_ = cursorWanted_;
            break;
        default:
            break;
    }
}

void InputSystem::handleControllerAdded(int deviceIndex) {
    if (!SdlLibrary::loaded() || sdl().WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
        return;
    }
    SDL_GameController* controller = sdl().GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        log_.warning(std::string("input: cannot open game controller: ") + sdl().GetError());
        return;
    }
    // The added event carries a device index, which can shift as devices come and go. The instance
    // id stays with the controller and is what the later axis, button and removal events carry, so
    // it is the key.
    const int instance = sdl().JoystickInstanceID(sdl().GameControllerGetJoystick(controller));
    if (controllers_.contains(instance)) {
        sdl().GameControllerClose(controller);  // SDL counts opens; one is kept
        return;
    }
    controllers_[instance] = controller;
    const char* name = sdl().GameControllerName(controller);
    log_.info(std::string("input: game controller connected: ") + (name ? name : "unnamed"));
}

void InputSystem::handleControllerRemoved(int instance) {
    // Done before the lookup, so the state of a pad that was never opened here is dropped as well.
    devices_.padRemoved(instance);
    auto it = controllers_.find(instance);
    if (it != controllers_.end()) {
        sdl().GameControllerClose(static_cast<SDL_GameController*>(it->second));
        controllers_.erase(it);
        log_.info("input: game controller disconnected");
    }
}

bool InputSystem::touchFirstPlatform() {
#if defined(__ANDROID__) || (defined(__APPLE__) && TARGET_OS_IPHONE)
    return true;
#else
    return false;
#endif
}

void InputSystem::holdCursorFree() {
    ++freeHolds_;
}

void InputSystem::releaseCursorHold() {
    // Only the release that brings the count to 0 clears the flag: with two holds, the first
    // release leaves 1 and changes nothing else. A release without a hold is ignored, so the count
    // never goes negative.
    if (freeHolds_ > 0 && --freeHolds_ == 0) {
        freedByPlayer_ = false;  // play resumes where the panel took over
    }
}

// The two mouse flags go as well; otherwise a later left release would be used up by a press that
// no longer exists.
void InputSystem::releaseAll() {
    mouseIsFinger_ = false;
    mouseOnInterface_ = false;
    touch_.releaseAll();
    devices_.releaseAll();
}

// The order matters: evaluate() reads the devices and on-screen controls just taken into the
// snapshot, and back is read from those same devices.
void InputSystem::beginFrame() {
    // Written in place: the snapshot's buffers and named entries are reused from frame to frame.
    devices_.takeFrame(mapping_.stickDeadZone(), snapshot_.devices_);
    touch_.takeFrame(snapshot_.touchControls_);
    snapshot_.evaluate(mapping_, buttonOverrides_, axisOverrides_);
    // Cleared only after evaluate() has read them, so a directly set press or release is not
    // offered again in the next frame, while the held state stays.
    for (ButtonState& state : buttonOverrides_) {
        state.clearEdges();
    }
    const auto& keys = snapshot_.devices_.keys;
    const auto& pad = snapshot_.devices_.gamepad;
    snapshot_.back_ = keys[SDL_SCANCODE_ESCAPE].pressed || keys[SDL_SCANCODE_AC_BACK].pressed ||
                      pad.button(GamepadButton::B).pressed || pad.button(GamepadButton::Back).pressed;
    // Back frees the cursor only if a lock is wanted. If the same press closes the last panel,
    // releaseCursorHold() clears the flag again and the lock returns.
    if (snapshot_.back_ && cursorWanted_) {
        freedByPlayer_ = true;
    }
    backTaken_ = false;
}

bool InputSystem::takeBack() {
    // Only this method looks at the taken flag; the snapshot's backPressed() stays true for the
    // whole frame.
    if (!snapshot_.backPressed() || backTaken_) {
        return false;
    }
    backTaken_ = true;
    return true;
}

void InputSystem::setScreenSize(float width, float height) {
    // Written as a negation so that NaN, which fails every comparison, is refused too. Finger
    // positions are multiplied by this size and injectTouch() divides by it, so it must stay
    // finite and above 0.
    if (!(width > 0.0f && height > 0.0f && std::isfinite(width) && std::isfinite(height))) {
        log_.warning("input: screen size " + std::to_string(width) + "x" + std::to_string(height) +
                     " refused; it stays " + std::to_string(touch_.screenWidth()) + "x" +
                     std::to_string(touch_.screenHeight()));
        return;
    }
    touch_.setScreenSize(width, height);
}

// The zeroed event has a repeat count of 0, so handle() takes every injected down as a real one.
void InputSystem::injectKey(int scancode, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    // Without a window SDL has no keyboard layout to turn a key into a symbol; nothing headless reads one.
    if (SdlLibrary::loaded()) {
        event.key.keysym.sym = sdl().GetKeyFromScancode(event.key.keysym.scancode);
    }
    handle(event);
}

void InputSystem::injectKey(std::string_view keyName, bool down) {
    const SDL_Scancode scancode = KeyNames::scancode(keyName);
    if (scancode == SDL_SCANCODE_UNKNOWN) {
        log_.warning("input: no key named \"" + std::string(keyName) + "\" to inject");
        return;
    }
    injectKey(scancode, down);
}

void InputSystem::injectMouseMove(float x, float y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = static_cast<int>(std::lround(x));
    event.motion.y = static_cast<int>(std::lround(y));
    // The motion is measured from the last known position: from 100 to 150.4 gives x 150 and a
    // motion of 50, and handleMouseMotion() then keeps 150.
    event.motion.xrel = static_cast<int>(std::lround(x - mouseX_));
    event.motion.yrel = static_cast<int>(std::lround(y - mouseY_));
    handle(event);
}

// Moves the view without moving the pointer: the position is sent unchanged and only the relative
// part differs. Deltas become whole numbers, so 2.6 arrives as 3.
void InputSystem::injectMouseMotion(float deltaX, float deltaY) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = static_cast<int>(std::lround(mouseX_));
    event.motion.y = static_cast<int>(std::lround(mouseY_));
    event.motion.xrel = static_cast<int>(std::lround(deltaX));
    event.motion.yrel = static_cast<int>(std::lround(deltaY));
    handle(event);
}

// Clicks where the mouse last was, so move it first. A left press goes through leftPressTaken()
// and may end up with a control or the interface.
void InputSystem::injectMouseButton(MouseButton button, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = sdlMouseButton(button);
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = static_cast<int>(std::lround(mouseX_));
    event.button.y = static_cast<int>(std::lround(mouseY_));
    handle(event);
}

void InputSystem::injectWheel(float notches) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = static_cast<int>(std::lround(notches));
    // handle() reads the precise value, so a part of a notch such as 0.4 gets through although the
    // whole-number field rounds to 0.
    event.wheel.preciseY = notches;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    handle(event);
}

void InputSystem::injectTouch(TouchPhase phase, std::int64_t finger, float x, float y) {
    SDL_Event event{};
    event.type = phase == TouchPhase::Began   ? SDL_FINGERDOWN
                 : phase == TouchPhase::Ended ? SDL_FINGERUP
                                              : SDL_FINGERMOTION;
    // Any id other than SDL_MOUSE_TOUCHID will do; with that one handleFinger() would drop the
    // event.
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = finger;
    // handleFinger() multiplies by the same size, which restores the pixels.
    event.tfinger.x = x / touch_.screenWidth();
    event.tfinger.y = y / touch_.screenHeight();
    event.tfinger.pressure = phase == TouchPhase::Ended ? 0.0f : 1.0f;
    handle(event);
}

void InputSystem::injectGamepadAxis(GamepadAxis axis, float value) {
    // NaN would pass through the clamp below and has no defined integer value.
    if (!std::isfinite(value)) {
        return;
    }
    SDL_Event event{};
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.which = kInjectedPad;
    event.caxis.axis = static_cast<std::uint8_t>(axis);
    // Back into SDL's range, with y downwards as SDL reports it.
    const bool vertical = axis == GamepadAxis::LeftY || axis == GamepadAxis::RightY;
    // padAxisValue() undoes this: LeftY at 0.5 becomes -16383.5, is rounded to -16384 and reads
    // back as about 0.50002. Values beyond -1 to 1 are clamped so that they fit 16 bits.
    const float sdl = std::clamp(vertical ? -value : value, -1.0f, 1.0f) * kAxisRange;
    event.caxis.value = static_cast<std::int16_t>(std::lround(sdl));
    handle(event);
}

void InputSystem::injectGamepadButton(GamepadButton button, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    event.cbutton.which = kInjectedPad;
    event.cbutton.button = static_cast<std::uint8_t>(button);
    event.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    handle(event);
}

void InputSystem::setButton(std::string_view name, bool held) {
    const std::size_t id = snapshot_.buttonNames_.add(name);
    // Grows just far enough: index 7 with three entries makes eight, the new ones in their default
    // state. The list may be shorter than the names, which evaluate() allows.
    if (id >= buttonOverrides_.size()) {
        buttonOverrides_.resize(id + 1);
    }
    ButtonState& state = buttonOverrides_[id];
    held ? state.press() : state.release();
}

void InputSystem::setAxis(std::string_view name, float value) {
    // Refused here because the value would replace the devices' reading in every frame until
    // cleared.
    if (!std::isfinite(value)) {
        log_.warning("input: axis \"" + std::string(name) +
                     "\" set to a value that is not a number; ignored");
        return;
    }
    const std::size_t id = snapshot_.axisNames_.add(name);
    if (id >= axisOverrides_.size()) {
        axisOverrides_.resize(id + 1);
    }
    axisOverrides_[id] = value;
}

void InputSystem::clearAxis(std::string_view name) {
    // Looked up rather than added, so clearing an unknown name creates no control.
    const auto id = snapshot_.axisNames_.find(name);
    if (id && *id < axisOverrides_.size()) {
        // No value hands the axis back to its devices; setting 0 would keep it pinned at 0.
        axisOverrides_[*id].reset();
    }
}

void InputSystem::clearOverrides() {
    for (ButtonState& state : buttonOverrides_) {
        // Buttons are let go the way setButton() does it, and both lists keep their length, so
        // indices stay valid.
        state.release();
    }
    std::fill(axisOverrides_.begin(), axisOverrides_.end(), std::nullopt);
}

}  // namespace fl
