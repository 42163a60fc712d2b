/*
 * Queues labels, stamped with the depth set at that moment.
 */
#include "platform/ui/Gui.h"

namespace fl {

void Gui::label(const Rect& rect, std::string text, std::string style) {
    labels_.push_back({rect, std::move(text), std::move(style), depth_});
}

}  // namespace fl
