/*
 * Compares parseSceneJson with the JSON library's own parser. Sound texts and the scene files in
 * the assets folder must give identical trees from both, while texts past a limit or with broken
 * syntax must raise SceneError.
 */
#include "platform/scene/SceneJson.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/scene/SceneError.h"

namespace fl {
namespace {

// The same values with the same kinds of number, all the way down.
void expectSame(const Json& got, const Json& want, const std::string& where) {
    // The library's equality treats 1 and 1.0 as equal, so the type is compared first to tell
    // integers from floating point.
    ASSERT_EQ(got.type(), want.type()) << where;
    if (got.is_object()) {
        // With equal sizes, finding each wanted key also proves that there are no extra ones.
        ASSERT_EQ(got.size(), want.size()) << where;
        for (const auto& [key, value] : want.items()) {
            ASSERT_TRUE(got.contains(key)) << where << "." << key;
            expectSame(got[key], value, where + "." + key);
        }
    } else if (got.is_array()) {
        ASSERT_EQ(got.size(), want.size()) << where;
        for (std::size_t i = 0; i < got.size(); ++i) {
            expectSame(got[i], want[i], where + "[" + std::to_string(i) + "]");
        }
    } else {
        EXPECT_EQ(got, want) << where;
    }
}

std::string nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

TEST(SceneJson, ASoundDocumentReadsAsTheLibraryReadsIt) {
    // Several entries sit on an edge: 18446744073709551615 is the largest unsigned 64-bit value
    // and the next number no longer fits, while 256 levels, a 256-byte key and a string of
    // kMaxStringBytes are the most accepted.
    const std::vector<std::string> documents = {
        "5",
        "-5",
        "0",
        "-0",
        "-0.0",
        "0.5",
        "-2.5e-3",
        "1e38",
        "18446744073709551615",
        "18446744073709551616",
        "9223372036854775807",
        "-9223372036854775808",
        R"({"b": 1, "a": [true, false, null, "x\u00e9\n"]})",
        "  [ ]  ",
        nested(256),
        "{\"" + std::string(256, 'k') + "\": 1}",
        "\"" + std::string(SceneJsonLimits::kMaxStringBytes, 's') + "\""};
    for (const std::string& text : documents) {
        expectSame(parseSceneJson(text), Json::parse(text), text.substr(0, 40));
    }
    for (const auto& file : std::filesystem::directory_iterator(FIRELINE_ASSETS_DIR "/scenes")) {
        const std::string text = readSceneFile(file.path(), "scene file");
        expectSame(parseSceneJson(text), Json::parse(text), file.path().filename().string());
    }
}

TEST(SceneJson, PastEachLimitTheDocumentIsRefused) {
    // The first three go one past those limits. 3.5e38 is above the largest float, about 3.4e38,
    // and 1e400 is beyond even a double.
    const std::vector<std::string> refused = {
        nested(257),
        "{\"" + std::string(257, 'k') + "\": 1}",
        "\"" + std::string(SceneJsonLimits::kMaxStringBytes + 1, 's') + "\"",
        R"({"a": 1, "a": 1})",
        "[3.5e38]",
        "[1e400]",
        "[1, ]",
        ""};
    for (const std::string& text : refused) {
        EXPECT_THROW(parseSceneJson(text), SceneError) << text.substr(0, 40);
    }
}

}  // namespace
}  // namespace fl
