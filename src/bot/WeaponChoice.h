#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fl {

// What the ammunition counter shows: "Rifle  30 / 90", "Grenade  1", "Knife".
struct CounterReading {
    std::string name;
    std::optional<int> magazine;
    std::optional<int> reserve;  // only a weapon that reloads shows one

    static CounterReading parse(const std::string& text);
    bool gun() const { return magazine.has_value() && reserve.has_value(); }
    bool loaded() const { return gun() && *magazine > 0; }
    bool dry() const { return gun() && *magazine == 0 && *reserve == 0; }
};

// How the bot picks its weapon, as a player new to the game would: it steps through the weapons with the
// next-weapon control once, reading the counter; then it tries each gun in a fight, the largest magazine
// first, for a few rounds, watching the hit marker, and settles on the one that lands the most of its
// rounds, stepping to it the shorter way round. A gun run dry is struck off.
class WeaponChoice {
  public:
    enum class Tap { None, Next, Previous };

    // Called every frame with the counter and the hit marker as they show now: which weapon control to
    // tap this frame.
    Tap tap(const CounterReading& counter, bool hitMarkerShown, double now);
    const std::optional<std::string>& chosen() const { return chosen_; }
    bool surveyed() const { return surveyed_; }

  private:
    struct Record {
        int magazine = -1;  // the largest seen; -1 for no gun
        int rounds = 0;     // fired with it
        int hits = 0;       // of those, the ones the hit marker showed
        bool dry = false;
        bool tried() const { return rounds >= kTrialRounds; }
        float landed() const {
            return rounds > 0 ? static_cast<float>(hits) / static_cast<float>(rounds) : 0.0f;
        }
    };

    void note(const CounterReading& counter, bool hitMarkerShown);
    void survey(const CounterReading& counter);
    bool waitingForDraw(const CounterReading& counter, double now);
    std::optional<std::string> best() const;
    Tap wayTo(const std::string& name, const std::string& from) const;

    static constexpr double kGiveUpAfter = 2.0;  // a tap that draws nothing by then was not taken
    static constexpr double kSettle = 0.75;      // a weapon being drawn does not answer the key yet
    static constexpr int kMostTaps = 12;         // more than any inventory holds
    static constexpr int kTrialRounds = 16;

    std::map<std::string, Record> weapons_;
    std::vector<std::string> order_;  // as the next-weapon control brings them up
    std::optional<std::string> chosen_;
    CounterReading last_;  // the counter a frame ago
    bool markerShown_ = false;
    bool surveyed_ = false;
    bool held_ = false;
    bool tapped_ = false;  // waiting for the counter to show what the last tap drew
    std::string nameAtTap_;
    double lastTap_ = 0.0;
    double readyAt_ = 0.0;
    int taps_ = 0;
};

}  // namespace fl
