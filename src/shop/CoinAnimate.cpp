#include "shop/CoinAnimate.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "core/SoundService.h"
#include "platform/Engine.h"

namespace fl {

void CoinAnimate::describe(TypeBuilder<CoinAnimate>& t) {
    t.field("texts", &CoinAnimate::texts);
}

void CoinAnimate::onEnabled() {
    for (std::size_t i = 0; i < texts.size(); ++i) {
        startRoutine(countUp(texts[i], i + 1 == texts.size()), "CountUp");
    }
}

int CoinAnimate::stepFor(int amount) {
    int step = 0;
    if (amount <= 999) {
        step = amount / 30;
    } else if (amount <= 2999) {
        step = amount / 50;
    } else if (amount == 3000 || amount >= 5000) {
        step = amount / 100 + 300;
    } else {
        step = amount / 100;
    }
    return std::max(step, 1);
}

std::optional<int> CoinAnimate::amountOf(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || at != end || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// The amount is read once the first wait is over: a panel shown before its amount is written still counts
// up to the amount it then holds. A label that holds no whole number is left as it is.
Routine CoinAnimate::countUp(Handle<Text> label, bool last) {
    co_await waitSeconds(kStartDelay);
    const Text* shown = label.get();
    const std::optional<int> amount = shown != nullptr ? amountOf(shown->text) : std::nullopt;
    if (!amount) {
        co_return;
    }
    const int step = stepFor(*amount);
    label.get()->text.clear();
    co_await waitRealSeconds(kClearedPause);
    long long running = 0;
    while (Text* text = label.get()) {
        if (running > *amount) {
            text->text = std::to_string(*amount);
            co_return;
        }
        running += step;
        text->text = std::to_string(running);
        if (last) {
            SoundService::get().PlaySound(kTickSound);
        }
        co_await waitRealSeconds(kTickPause);
    }
}

}  // namespace fl
