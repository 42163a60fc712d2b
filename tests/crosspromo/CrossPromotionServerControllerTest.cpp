// The promotion download against a real local server: the request sequence, where it stops, and what the
// loaders keep of the pictures the server sends, hostile ones included.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/OrvLogsManager.h"
#include "crosspromo/PromoFixture.h"

namespace fl {
namespace {

using test::HttpReply;
using test::PromoFixture;
using Lines = std::vector<std::string>;

constexpr const char* kClass = "CrossPromotionServerController: ";

// Subscribes to both loader events for the lifetime of a test.
class LoadedApps {
  public:
    // Each event adds one entry holding a copy of its list, so the outer size counts the events
    // and an event with an empty list would still show. The events are static and the tests create
    // this before start(), so that none is missed.
    LoadedApps() {
        icons_ = CrossPromotionServerController::onCrossPromoIconLoaded.subscribe(
            [this](const std::vector<AppDetails>& apps) { iconEvents.push_back(apps); });
        interstitials_ = CrossPromotionServerController::onInterstitialLoaded.subscribe(
            [this](const std::vector<AppDetails>& apps) { interstitialEvents.push_back(apps); });
    }
    // The callbacks hold this object's address and must go before its vectors do, or the next
    // test's events would write into a dead object.
    ~LoadedApps() {
        CrossPromotionServerController::onCrossPromoIconLoaded.unsubscribe(icons_);
        CrossPromotionServerController::onInterstitialLoaded.unsubscribe(interstitials_);
    }
    std::vector<std::vector<AppDetails>> iconEvents;
    std::vector<std::vector<AppDetails>> interstitialEvents;

  private:
    CrossPromotionServerController::AppsLoaded::Token icons_ = 0;
    CrossPromotionServerController::AppsLoaded::Token interstitials_ = 0;
};

std::vector<std::string> packagesOf(const std::vector<AppDetails>& apps) {
    std::vector<std::string> out;
    for (const AppDetails& app : apps) {
        out.push_back(app.packageName);
    }
    return out;
}

// The requests, in order, that went to one folder of the server.
Lines requestsUnder(const test::TestHttpServer& server, const std::string& folder) {
    // A plain prefix match on the path with its query still attached. "/CrossPromotion/" therefore
    // takes in the icon and interstitial requests too, while a longer folder picks out one
    // loader's.
    Lines out;
    for (const std::string& r : server.requests()) {
        if (r.starts_with(folder)) {
            out.push_back(r);
        }
    }
    return out;
}

TEST(PromotionDownload, AsksInOrderSkipsItselfAndLoadsEachGamesPictures) {
    test::TestHttpServer server;
    // Group2 comes first and holds a package that must not turn up, so taking the first group
    // instead of the named one would fail. The game's own package sits between the two others, so
    // skipping it must not end the list.
    test::servePromotion(server,
                         R"({"Group2": ["com.wrong.group"], "Group1": ["com.other.a", "com.test.shooter",
                                     "com.other.b"]})");
    // Icons are 2 x 2 PNGs and interstitials 3 x 2 JPEGs, so the width found later tells which of
    // the two pictures an entry really holds.
    for (const char* id : {"com.other.a", "com.other.b"}) {
        server.serve(std::string("/CrossPromotion/Icons/") + id + ".png",
                     HttpReply::ok(test::encodedPicture(true, 2, 2)));
        server.serve(std::string("/CrossPromotion/Interstitials/") + id + ".jpg",
                     HttpReply::ok(test::encodedPicture(false, 3, 2)));
    }
    LoadedApps loaded;
    PromoFixture promo(server.url("/"));
    promo.start();
    ASSERT_TRUE(promo.finishDownload());

