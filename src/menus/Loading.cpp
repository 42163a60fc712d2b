/*
 * Dresses a loading panel with one random picture and one random tip when it starts, and sets its
 * timer back to the full time on each enabling. Later enablings keep the picture and tip already
 * drawn.
 */
#include "menus/Loading.h"

#include "platform/Engine.h"

namespace fl {

namespace {
constexpr float kPanelSeconds = 5.0f;
}

void Loading::describe(TypeBuilder<Loading>& t) {
    t.field("loadingBackGrounds", &Loading::loadingBackGrounds)
        .field("loadingImageComponent", &Loading::loadingImageComponent)
        .field("TextforTips", &Loading::TextforTips)
        .field("AllTips", &Loading::AllTips)
        .field("timeLeft", &Loading::timeLeft);
}

void Loading::onEnabled() {
    timeLeft = kPanelSeconds;
}

void Loading::onStarted() {
    timeLeft = kPanelSeconds;
    showRandomBackground();
    showRandomTip();
}

// An empty list has nothing to draw from: the panel keeps what it shows.
void Loading::showRandomBackground() {
    if (loadingBackGrounds.empty()) {
        return;
    }
    // The result is used directly as an index, so the upper bound must be exclusive: three
    // pictures give 0, 1 or 2.
    const int index = engine().random().range(0, static_cast<int>(loadingBackGrounds.size()));
    if (Image* image = loadingImageComponent.get()) {
        image->picture = loadingBackGrounds[static_cast<std::size_t>(index)];
    }
}

void Loading::showRandomTip() {
    if (AllTips.empty()) {
        return;
    }
    const int index = engine().random().range(0, static_cast<int>(AllTips.size()));
    // Without a text component the drawn tip is dropped.
    if (Text* text = TextforTips.get()) {
        text->text = AllTips[static_cast<std::size_t>(index)];
    }
}

}  // namespace fl
