/*
 * Checks how a JSON text becomes a tree of nodes. A text that is not one whole document gives
 * nothing; inside a parsed one, a lookup that fails gives an empty node instead of an error, so
 * lookups can be chained. Numbers keep their written form as text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/json/JsonReader.h"

namespace fl {
namespace {

TEST(JsonReaderTest, KeysKeepDocumentOrderAndDuplicatesAndLookupsFindTheFirst) {
    const auto doc = JsonReader::parse(R"({"b": {"n": [1]}, "a": 2, "b": {"n": [3, 4]}})");
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->keys(), (std::vector<std::string>{"b", "a", "b"}));
    EXPECT_EQ((*doc)["b"]["n"].count(), 1u);
    // The second "b" is out of reach for a lookup by key; the member list in document order leads
    // to it.
    EXPECT_EQ(doc->members()[2].second["n"][1].asText(), "4");
}

TEST(JsonReaderTest, MissingMembersAndWrongTypesReadAsEmpty) {
    const auto doc =
        JsonReader::parse(R"({"flag": "TRUE", "n": 0, "x": 2.50, "list": [true], "o": {}, "z": null})");
    ASSERT_TRUE(doc);
    const JsonNode& missing = (*doc)["absent"]["deeper"][3];
    EXPECT_FALSE(missing.exists());
    EXPECT_FALSE(missing.asBool());
    EXPECT_EQ(missing.asText(), "");
    EXPECT_EQ(missing.count(), 0u);
    EXPECT_TRUE(missing.keys().empty());

    struct Case {
        const char* key;
        bool asBool;
        const char* asText;
        std::size_t count;
    };
    // A null member exists although it reads as empty, and a list with an element in it is still
    // not true.
    for (const Case& c : {Case{"flag", true, "TRUE", 0}, Case{"n", false, "0", 0}, Case{"x", true, "2.50", 0},
                          Case{"list", false, "", 1}, Case{"o", false, "", 0}, Case{"z", false, "", 0}}) {
        const JsonNode& node = (*doc)[c.key];
        EXPECT_TRUE(node.exists()) << c.key;
        EXPECT_EQ(node.asBool(), c.asBool) << c.key;
        EXPECT_EQ(node.asText(), c.asText) << c.key;
        EXPECT_EQ(node.count(), c.count) << c.key;
    }
}

TEST(JsonReaderTest, TextThatIsNotOneWellFormedDocumentGivesNothing) {
    // The 200 nested lists are well formed but refused for their depth, and the bytes ff fe are
    // not valid UTF-8.
    for (const std::string& text :
         {std::string("not json"), std::string("{\"a\": 1"), std::string("{\"a\": 1} trailing"),
          std::string(""), std::string("<html>portal</html>"), std::string("{\"a\": \"\xff\xfe\"}"),
          std::string(200, '[') + std::string(200, ']')}) {
        EXPECT_FALSE(JsonReader::parse(text)) << text.substr(0, 40);
    }
    EXPECT_TRUE(JsonReader::parse("{\"caf\xc3\xa9\": \"\xe2\x82\xac\"}"));
}

}  // namespace
}  // namespace fl
