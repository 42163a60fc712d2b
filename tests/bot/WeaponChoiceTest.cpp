// How the bot reads the ammunition counter and settles on a weapon.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "bot/WeaponChoice.h"

namespace fl {
namespace {

struct CounterCase {
    const char* text;
    const char* name;
    std::optional<int> magazine;
    std::optional<int> reserve;
};

TEST(CounterReading, ReadsTheNameAndTheRoundsFromTheEnd) {
    const CounterCase cases[] = {
        {"Rifle  30 / 150", "Rifle", 30, 150},
        {"Pistol  0 / 0", "Pistol", 0, 0},
        {"M4A1  30 / 90", "M4A1", 30, 90},  // digits inside a name stay in it
        {"Grenade  1", "Grenade", 1, std::nullopt},
        {"Knife", "Knife", std::nullopt, std::nullopt},
        {"12 / 60", "", 12, 60},
        {"", "", std::nullopt, std::nullopt},
        {"Rifle  99999999999 / 5", "Rifle", 1000000, 5},
    };
    for (const CounterCase& c : cases) {
        const CounterReading r = CounterReading::parse(c.text);
        EXPECT_EQ(r.name, c.name) << c.text;
        EXPECT_EQ(r.magazine, c.magazine) << c.text;
        EXPECT_EQ(r.reserve, c.reserve) << c.text;
    }
    EXPECT_TRUE(CounterReading::parse("Pistol  0 / 0").dry());
    EXPECT_FALSE(CounterReading::parse("Grenade  1").gun());
}

// An inventory that answers the next and previous controls as the game's does: a switch takes a moment
// to show and locks out further switches for a while; shots fired take rounds and some show the marker.
class Inventory {
  public:
    struct Weapon {
        std::string name;
        int magazine = -1;  // -1: no rounds shown
        int reserve = -1;
        int landsOneIn = 0;  // every n-th round shows the hit marker
        int fired = 0;
    };

    explicit Inventory(std::vector<Weapon> weapons) : weapons_(std::move(weapons)) {}

    CounterReading shown(double now) const {
        const Weapon& w = weapons_[now < switchedAt_ + kShowAfter ? previous_ : current_];
        std::string text = w.name;
        if (w.magazine >= 0) {
            text +=
                "  " + std::to_string(w.magazine) + (w.reserve >= 0 ? " / " + std::to_string(w.reserve) : "");
        }
        return CounterReading::parse(text);
    }

    void press(WeaponChoice::Tap tap, double now) {
        if (tap == WeaponChoice::Tap::None || now < switchedAt_ + kLockout) {
            return;
        }
        const std::size_t n = weapons_.size();
        previous_ = current_;
        current_ = (current_ + (tap == WeaponChoice::Tap::Next ? 1 : n - 1)) % n;
        switchedAt_ = now;
        ++switches_;
    }

    // One round from the weapon in hand, reloading it when empty; true when the marker should show.
    bool fire(double now) {
        Weapon& w = weapons_[current_];
        if (now < switchedAt_ + kLockout || w.magazine < 0) {
            return false;
        }
        if (w.magazine == 0) {
            const int loaded = std::min(w.reserve, 12);
            w.magazine += loaded;
            w.reserve -= loaded;
            return false;
        }
        --w.magazine;
        ++w.fired;
        return w.landsOneIn > 0 && w.fired % w.landsOneIn == 0;
    }

    const std::string& inHand() const { return weapons_[current_].name; }
    int switches() const { return switches_; }

  private:
    static constexpr double kShowAfter = 0.25;
    static constexpr double kLockout = 0.87;
    std::vector<Weapon> weapons_;
    std::size_t current_ = 0;
    std::size_t previous_ = 0;
    double switchedAt_ = -10.0;
    int switches_ = 0;
};

constexpr double kFrame = 1.0 / 72.0;

// Plays `seconds` of frames; while `firing`, a round goes every 0.4 s and a hit shows the marker for 0.3 s.
double play(WeaponChoice& choice, Inventory& inventory, double from, double seconds, bool firing) {
    double markerUntil = -1.0;
    double nextShot = from;
    double t = from;
    for (; t < from + seconds; t += kFrame) {
        if (firing && t >= nextShot) {
            nextShot = t + 0.4;
            if (inventory.fire(t)) {
                markerUntil = t + 0.3;
            }
        }
        inventory.press(choice.tap(inventory.shown(t), t < markerUntil, t), t);
    }
    return t;
}

std::vector<Inventory::Weapon> kit(int rifleLands, int pistolLands) {
    return {{"Hands"},
            {"Pistol", 12, 60, pistolLands},
            {"Knife"},
            {"Shotgun", 8, 40, 0},
            {"Rifle", 30, 150, rifleLands}};
}

TEST(WeaponChoice, GoesRoundOnceThenTakesTheLargestMagazineTheShorterWay) {
    Inventory inventory(kit(2, 2));
    WeaponChoice choice;
    play(choice, inventory, 0.0, 12.0, false);
    ASSERT_TRUE(choice.surveyed());
    EXPECT_EQ(choice.chosen(), "Rifle");
    EXPECT_EQ(inventory.inHand(), "Rifle");
    // Round to Hands again (five steps), then one step back to the rifle, not four on.
    EXPECT_EQ(inventory.switches(), 6);
    const int settled = inventory.switches();
    play(choice, inventory, 12.0, 5.0, false);
    EXPECT_EQ(inventory.switches(), settled) << "no tapping once the choice is in hand";
}

TEST(WeaponChoice, SettlesOnTheGunThatLandsTheMostOfItsRounds) {
    Inventory inventory(kit(/*rifleLands*/ 8, /*pistolLands*/ 2));
    WeaponChoice choice;
    double t = play(choice, inventory, 0.0, 12.0, false);
    std::vector<std::string> held;
    for (int second = 0; second < 40; ++second) {
        t = play(choice, inventory, t, 1.0, true);
        if (held.empty() || held.back() != inventory.inHand()) {
            held.push_back(inventory.inHand());
        }
    }
    // Each gun has its turn, the largest magazine first, and the one that landed most is kept.
    ASSERT_GE(held.size(), 3u);
    EXPECT_EQ(held.front(), "Rifle");
    EXPECT_EQ(choice.chosen(), "Pistol");
    EXPECT_EQ(inventory.inHand(), "Pistol");
}

TEST(WeaponChoice, StrikesOffAGunRunDryAndNeverSettlesOnOneWithoutRounds) {
    Inventory inventory({{"Hands"}, {"Rifle", 0, 0, 1}, {"Knife"}, {"Grenade", 1}});
    WeaponChoice choice;
    play(choice, inventory, 0.0, 12.0, false);
    ASSERT_TRUE(choice.surveyed());
    EXPECT_EQ(choice.chosen(), std::nullopt);
    const int settled = inventory.switches();
    play(choice, inventory, 12.0, 6.0, false);
    EXPECT_EQ(inventory.switches(), settled) << "nothing worth drawing: no endless tapping";
}

}  // namespace
}  // namespace fl