    const Lines requests = requestsUnder(server, "/CrossPromotion/");
    ASSERT_GE(requests.size(), 3u);
    // Only the first three requests are compared as one sequence: group, enable, then the list.
    // The pictures follow, and how the two loaders' requests interleave is left open.
    EXPECT_EQ(Lines(requests.begin(), requests.begin() + 3),
              (Lines{"/CrossPromotion/GroupsController.php?unique_identifier=com.test.shooter",
                     "/CrossPromotion/EnableController.php?unique_identifier=com.test.shooter",
                     "/CrossPromotion/MoreApps.json?random=42.5"}));
    // Each folder is checked by itself, in list order. The random value is 42.5 in each request
    // here, which is what lets whole request strings be compared.
    EXPECT_EQ(requestsUnder(server, "/CrossPromotion/Icons/"),
              (Lines{"/CrossPromotion/Icons/com.other.a.png?random=42.5",
                     "/CrossPromotion/Icons/com.other.b.png?random=42.5"}));
    EXPECT_EQ(requestsUnder(server, "/CrossPromotion/Interstitials/"),
              (Lines{"/CrossPromotion/Interstitials/com.other.a.jpg?random=42.5",
                     "/CrossPromotion/Interstitials/com.other.b.jpg?random=42.5"}));

    // One event per loader, carrying both games, not one event per picture.
    ASSERT_EQ(loaded.iconEvents.size(), 1u);
    ASSERT_EQ(loaded.interstitialEvents.size(), 1u);
    const std::vector<AppDetails>& icons = loaded.iconEvents[0];
    EXPECT_EQ(packagesOf(icons), (Lines{"com.other.a", "com.other.b"}));
    EXPECT_EQ(icons[0].url, std::string(PromoFixture::kStore) + "com.other.a");
    // The icon field is the name of an entry among the runtime pictures, so the decoded picture
    // has to be looked up there.
    const RuntimePictures::Entry* icon = promo.engine().runtimePictures().find(icons[0].icon);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->picture->width, 2);
    EXPECT_EQ(icon->picture->height, 2);
    const RuntimePictures::Entry* full =
        promo.engine().runtimePictures().find(loaded.interstitialEvents[0][1].icon);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->picture->width, 3);
    EXPECT_TRUE(promo.logged("icon Loading start For Package .... com.other.a"));
    // The game's own package is dropped before its loading starts, not merely left out of the
    // result.
    EXPECT_FALSE(promo.logged("Loading start For Package .... com.test.shooter"));
}

// One way for the sequence to end early: the reply to each of the three requests, and what must be
// seen afterwards. A domain of 0 means none is selected. An empty line means that no message is
// checked for that case.
struct StopCase {
    const char* name;
    int domain;
    HttpReply group;
    HttpReply enabled;
    HttpReply list;
    std::string line;  // the line that tells why it stopped
    int requests;      // how many reached the server
};

class PromotionStops : public ::testing::TestWithParam<StopCase> {};

// Each way the sequence stops says why in one line, and nothing is loaded or shown.
TEST_P(PromotionStops, StopsWithItsReason) {
    const StopCase& c = GetParam();
    test::TestHttpServer server;
    server.serve("/CrossPromotion/GroupsController.php", c.group);
    server.serve("/CrossPromotion/EnableController.php", c.enabled);
    server.serve("/CrossPromotion/MoreApps.json", c.list);
    // A good icon is on offer, so a sequence that wrongly ran on would load it and fail the checks
    // below instead of stopping for want of a picture.
    server.serve("/CrossPromotion/Icons/com.other.a.png", HttpReply::ok(test::encodedPicture(true, 2, 2)));
    LoadedApps loaded;
    PromoFixture promo(server.url("/"), c.domain);
    promo.start();
    // A stopped sequence must still count as finished; the wait is not only for downloads that
    // succeed.
    ASSERT_TRUE(promo.finishDownload());
    if (!c.line.empty()) {
        EXPECT_TRUE(promo.logged(c.line)) << ::testing::PrintToString(promo.lines());
    }
    // Picture requests would be counted here as well, so the exact number also proves that none
    // was made.
    EXPECT_EQ(requestsUnder(server, "/CrossPromotion/").size(), static_cast<std::size_t>(c.requests));
    EXPECT_FALSE(promo.logged("Loading start For Package"));
    // No event at all is expected, not an event with an empty list.
    EXPECT_TRUE(loaded.iconEvents.empty());
    EXPECT_TRUE(loaded.interstitialEvents.empty());
    EXPECT_FALSE(promo.object("CrossPromotion/Panel").activeSelf());
}

