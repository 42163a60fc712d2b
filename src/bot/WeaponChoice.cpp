#include "bot/WeaponChoice.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace fl {

namespace {

constexpr int kMostShown = 1000000;

// A number at the end of text[0, end) that stands on its own (a space or the start before it): its
// value and where it begins.
std::optional<std::pair<int, std::size_t>> numberBefore(const std::string& text, std::size_t end) {
    std::size_t begin = end;
    while (begin > 0 && text[begin - 1] >= '0' && text[begin - 1] <= '9') {
        --begin;
    }
    if (begin == end || (begin > 0 && text[begin - 1] != ' ')) {
        return std::nullopt;
    }
    int value = 0;
    for (std::size_t i = begin; i < end; ++i) {
        value = std::min(value * 10 + (text[i] - '0'), kMostShown);
    }
    return std::pair{value, begin};
}

std::size_t skipSpacesBack(const std::string& text, std::size_t end) {
    while (end > 0 && text[end - 1] == ' ') {
        --end;
    }
    return end;
}

}  // namespace

// Read from the end, so a name with digits in it ("M4A1  30 / 90") keeps them.
CounterReading CounterReading::parse(const std::string& text) {
    CounterReading r;
    std::size_t end = skipSpacesBack(text, text.size());
    const auto last = numberBefore(text, end);
    if (last) {
        end = skipSpacesBack(text, last->second);
        const auto first = end > 0 && text[end - 1] == '/' ? numberBefore(text, skipSpacesBack(text, end - 1))
                                                           : std::nullopt;
        r.magazine = first ? first->first : last->first;
        if (first) {
            r.reserve = last->first;
            end = first->second;
        }
    }
    end = skipSpacesBack(text, end);
    const std::size_t begin = std::min(text.find_first_not_of(' '), end);
    r.name = text.substr(begin, end - begin);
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
