// Cost of turning a frame's input into the snapshot and reading it by name as the player's input
// component does, against the floor of copying the devices' state alone.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <SDL.h>

#include "platform/input/InputSystem.h"
#include "platform/services/Log.h"

namespace {

// The names one player frame reads.
const std::vector<std::string> kButtons = {"Left",
                                           "Right",
                                           "Forward",
                                           "Back",
                                           "Fire",
                                           "Zoom",
                                           "Reload",
                                           "Fire Mode",
                                           "Jump",
                                           "Crouch",
                                           "Prone",
                                           "Lean Left",
                                           "Lean Right",
                                           "Use",
                                           "Toggle Camera",
                                           "Throw Grenade",
                                           "Melee Attack",
                                           "Toggle Flashlight",
                                           "Holster Weapon",
                                           "Drop Weapon",
                                           "Bullet Time",
                                           "Toggle Deadzone Aiming",
                                           "Help",
                                           "Main Menu",
                                           "Pause",
                                           "Select Next Weapon",
                                           "Select Previous Weapon",
                                           "Select Next Grenade",
                                           "Select Weapon 1",
                                           "Select Weapon 2"};
// Like the button names, these are std::string objects built once, so the timed loop passes ready
// strings and doesn't construct them from literals.
const std::vector<std::string> kAxes = {"Joystick Move X", "Joystick Move Y",   "Joystick Look X",
                                        "Joystick Look Y", "Mouse X",           "Mouse Y",
                                        "Xbox R Trigger",  "Xbox L Trigger",    "Xbox Dpad X",
                                        "Xbox Dpad Y",     "Mouse Scroll Wheel"};

// The copied frame carries two touches, as many as the busy benchmark holds down, so the floor
// includes copying the touch list as well as the fixed fields.
void BM_CopyDeviceStateOnly(benchmark::State& state) {
    fl::DeviceFrame live;
    fl::DeviceFrame frame;
    live.touches.resize(2);
    for (auto _ : state) {
        frame = live;
        // Nothing else reads the copy, so without these two calls the compiler could drop the
        // assignment and time an empty loop.
        benchmark::DoNotOptimize(frame);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyDeviceStateOnly);

// Nothing is injected here, so the time is what beginFrame costs over the default mapping when no
// input arrives.
void BM_InputFrameIdle(benchmark::State& state) {
    fl::Log log;
    fl::InputSystem input(fl::InputMapping::defaults(), log);
    for (auto _ : state) {
        input.beginFrame();
        benchmark::DoNotOptimize(input.snapshot());
    }
}
BENCHMARK(BM_InputFrameIdle);

// A busy frame: a stick finger and a fire finger moving, the mouse moving, a key changing, then every
// named read of a player frame.
void BM_InputFrameBusyWithPlayerReads(benchmark::State& state) {
    fl::Log log;
    fl::InputSystem input(fl::InputMapping::defaults(), log);
    input.setTouchControlsEnabled(true);
    // Both names must exist among the touch controls, as the results are dereferenced at once. The
    // rectangles are copied out here, which keeps the lookup by name out of the timed loop.
    const fl::Rect move = input.touchControls().find("Move")->rect;
    const fl::Rect fire = input.touchControls().find("Fire")->rect;
    // Each finger goes down once, at the centre of its control. The loop then sends only Moved for
    // the same ids and never lifts them, so both stay down for the whole run.
    input.injectTouch(fl::TouchPhase::Began, 1, move.x + move.width / 2, move.y + move.height / 2);
    input.injectTouch(fl::TouchPhase::Began, 2, fire.x + fire.width / 2, fire.y + fire.height / 2);
    bool down = false;
    float wiggle = 1.0f;
    for (auto _ : state) {
        // Flipping both values makes every frame differ from the last: the first has wiggle -1 and
        // W down, the second +1 and W up, so the stick finger shifts by 2 in x each time and the
        // key changes on every frame.
        wiggle = -wiggle;
        down = !down;
        input.injectTouch(fl::TouchPhase::Moved, 1, move.x + move.width / 2 + wiggle, move.y + 4);
        input.injectTouch(fl::TouchPhase::Moved, 2, fire.x + fire.width / 2,
                          fire.y + fire.height / 2 + wiggle);
        input.injectMouseMotion(wiggle * 3, 2);
        input.injectKey(SDL_SCANCODE_W, down);
        // The events are injected before this call so that they count towards the snapshot read
        // below.
        input.beginFrame();
        const fl::InputSnapshot& s = input.snapshot();
        int held = 0;
        float sum = 0.0f;
        for (const std::string& name : kButtons) {
            const fl::ButtonState b = s.button(name);
            // Adding all three fields keeps each of them read; the total isn't a number of buttons
            // held.
            held += b.held + b.pressed + b.released;
        }
        for (const std::string& name : kAxes) {
            sum += s.axis(name);
        }
        // Using both totals stops the compiler from discarding the 30 button and 11 axis reads.
        benchmark::DoNotOptimize(held);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_InputFrameBusyWithPlayerReads);

}  // namespace