// Names one game other than the running one, so a case using it has something to load if it fails
// to stop.
const std::string kList = R"({"Group1": ["com.other.a"]})";

// The counts show where each case ends: 0 without a domain, 2 when the group or enable reply stops
// it, 3 once the list has been asked for. A failed group reply still counts 2, because the enable
// request goes out regardless. The enable reply must be exactly "1": with a newline after it, it
// reads as disabled. A group that is not a list, or that holds only the game itself, ends after 3
// requests with no line expected.
INSTANTIATE_TEST_SUITE_P(
    Replies, PromotionStops,
    ::testing::Values(
        StopCase{"NoDomain", 0, HttpReply::ok("Group1"), HttpReply::ok("1"), HttpReply::ok(kList),
                 "E CrossPromotionServerController: Dear Developer Select Domain Name For Cross Promotion",
                 0},
        StopCase{"GroupFails", 1, HttpReply::status_(500), HttpReply::ok("1"), HttpReply::ok(kList),
                 "E CrossPromotionServerController: HTTP/1.1 500 Internal Server Error", 2},
        StopCase{"EnableFails", 1, HttpReply::ok("Group1"), HttpReply::status_(503), HttpReply::ok(kList),
                 "E CrossPromotionServerController: HTTP/1.1 503", 2},
        StopCase{"NotAGroup", 1, HttpReply::ok("Nope"), HttpReply::ok("1"), HttpReply::ok(kList),
                 "E CrossPromotionServerController: Package name missmatch", 2},
        StopCase{"Disabled", 1, HttpReply::ok("Group1"), HttpReply::ok("0"), HttpReply::ok(kList),
                 "CrossPromotionServerController: Cross Promotion Is Disabled From Server Side", 2},
        StopCase{"EnabledWithANewline", 1, HttpReply::ok("Group1"), HttpReply::ok("1\n"),
                 HttpReply::ok(kList),
                 "CrossPromotionServerController: Cross Promotion Is Disabled From Server Side", 2},
        StopCase{"ListMissing", 1, HttpReply::ok("Group1"), HttpReply::ok("1"), HttpReply::status_(404),
                 "W Cross promotion: HTTP/1.1 404 Not Found", 3},
        StopCase{"ListNotJson", 1, HttpReply::ok("Group1"), HttpReply::ok("1"), HttpReply::ok("<html>"),
                 "W Cross promotion: Error in json response format", 3},
        StopCase{"GroupNotAList", 1, HttpReply::ok("Group1"), HttpReply::ok("1"),
                 HttpReply::ok(R"({"Group1": "com.other.a"})"), "", 3},
        StopCase{"OnlyItself", 1, HttpReply::ok("Group1"), HttpReply::ok("1"),
                 HttpReply::ok(R"({"Group1": ["com.test.shooter"]})"), "", 3}),
    [](const auto& info) { return std::string(info.param.name); });

// A game in the list and the server's reply for its icon. The line is a piece of the expected log
// message and also sorts the case: empty for a picture that loads, text for one that is skipped.
struct PictureCase {
    const char* package;
    HttpReply icon;
    const char* line;  // empty: loaded
};

