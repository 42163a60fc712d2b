/*
 * Runs BuildList::load against a temporary assets folder in which each test puts its own
 * scenes/build.json. A table of malformed lists checks that loading throws a SceneError naming the
 * file and the exact place. Two further tests cover a FIFO in place of the file and a sound list,
 * whose entries are then looked up by index and by name.
 */
#include "platform/scene/BuildList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/scene/SceneError.h"
#include "support/Fifo.h"
#include "support/TestEngine.h"

namespace fl {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;

struct BadList {
    const char* name;
    // A view carries its length, so the sv entries keep the bytes after an embedded NUL; a const
    // char* would end there.
    std::string_view text;
    const char* expected;  // a fragment of the error
};

class BadBuildListTest : public ::testing::TestWithParam<BadList> {};

TEST_P(BadBuildListTest, IsRefusedNamingTheFileAndThePlace) {
    const test::TempDir assets;
    std::filesystem::create_directories(assets.path() / "scenes");
    // Binary mode writes the bytes unchanged, and the temporary stream closes at the end of this
    // statement, so load sees the whole text.
    std::ofstream(assets.path() / "scenes" / "build.json", std::ios::binary) << GetParam().text;
    try {
        BuildList::load(assets.path());
        ADD_FAILURE() << "loaded";
    } catch (const SceneError& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find("build.json"), std::string::npos) << text;
        EXPECT_NE(text.find(GetParam().expected), std::string::npos) << text;
    }
}

const BadList kBadLists[] = {
    {"IndexOfTwoToTheSixtyFourLessOne",
     R"({"scenes": [{"index": 18446744073709551615, "name": "A", "file": "a.json"}]})",
     "scenes[0].index: the index 18446744073709551615 is not within 0 to"},
    {"NegativeIndex", R"({"scenes": [{"index": -1, "name": "A", "file": "a.json"}]})", "scenes[0].index"},
    {"NulInFileName", R"({"scenes": [{"index": 0, "name": "A", "file": "a.json\u0000.png"}]})",
     "scenes[0].file: a file name is printable"},
    {"EmptyFileName", R"({"scenes": [{"index": 0, "name": "A", "file": ""}]})", "scenes[0].file"},
    {"ControlInName", R"({"scenes": [{"index": 0, "name": "A\u001b[2J", "file": "a.json"}]})",
     "scenes[0].name: a name is printable"},
    {"DuplicateKey", R"({"scenes": [{"index": 0, "index": 1, "name": "A", "file": "a.json"}]})",
     "scenes[0].index: the key \"index\" is given twice"},
    {"SyntaxError", "{\"scenes\": [\n  {\"index\": 0 \"name\": \"A\"}\n]}", "line 2, column 20"},
    {"OutsideTheFolder", R"({"scenes": [{"index": 0, "name": "A", "file": "../a.json"}]})",
     "relative to the scenes"},
    {"NulAfterTheList", "{\"scenes\": []}\0{\"scenes\": [{\"index\": 0}]}"sv,
     "a NUL byte at line 1, column 15"},
    {"NulInsideTheList", "{\"scenes\": [\n\0]}"sv, "a NUL byte at line 2, column 1"},
};

INSTANTIATE_TEST_SUITE_P(BuildList, BadBuildListTest, ::testing::ValuesIn(kBadLists),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BuildList, AFifoInPlaceOfTheListIsRefusedAtOnce) {
    const test::TempDir assets;
    std::filesystem::create_directories(assets.path() / "scenes");
    // Opening a FIFO for reading normally waits for a writer, so load has to notice the file type
    // before it opens the path in that way.
    const test::Fifo fifo(assets.path() / "scenes" / "build.json");
    try {
        BuildList::load(assets.path());
        ADD_FAILURE() << "loaded";
    } catch (const SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("build.json is a FIFO"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(fifo.readerWasBlocked());
}

TEST(BuildList, ReadsAWellFormedList) {
    const test::TempDir assets;
    std::filesystem::create_directories(assets.path() / "scenes");
    std::ofstream(assets.path() / "scenes" / "build.json")
        << R"({"scenes": [{"index": 0, "name": "Menu", "file": "menu.json"},
                          {"index": 1000000, "name": "Last", "file": "sub/last.json"}]})";
    // The indexes 0 and 1000000 show that an index is a key, not a position among the two entries.
    const BuildList list = BuildList::load(assets.path());
    ASSERT_EQ(list.entries().size(), 2u);
    EXPECT_EQ(list.byIndex(1000000)->name, "Last");
    EXPECT_EQ(list.byName("Menu")->file, assets.path() / "scenes" / "menu.json");
}

}  // namespace
}  // namespace fl
