/*
 * Turns a list of laid-out interface elements into lines of text. After four header lines,
 * describe goes through the list in the order given and sends each control of an element through
 * writeControl, which adds its path, rounded rectangle and state. An element's text comes last,
 * folded to one line so that its breaks cannot split the report's line.
 */
#include "platform/ui/UiReport.h"

#include <cmath>
#include <sstream>

#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/world/GameObject.h"

namespace fl {

namespace {

void writeRect(std::ostringstream& out, const Rect& r) {
    out << ' ' << std::lround(r.x) << ' ' << std::lround(r.y) << ' ' << std::lround(r.width) << ' '
        << std::lround(r.height);
}

void writeControl(std::ostringstream& out, const char* kind, const UiElement& e, bool interactable,
                  const Slider* slider = nullptr) {
    out << kind << ' ' << UiReport::pathOf(*e.object);
    // A clipped control is reported by its visible part, since a press outside the clip does not
    // reach it.
    writeRect(out, e.clipped ? e.rect.intersection(e.clip) : e.rect);
    if (slider != nullptr) {
        out << ' ' << slider->value;
    }
    out << (interactable ? "" : " disabled") << '\n';
}

std::string oneLine(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\n') {
            // Written as two characters, a backslash and an n. Carriage returns are dropped, so a
            // CR LF pair counts as one break.
            out += "\\n";
        } else if (c != '\r') {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::string UiReport::pathOf(const GameObject& object) {
    std::string path = object.name();
    for (const Transform* t = object.transform().parent(); t != nullptr; t = t->parent()) {
        path = t->gameObject().name() + "/" + path;
    }
    return path;
}

std::string UiReport::describe(const UiReportHeader& header, const std::vector<UiElement>& shown) {
    std::ostringstream out;
    out << "scene " << header.scene << ' ' << header.sceneName << '\n'
        << "cursor " << (header.cursorLocked ? "locked" : "free") << ' '
        << (header.cursorShown ? "shown" : "hidden") << '\n'
        << "time-scale " << header.timeScale << '\n'
        << "touch-controls " << (header.touchControlsShown ? "shown" : "hidden") << '\n';
    // One element may give several lines: a button that also has text gives both a button line and
    // a text line.
    for (const UiElement& e : shown) {
        if (e.button != nullptr) {
            writeControl(out, "button", e, e.button->interactable);
        }
        if (e.slider != nullptr) {
            writeControl(out, "slider", e, e.slider->interactable, e.slider);
        }
        if (e.toggle != nullptr) {
            writeControl(out, "toggle", e, e.toggle->interactable);
        }
        if (e.scrollView != nullptr) {
            writeControl(out, "scroll", e, true);
        }
        if (e.text != nullptr && !e.text->text.empty()) {
            out << "text " << pathOf(*e.object);
            writeRect(out, e.rect);
            out << ' ' << oneLine(e.text->text) << '\n';
        }
    }
    return out.str();
}

}  // namespace fl
