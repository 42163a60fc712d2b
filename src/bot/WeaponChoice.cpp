#include "bot/WeaponChoice.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace fl {

namespace {

std::vector<int> numbersIn(const std::string& text) {
    std::vector<int> out;
    int value = -1;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            value = std::min((value < 0 ? 0 : value * 10) + (c - '0'), 1000000);
        } else if (value >= 0) {
            out.push_back(value);
            value = -1;
        }
    }
    if (value >= 0) {
        out.push_back(value);
    }
    return out;
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    const auto last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

}  // namespace

CounterReading CounterReading::parse(const std::string& text) {
    CounterReading r;
    const auto digit = text.find_first_of("0123456789");
    r.name = trimmed(text.substr(0, digit));
    if (digit == std::string::npos) {
        return r;
    }
    const std::vector<int> numbers = numbersIn(text.substr(digit));
    r.magazine = numbers.front();
    if (numbers.size() >= 2) {
        r.reserve = numbers[1];
    }
    return r;
}

// Rounds are counted off the magazine while the same weapon stays in hand; a hit is the marker coming up.
void WeaponChoice::note(const CounterReading& counter, bool hitMarkerShown) {
    const bool markerCameUp = hitMarkerShown && !markerShown_;
    markerShown_ = hitMarkerShown;
    const CounterReading before = std::exchange(last_, counter);
    if (counter.name.empty()) {
        return;
    }
    Record& r = weapons_[counter.name];
    if (counter.gun()) {
        r.magazine = std::max(r.magazine, *counter.magazine);
        if (before.name == counter.name && before.gun() && *before.magazine > *counter.magazine) {
            r.rounds += *before.magazine - *counter.magazine;
        }
        r.hits += markerCameUp ? 1 : 0;
    }
    r.dry = r.dry || counter.dry();
}

// Any gun not yet tried, the largest magazine first; once all are, the one that landed the most.
std::optional<std::string> WeaponChoice::best() const {
    std::optional<std::string> pick;
    const auto better = [](const Record& a, const Record& b) {
        if (a.tried() != b.tried()) {
            return !a.tried();
        }
        return a.tried() ? a.landed() > b.landed() : a.magazine > b.magazine;
    };
    for (const auto& [name, r] : weapons_) {
        if (r.magazine > 0 && !r.dry && (!pick || better(r, weapons_.at(*pick)))) {
            pick = name;
        }
    }
    return pick;
}

WeaponChoice::Tap WeaponChoice::wayTo(const std::string& name, const std::string& from) const {
    const auto at = [&](const std::string& n) { return std::find(order_.begin(), order_.end(), n); };
    if (at(name) == order_.end() || at(from) == order_.end()) {
        return Tap::Next;
    }
    const auto n = static_cast<long>(order_.size());
    const long ahead = ((at(name) - at(from)) % n + n) % n;
    return ahead <= n - ahead ? Tap::Next : Tap::Previous;
}

// After a tap, wait for the counter to show another weapon and for it to be drawn, or give up waiting
// when nothing comes.
bool WeaponChoice::waitingForDraw(const CounterReading& counter, double now) {
    if (tapped_ && counter.name == nameAtTap_ && now < lastTap_ + kGiveUpAfter) {
        return true;
    }
    if (tapped_) {
        tapped_ = false;
        readyAt_ = now + kSettle;
    }
    return now < readyAt_;
}

WeaponChoice::Tap WeaponChoice::tap(const CounterReading& counter, bool hitMarkerShown, double now) {
    note(counter, hitMarkerShown);
    if (held_) {
        held_ = false;  // a tap is one frame down, then up again
        return Tap::None;
    }
    if (waitingForDraw(counter, now)) {
        return Tap::None;
    }
    if (!surveyed_) {
        survey(counter);
    } else {
        chosen_ = best();
    }
    if (surveyed_ && (!chosen_ || counter.name == *chosen_)) {
        return Tap::None;
    }
    tapped_ = held_ = true;
    nameAtTap_ = counter.name;
    lastTap_ = now;
    ++taps_;
    return surveyed_ ? wayTo(*chosen_, counter.name) : Tap::Next;
}

// The survey is over once a tap brings back a weapon already seen: the inventory has come round.
void WeaponChoice::survey(const CounterReading& counter) {
    if (counter.name.empty()) {
        surveyed_ = taps_ >= kMostTaps;
        return;
    }
    const bool repeat = std::find(order_.begin(), order_.end(), counter.name) != order_.end();
    if (!repeat) {
        order_.push_back(counter.name);
    }
    surveyed_ = (repeat && counter.name != nameAtTap_) || taps_ >= kMostTaps;
    if (surveyed_) {
        chosen_ = best();
    }
}

}  // namespace fl