// One list of many games, each with its own icon reply: the good ones load, every other is skipped with
// a line saying why, and none stops the rest.
TEST(PromotionPictures, EachPictureIsCheckedBeforeItIsDecoded) {
    std::string hugeHeader = test::encodedPicture(true, 1, 1);
    // Width and height in the header say 30000 x 30000; the rest stays a small, whole PNG.
    for (const int at : {16, 20}) {
        // A PNG opens with an 8-byte signature, then the header chunk's length and type, 4 bytes
        // each, so width starts at byte 16 and height at 20, both big-endian. 30000 becomes 0, 0,
        // 117, 48, since 117 * 256 + 48 = 30000. Decoded at 4 bytes a pixel it would need 3.6 GB,
        // so it has to be refused on the header alone.
        hugeHeader[at] = 0;
        hugeHeader[at + 1] = 0;
        hugeHeader[at + 2] = static_cast<char>(30000 >> 8);
        hugeHeader[at + 3] = static_cast<char>(30000 & 0xFF);
    }
    const std::string png = test::encodedPicture(true, 4, 4);
    // The signature and a whole header chunk, then bytes that are no chunk at all.
    std::string garbage = png.substr(0, 33) + std::string(200, '\x5A');
    // The last 12 bytes of a PNG are its empty end chunk: length, type and checksum. With them in
    // place the file does not count as cut short, and the failure has to come from the decoder.
    garbage += png.substr(png.size() - 12);  // a proper end, so only the middle lies
    const std::string jpeg = test::encodedPicture(false, 8, 8);
    // Three cases fail in the download and leave no picture to check: the 404, the 300 KB body
    // (307200 bytes) and the reply cut off on the way. The others arrive whole and are refused for
    // their content. The cut PNG loses 20 bytes, its 12-byte end chunk among them. The 600 x 10
    // picture is refused for its dimensions although its pixels take only 24000 bytes.
    const std::vector<PictureCase> cases = {
        {"com.good.png", HttpReply::ok(png), ""},
        {"com.good.jpeg", HttpReply::ok(jpeg), ""},
        {"com.missing.icon", HttpReply::status_(404), "Load Cross Promo Icon Error: HTTP/1.1 404 Not Found"},
        {"com.garbage.inside", HttpReply::ok(garbage), "image decode failed"},
        {"com.huge.header", HttpReply::ok(hugeHeader), "30000x30000 pixels"},
        {"com.cut.jpeg", HttpReply::ok(jpeg.substr(0, jpeg.size() / 2)), "a JPEG cut short"},
        {"com.cut.png", HttpReply::ok(png.substr(0, png.size() - 20)), "a PNG cut short"},
        {"com.empty.icon", HttpReply::ok(""), "no bytes"},
        {"com.gif.icon", HttpReply::ok("GIF89a\x01\x00\x01\x00"), "neither a PNG nor a JPEG"},
        {"com.too.large", HttpReply::ok(test::encodedPicture(true, 600, 10)), "600x10 pixels"},
        {"com.too.long", HttpReply::ok(std::string(300 << 10, 'x')), "Load Cross Promo Icon Error: "},
        {"com.slow.icon", HttpReply::faulty(HttpReply::Fault::CutShort, 0.0, png),
         "Load Cross Promo Icon Error: "},
    };
    // The names as they read once the JSON is decoded: the escaped slashes are plain ones and the
    // line break is a real one. The last entry is the number 5 in the list, not a string, and is
    // reported by its text.
    const std::vector<std::pair<std::string, std::string>> names = {
        {"../../etc/passwd", "it is not a package name"},
        {"com.other.a?x=1#y", "it is not a package name"},
        {"javascript:alert(1)", "it is not a package name"},
        {"com.line\nbreak", "it is not a package name"},
        {"com..double", "it is not a package name"},
        {"single", "it is not a package name"},
        {"5", "it is not a package name"},
    };
    test::TestHttpServer server;
    std::string list = R"({"Group1": [)";
    for (const PictureCase& c : cases) {
        // Each entry leaves a comma behind it, which joins it to the refused names appended after
        // the loop.
        list += "\"" + std::string(c.package) + "\", ";
        server.serve(std::string("/CrossPromotion/Icons/") + c.package + ".png", c.icon);
    }
    // The raw string needs its own delimiter because the text contains a closing bracket followed
    // by a quote, after alert(1), which would end a plain one early.
    list += R"json("..\/..\/etc\/passwd", "com.other.a?x=1#y", "javascript:alert(1)", "com.line\nbreak",
               "com..double", "single", 5]})json";
    test::servePromotion(server, list);
    LoadedApps loaded;
    // The list has 19 entries, 12 pictures and 7 bad names. The setting of 32 leaves room for them
    // all, so each one gets its own outcome.
    PromoFixture promo(server.url("/"), 1, R"("maxPromotedGames": 32)");
    promo.start();
    ASSERT_TRUE(promo.finishDownload(20.0));

    ASSERT_EQ(loaded.iconEvents.size(), 1u);
    // The two good games stand at the front of the list, so this shows that the failures after
    // them neither add entries nor hold back the event.
    EXPECT_EQ(packagesOf(loaded.iconEvents[0]), (Lines{"com.good.png", "com.good.jpeg"}));
    for (const PictureCase& c : cases) {
        if (*c.line != '\0') {
            EXPECT_TRUE(promo.logged(c.line)) << c.package;
        }
        // True only for a picture that arrived and was then turned down. The empty reply ("no
        // bytes") gives true; the 404 gives false, as it has a load error instead, and so do the
        // good pictures. The comparison below works both ways, so an unexpected refusal line fails
        // too.
        const bool refused =
            *c.line != '\0' && std::string(c.line).find("Load Cross Promo Icon Error") == std::string::npos;
        EXPECT_EQ(promo.logged(std::string("W Cross promotion: refused the icon of \"") + c.package + "\""),
                  refused)
            << c.package;
    }
    for (const auto& [name, line] : names) {
        // The log prints names from outside through outsideText, so the expected line passes the
        // name through it as well; the raw line break would not be a reliable match.
        EXPECT_TRUE(
            promo.logged("refused the icon of \"" + OrvLogsManager::outsideText(name) + "\": " + line))
            << name;
    }
    // The name check has to come before the request, so it is the server's own record that is
    // searched, over all folders.
    for (const std::string& r : server.requests()) {
        EXPECT_EQ(r.find("passwd"), std::string::npos) << "a refused name reached the server: " << r;
        EXPECT_EQ(r.find("javascript"), std::string::npos) << r;
    }
}

