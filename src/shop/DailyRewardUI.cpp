/*
 * Draws one day's tile of the daily rewards. Its owner gives it a day and a prize with setDay,
 * calls Initialize to fill the labels and pictures, and then sets a state and calls Refresh
 * whenever the state may have changed. Initialize has to run before the first Refresh, because it
 * keeps the plain background that a later day's tile goes back to.
 */
#include "shop/DailyRewardUI.h"

#include "platform/ui/Button.h"
#include "platform/world/GameObject.h"

namespace fl {

void DailyRewardUI::describe(TypeBuilder<DailyRewardUI>& t) {
    using D = DailyRewardUI;
    t.field("textDay", &D::textDay)
        .field("textReward", &D::textReward)
        .field("imageRewardBackground", &D::imageRewardBackground)
        .field("imageReward", &D::imageReward)
        .field("Outline", &D::Outline)
        .field("Claimed", &D::Claimed)
        .field("showRewardName", &D::showRewardName)
        .method("Initialize", &D::Initialize)
        .method("Refresh", &D::Refresh);
}

// Keeps a copy of the prize. Nothing on the tile changes until Initialize runs.
void DailyRewardUI::setDay(int dayNumber, const Reward& prize) {
    day = dayNumber;
    reward = prize;
}

void DailyRewardUI::Initialize() {
    if (Text* t = textDay.get()) {
        t->text = "Day " + std::to_string(day);
    }
    if (Text* t = textReward.get()) {
        // A number below 1 marks a prize without an amount, so the unit stands alone. Otherwise
        // 500 with the unit "Coins" reads "500 Coins" when showRewardName is set and "500" when it
        // is not.
        if (reward.reward < 1) {
            t->text = reward.unit;
        } else {
            t->text = std::to_string(reward.reward) + (showRewardName ? " " + reward.unit : std::string());
        }
    }
    if (Image* image = imageReward.get()) {
        image->picture = reward.sprite;
    }
    // The plain picture is taken only on the first call. By a later one Refresh may have put the
    // Outline or Claimed picture there, and that would be kept as the plain one.
    if (const Image* background = imageRewardBackground.get(); background != nullptr && !initialized_) {
        plainBackground_ = background->picture;
    }
    initialized_ = true;
}

// A tile of a later day shows its own background again, faded, so a new cycle does not keep the last
// cycle's marks.
void DailyRewardUI::Refresh() {
    Image* background = imageRewardBackground.get();
    switch (state) {
        case DailyRewardState::UNCLAIMED_AVAILABLE:
            if (background != nullptr) {
                background->color.a = 1.0f;
                background->picture = Outline;
            }
            setInteractable(true);
            break;
        case DailyRewardState::UNCLAIMED_UNAVAILABLE:
            if (background != nullptr) {
                background->color.a = kUnavailableAlpha;
                background->picture = plainBackground_;
            }
            setInteractable(false);
            break;
        case DailyRewardState::CLAIMED:
            if (background != nullptr) {
                // Only this state switches the background object on. The other two change just its
                // picture and alpha.
                background->gameObject().setActive(true);
                background->color.a = 1.0f;
                background->picture = Claimed;
            }
            setInteractable(false);
            break;
    }
}

void DailyRewardUI::setInteractable(bool on) {
    // A tile without a Button still gets its look from Refresh; it just cannot be pressed.
    if (Button* button = gameObject().getComponent<Button>()) {
        button->interactable = on;
    }
}

}  // namespace fl
