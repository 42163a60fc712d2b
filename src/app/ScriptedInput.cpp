/*
 * Turns texts such as NAME@FROM-TO into timed controls and plays them into the input system as the
 * run's clock advances. Parsing fills one control per text, and the names can then be checked
 * against the input mapping before a run. At each call of frame the whole list is weighed against
 * the time given, buttons and axes are set or let go, and then the player's position and new shots
 * are logged. Between calls only the logging keeps changing state: the next time due, the weapon
 * last seen and its shot count.
 */
#include "app/ScriptedInput.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "app/DecimalText.h"
#include "platform/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider.h"
#include "platform/world/GameObject.h"
#include "player/CameraControl.h"
#include "weapons/PlayerWeapons.h"
#include "weapons/WeaponBehavior.h"

namespace fl {

namespace {

bool parseNumber(const std::string& text, double& out) {
    const std::optional<double> value = decimalNumber(text);
    out = value.value_or(0.0);
    return value.has_value();
}

}  // namespace

// Splits from the right: the last @ ends the name, then the first dash parts the span, then the
// last = parts the value. For an axis, Turn=-0.5@1-2.5 gives the span 1 to 2.5, the value -0.5 and
// the name Turn. On failure the returned text says why, and out may already hold the span, so it
// is to be used only when nothing is returned.
std::optional<std::string> parseScriptedControl(const std::string& text, bool isAxis, ScriptedControl& out) {
    const auto at = text.rfind('@');
    if (at == std::string::npos || at == 0) {
        return "expected NAME" + std::string(isAxis ? "=VALUE" : "") + "@FROM-TO";
    }
    const std::string span = text.substr(at + 1);
    const auto dash = span.find('-');
    if (dash == std::string::npos || !parseNumber(span.substr(0, dash), out.from) ||
        !parseNumber(span.substr(dash + 1), out.to) || out.from < 0.0 || out.to < out.from) {
        return "the span " + span + " is not FROM-TO in seconds with FROM ≤ TO";
    }
    std::string name = text.substr(0, at);
    if (isAxis) {
        const auto eq = name.rfind('=');
        double value = 0.0;
        if (eq == std::string::npos || eq == 0 || !parseNumber(name.substr(eq + 1), value)) {
            return "expected NAME=VALUE@FROM-TO";
        }
        if (value < -1.0 || value > 1.0) {
            return "the axis value " + name.substr(eq + 1) + " is outside -1…1";
        }
        out.axis = static_cast<float>(value);
        name = name.substr(0, eq);
    }
    out.name = name;
    return std::nullopt;
}

// An axis is looked up only among the axes and a button only among the buttons, so a name bound as
// the other sort counts as unknown. The set gives each name once, in sorted order.
std::vector<std::string> ScriptedInput::unknownNames(Engine& engine) const {
    const InputMapping& mapping = engine.input().mapping();
    std::set<std::string> unknown;
    for (const ScriptedControl& c : controls_) {
        const bool known = c.axis ? std::any_of(mapping.axes().begin(), mapping.axes().end(),
                                                [&](const NamedAxis& a) { return a.name == c.name; })
                                  : std::any_of(mapping.buttons().begin(), mapping.buttons().end(),
                                                [&](const NamedButton& b) { return b.name == c.name; });
        if (!known) {
            unknown.insert(c.name);
        }
    }
    return {unknown.begin(), unknown.end()};
}

void ScriptedInput::frame(Engine& engine, double runSeconds) {
    if (controls_.empty()) {
        return;
    }
    InputSystem& input = engine.input();
    // A name is held or set while any of its spans covers the moment; otherwise it is let go.
    std::set<std::string> held;
    std::set<std::string> setAxes;
    for (const ScriptedControl& c : controls_) {
        // The end is left out, so of the spans 0-1 and 1-2 only the second covers 1.0.
        const bool on = runSeconds >= c.from && runSeconds < c.to;
        if (c.axis) {
            if (on) {
                input.setAxis(c.name, *c.axis);
                setAxes.insert(c.name);
            }
        } else if (on) {
            held.insert(c.name);
        }
    }
    // Letting go waits until every span has been weighed; done in the first loop, an expired span
    // could release a name that another span still holds.
    for (const ScriptedControl& c : controls_) {
        if (c.axis && !setAxes.contains(c.name)) {
            input.clearAxis(c.name);
        } else if (!c.axis) {
            input.setButton(c.name, held.contains(c.name));
        }
    }
    logPlayer(engine, runSeconds);
    logShots(engine);
}

void ScriptedInput::logPlayer(Engine& engine, double runSeconds) {
    // The small margin lets a clock that lands a hair under a whole second through rounding still
    // count as having reached it.
    if (runSeconds + 1e-9 < nextLog_) {
        return;
    }
    // Moved on before the player is looked for, so a second without one is skipped, not logged
    // late.
    nextLog_ += 1.0;
    const CameraControl* camera = CameraControl::main();
    const GameObject* player = camera ? camera->playerObject() : nullptr;
    if (player == nullptr) {
        return;
    }
    const Vector3 p = player->transform().position();
    char line[96];
    std::snprintf(line, sizeof line, "Player at %.2f, %.2f, %.2f (t %.1f s)", p.x, p.y, p.z, runSeconds);
    engine.log().info(line);
}

namespace {

const WeaponBehavior* weaponInHand() {
    const CameraControl* camera = CameraControl::main();
    const PlayerWeapons* weapons =
        camera != nullptr ? camera->gameObject().getComponentInChildren<PlayerWeapons>() : nullptr;
    return weapons != nullptr ? weapons->current() : nullptr;
}

// What one shot struck, one name per thing hit: "Wall, EnemySoldier(Clone)/Head", or "nothing".
std::string struckBy(const WeaponBehavior& weapon) {
    std::string struck;
    const GameObject* last = nullptr;
    for (const ShotEffect& effect : weapon.lastShotEffects()) {
        const GameObject* hit = effect.collider != nullptr ? &effect.collider->gameObject() : nullptr;
        // Neighbouring impacts on one object give its name once; effects of other kinds or without
        // a collider add nothing.
        if (effect.kind != ShotEffect::Kind::Impact || hit == nullptr || hit == last) {
            continue;
        }
        last = hit;
        const GameObject* parent =
            hit->transform().parent() != nullptr ? &hit->transform().parent()->gameObject() : nullptr;
        struck +=
            (struck.empty() ? "" : ", ") + (parent != nullptr ? parent->name() + "/" : "") + hit->name();
    }
    return struck.empty() ? "nothing" : struck;
}

}  // namespace

void ScriptedInput::logShots(Engine& engine) {
    const WeaponBehavior* weapon = weaponInHand();
    if (weapon == nullptr) {
        return;
    }
    // A weapon taken in hand starts from the shots it has fired so far.
    if (weapon->gameObject().name() != weaponLogged_) {
        weaponLogged_ = weapon->gameObject().name();
        shotsLogged_ = weapon->shotsFired();
        return;
    }
    if (weapon->shotsFired() == shotsLogged_) {
        return;
    }
    shotsLogged_ = weapon->shotsFired();
    engine.log().info("Shot " + std::to_string(shotsLogged_) + " with " + weapon->gameObject().name() +
                      ": hit " + struckBy(*weapon));
}

}  // namespace fl
