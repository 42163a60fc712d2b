// The weapon table: what it refuses, and names saved under weapon names.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/scene/SceneError.h"
#include "shop/WeaponsData.h"
#include "support/GameEngine.h"
#include "support/TestEngine.h"

namespace fl {
namespace {

// Both arguments are pasted in as raw JSON: extra must bring its own leading comma, and quotes in
// a name must already be escaped. An extra field may repeat one set here, as the negative price
// case does with priceCoins.
std::string entry(const std::string& name, const std::string& extra = "") {
    return R"({"weaponName": ")" + name + R"(", "priceCoins": 100, "damageValue": 50)" + extra + "}";
}

// Adds only the surrounding object and list; the caller puts the commas between entries.
std::string table(const std::string& entries) {
    return R"({"weaponsList": [)" + entries + "]}";
}

void write(const std::filesystem::path& file, const std::string& text) {
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the next read. Opening it also truncates the file, which lets the cases reuse one path.
    std::ofstream(file) << text;
}

// Positions count from 0, and a repeated name is blamed on the later entry, here weaponsList[1].
// Faults of the file as a whole have no entry to point at, so those cases look for the file name.
TEST(WeaponsData, ABrokenTableIsRefusedNamingTheFileAndTheEntry) {
    const struct {
        const char* name;
        std::string text;
        const char* where;
    } cases[] = {
        {"two weapons of one name", table(entry("Rifle") + "," + entry("Rifle")),
         "weaponsList[1].weaponName"},
        {"an empty name", table(entry("Rifle") + "," + entry("")), "weaponsList[1].weaponName"},
        {"the coin key as a name", table(entry("Cash")), "weaponsList[0].weaponName"},
        {"a talent's key as a name", table(entry("ItemUnlocked_3_LvlNumber_")), "weaponsList[0].weaponName"},
        {"a negative price", table(entry("Rifle", R"(, "priceCoins": -5)")), "weaponsList[0].priceCoins"},
        {"a stat over 100", table(entry("Rifle", R"(, "rangeValue": 100.5)")), "weaponsList[0].rangeValue"},
        {"a stat below 0", table(entry("Rifle", R"(, "aimValue": -1)")), "weaponsList[0].aimValue"},
        {"an unknown field", table(entry("Rifle", R"(, "colour": 3)")), "weaponsList[0].colour"},
        {"a price that is no number", table(R"({"weaponName": "Rifle", "priceCoins": "10"})"),
         "weaponsList[0].priceCoins"},
        {"no list", R"({"weapons": []})", "WeaponsData.json"},
        {"not JSON", "{\"weaponsList\": [", "WeaponsData.json"},
    };
    test::TempDir dir;
    const auto file = dir.path() / "WeaponsData.json";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(file, c.text);
        try {
            WeaponsData::read(file);
            // Without this a table that is wrongly accepted would pass unnoticed, since the checks
            // sit in the catch block.
            ADD_FAILURE() << "accepted";
        } catch (const SceneError& e) {
            EXPECT_NE(std::string(e.what()).find("WeaponsData.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(WeaponsData::read(dir.path() / "missing.json"), SceneError);
}

// Where read throws, load logs the fault and returns an empty table, so a caller goes on with
// nothing to sell. Asking such a table about entry 0 must answer false.
TEST(WeaponsData, ARefusedTableIsLoggedAndOffersNothing) {
    test::GameEngine game;
    const WeaponsData missing = WeaponsData::load(*game, "NoSuchTable.json");
    EXPECT_TRUE(missing.empty());
    EXPECT_TRUE(game->log().contains("NoSuchTable.json"));
    EXPECT_FALSE(missing.isOwned(0));
    // A name from scene data never leaves the data folder.
    EXPECT_TRUE(WeaponsData::load(*game, "../scenes/build.json").empty());
}

// Names are saved keys: a quote or an apostrophe is kept as it is, across a restart.
TEST(WeaponsData, NamesWithQuotesAreSavedAndReadBack) {
    test::GameEngine game;
    test::TempDir dir;
    const auto file = dir.path() / "WeaponsData.json";
    write(file,
          table(entry("Dragon's Breath") + "," + entry(R"(The \"Judge\")") + "," + entry("Rifle'); --")));
    const WeaponsData weapons = WeaponsData::read(file);
    ASSERT_EQ(weapons.size(), 3);
    // The backslashes in the raw string are JSON escapes and are gone once parsed, so the name,
    // and with it the saved key, holds plain quotes.
    EXPECT_EQ(weapons.entry(1)->weaponName, "The \"Judge\"");
    for (int i = 0; i < weapons.size(); ++i) {
        weapons.saveOwned(i);
    }
    game.relaunch();
    for (int i = 0; i < weapons.size(); ++i) {
        EXPECT_TRUE(weapons.isSavedOwned(i)) << weapons.entry(i)->weaponName;
        // Reads the store directly as well, so the ownership answer cannot come merely from
        // something the table object remembered across the relaunch.
        EXPECT_EQ(game->store().getInt(weapons.entry(i)->weaponName, 0), 1);
    }
}

TEST(WeaponsData, TheShippedTableStartsWithTheOwnedBackupWeapon) {
    test::GameEngine game;
    const WeaponsData weapons = WeaponsData::load(*game, "WeaponsData.json");
    // Fatal, because the checks below dereference entry 0.
    ASSERT_FALSE(weapons.empty());
    EXPECT_TRUE(weapons.entry(0)->isBought);
    EXPECT_EQ(weapons.entry(0)->priceCoins, 0);
    // Nothing was saved in this test, so ownership of entry 0 comes from the table's own isBought
    // flag.
    EXPECT_TRUE(weapons.isOwned(0));
    EXPECT_FALSE(weapons.isOwned(1));
}

}  // namespace
}  // namespace fl
