#pragma once

#include <string>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/ui/UiTree.h"

namespace fl {

class GameObject;

// What the game shows and how the pointer stands, beside the interface as it is laid out.
struct UiReportHeader {
    int scene = -1;
    std::string sceneName;
    bool cursorLocked = false;
    bool cursorShown = true;
    float timeScale = 1.0f;
    bool touchControlsShown = false;
};

// A plain-text account of the shown interface, for programs that drive the game from outside, as a
// person would, and must know where a control is drawn. One line per fact, words separated by spaces:
//   scene 2 GamePlay
//   cursor free shown            (or: locked hidden)
//   time-scale 1
//   touch-controls hidden        (or: shown)
//   button Canvas/Panel/Next 590 400 240 64 [disabled]
//   slider PATH X Y W H VALUE [disabled]
//   toggle|scroll PATH X Y W H [disabled]
//   text PATH X Y W H the text, with line breaks written as \n
// Rectangles are in window pixels from the top left, in drawing order (later ones lie above).
class UiReport {
  public:
    static std::string describe(const UiReportHeader& header, const std::vector<UiElement>& shown);
    // "Canvas/Panel/Next": the names from the root down.
    static std::string pathOf(const GameObject& object);
};

}  // namespace fl
