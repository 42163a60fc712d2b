/*
 * Builds a scene's render settings by starting from the struct's defaults and overwriting only the
 * values that read cleanly. A missing or malformed "render" entry ends the work early with the
 * defaults. Otherwise a bad value costs one warning and leaves its own field alone while the
 * others are still read, and a last pass warns about keys nobody reads.
 */
#include "platform/render/RenderSettings.h"

#include <cmath>

#include "platform/services/Log.h"

namespace fl {

namespace {

// Writes `out` only after every component has passed, so a bad array leaves the caller's default
// whole. [0.2, 0.4, 0.8] comes out with alpha 1; numbers outside 0 to 1 are kept as given.
bool readColor(const Json& j, Color& out) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) {
        return false;
    }
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number() || !std::isfinite(j[i].get<float>())) {
            return false;
        }
        c[i] = j[i].get<float>();
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

}  // namespace

RenderSettings RenderSettings::fromScene(const Json& sceneSettings, Log& log) {
    RenderSettings s;
    const auto it = sceneSettings.find("render");
    if (it == sceneSettings.end()) {
        return s;
    }
    if (!it->is_object()) {
        log.warning("Render: the scene's render settings are not an object; defaults are used");
        return s;
    }
    // The pointers aim into `s`, so readColor() replaces the defaults in place.
    const std::pair<const char*, Color*> colors[] = {{"ambientSky", &s.ambientSky},
                                                     {"ambientGround", &s.ambientGround},
                                                     {"skyTop", &s.skyTop},
                                                     {"skyHorizon", &s.skyHorizon},
                                                     {"skyGround", &s.skyGround}};
    for (const auto& [key, color] : colors) {
        if (const auto c = it->find(key); c != it->end() && !readColor(*c, *color)) {
            log.warning(std::string("Render: render setting ") + key +
                        " is not a colour; the default is used");
        }
    }
    if (const auto f = it->find("fogDensity"); f != it->end()) {
        // The kind is checked first, so the conversion is asked only of numbers.
        const bool ok = f->is_number() && std::isfinite(f->get<float>()) && f->get<float>() >= 0.0f;
        if (ok) {
            s.fogDensity = f->get<float>();
        } else {
            log.warning("Render: render setting fogDensity is not a number of 0 or more; no fog");
        }
    }
    // A new setting must be listed in kKnown as well as read above, or it works but is still
    // reported as unknown.
    for (const auto& [key, value] : it->items()) {
        static constexpr const char* kKnown[] = {"ambientSky", "ambientGround", "skyTop",
                                                 "skyHorizon", "skyGround",     "fogDensity"};
        bool known = false;
        for (const char* k : kKnown) {
            known = known || key == k;
        }
        if (!known) {
            log.warning("Render: unknown render setting " + key);
        }
    }
    return s;
}

}  // namespace fl