// The loaders keep at most their budget of decoded pixels; the pictures past it are skipped.
TEST(PromotionPictures, PicturesPastTheBudgetAreSkipped) {
    test::TestHttpServer server;
    // The order of the list decides who gets the budget: the first two games use it up and the
    // third is left out.
    test::servePromotion(server, R"({"Group1": ["com.one.a", "com.two.b", "com.three.c"]})");
    for (const char* id : {"com.one.a", "com.two.b", "com.three.c"}) {
        server.serve(std::string("/CrossPromotion/Icons/") + id + ".png",
                     HttpReply::ok(test::encodedPicture(true, 4, 4)));
    }
    LoadedApps loaded;
    // Each 4 x 4 picture holds 64 bytes of pixels: two fit in 150.
    PromoFixture promo(server.url("/"), 1, R"("iconBudgetBytes": 150)");
    promo.start();
    ASSERT_TRUE(promo.finishDownload());
    ASSERT_EQ(loaded.iconEvents.size(), 1u);
    // After two pictures 128 bytes are in use; a third would make 192, over the 150 allowed. The
    // event still fires with the two that fitted.
    EXPECT_EQ(packagesOf(loaded.iconEvents[0]), (Lines{"com.one.a", "com.two.b"}));
    EXPECT_TRUE(
        promo.logged("refused the icon of \"com.three.c\": the pictures already loaded fill the budget"));
}

// A store prefix that is not a web or store link makes every game's link unusable: none is offered.
TEST(PromotionPictures, AStoreLinkOutsideTheLinkFilterIsRefused) {
    test::TestHttpServer server;
    test::servePromotion(server, R"({"Group1": ["com.other.a"]})");
    // The picture itself is good, so only the link can be the reason for a refusal.
    server.serve("/CrossPromotion/Icons/com.other.a.png", HttpReply::ok(test::encodedPicture(true, 2, 2)));
    // The first two fail by their scheme. The third is an https address with a control character
    // in it, written as a JSON escape, so a good scheme alone is not enough.
    for (const char* store : {"javascript:alert('", "file:///tmp/", "https://store.test/\\u0001id="}) {
        SCOPED_TRACE(store);
        // Each prefix gets a fresh listener and a fresh game, so neither events nor log lines
        // carry over from the one before; only the server is shared.
        LoadedApps loaded;
        PromoFixture promo(server.url("/"), 1, "", store);
        promo.start();
        ASSERT_TRUE(promo.finishDownload());
        // With its one game refused, the list brings no event at all, so the icon has nothing to
        // show.
        EXPECT_TRUE(loaded.iconEvents.empty());
        EXPECT_TRUE(
            promo.logged("refused the icon of \"com.other.a\": its store link is not a web or store link"));
    }
}

}  // namespace
}  // namespace fl
