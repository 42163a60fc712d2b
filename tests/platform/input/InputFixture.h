/*
 * Gives input tests a real InputSystem and log without a window or an engine. A test injects
 * input, calls frame() to make it current, and reads the snapshot. Touches are aimed by control
 * name, so tests do not depend on the screen layout.
 */
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/input/InputSystem.h"
#include "platform/services/Log.h"

namespace fl::test {

// An input system with the built-in controls on a 1280×720 screen, fed events directly.
class InputFixture : public ::testing::Test {
  protected:
    // Returns a reference, so finish checking one frame's values before starting the next.
    const InputSnapshot& frame() {
        input_.beginFrame();
        return input_.snapshot();
    }
    const InputSnapshot& now() const { return input_.snapshot(); }

    // The centre of an on-screen control, in pixels.
    std::pair<float, float> centreOf(std::string_view control) const {
        const TouchControlState* c = input_.touchControls().find(control);
        // An EXPECT because ASSERT cannot be used in a function that returns a value. The test
        // goes on, so the null pointer still has to be handled below.
        EXPECT_NE(c, nullptr) << control;
        return c ? std::pair{c->rect.x + c->rect.width / 2, c->rect.y + c->rect.height / 2}
                 : std::pair{0.f, 0.f};
    }
    void touch(TouchPhase phase, std::int64_t finger, std::string_view control, float dx = 0, float dy = 0) {
        const auto [x, y] = centreOf(control);
        input_.injectTouch(phase, finger, x + dx, y + dy);
    }
    std::size_t warnings(std::string_view fragment) const {
        std::size_t n = 0;
        for (const LogLine& line : log_.lines()) {
            n += line.level == LogLevel::Warning && line.text.find(fragment) != std::string::npos;
        }
        return n;
    }

    // Must stay above input_: members are built in this order, and input_ is given the log in its
    // constructor.
    Log log_;
    InputSystem input_{InputMapping::defaults(), log_};
};

}  // namespace fl::test
