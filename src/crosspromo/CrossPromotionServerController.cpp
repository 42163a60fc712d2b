/*
 * Turns the server's promotion data into lists of AppDetails for icon and interstitial
 * subscribers. GetApps starts groupSequence, which fetches the group and the enable flag and, if
 * both pass, waits for listSequence to read that group's package names. listSequence then starts
 * two loadPictures routines that run side by side, each downloading its pictures one after
 * another. take() decodes a picture, charges it to the routine's budget and stores it under a name
 * that the AppDetails carries. GetApps does nothing while any of these routines is running.
 */
#include "crosspromo/CrossPromotionServerController.h"

#include <algorithm>

#include "core/OrvAllPluginsDonotDestroy.h"
#include "core/OrvLogsManager.h"
#include "platform/Engine.h"
#include "platform/json/JsonReader.h"
#include "platform/net/HttpTransfer.h"
#include "platform/services/LinkOpener.h"
#include "platform/world/GameObject.h"
#include "platform/world/SingleInstance.h"
#include "platform/world/World.h"

namespace fl {

namespace {

// No bound is given for these requests: a connection that goes quiet ends as a network error.
constexpr double kRequestSeconds = 30.0;
// The group and enable replies are one short word each.
constexpr std::size_t kShortReplyBytes = 4096;
// 256 KiB, passed as the body limit of the package list request.
constexpr std::size_t kListBytes = 256u << 10;
constexpr std::size_t kMaxPackageNameBytes = 255;

void log(std::string_view text) {
    OrvLogsManager::DebugLog(CrossPromotionServerController::kClassName, text);
}

void logError(std::string_view text) {
    OrvLogsManager::DebugLogError(CrossPromotionServerController::kClassName, text);
}

// The ranges are spelled out so that the answer is the same in any locale, which std::isalpha does
// not promise.
bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isNameCharacter(char c) {
    return isLetter(c) || (c >= '0' && c <= '9') || c == '_';
}

// Our own package identifier goes into a query: anything but the unreserved characters is escaped.
std::string percentEncoded(std::string_view text) {
    constexpr std::string_view kHex = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // char may be signed, and a byte of 0x80 or above would then give a negative index into
        // kHex. For example '+' is 0x2B, so its halves 2 and 11 produce "%2B".
        const auto byte = static_cast<unsigned char>(c);
        if (isNameCharacter(c) || c == '.' || c == '-' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return out;
}

// The caller keeps the returned pointer across its wait, because the reply is read from the
// transfer afterwards.
std::shared_ptr<HttpTransfer> startGet(std::string url, std::size_t maxBytes) {
    HttpRequest request;
    request.url = std::move(url);
    request.timeoutSeconds = kRequestSeconds;
    request.maxBodyBytes = maxBytes;
    return HttpTransfer::start(request);
}

}  // namespace

// What differs between the icon loader and the interstitial loader.
struct CrossPromotionServerController::Loader {
    // folder and extension go around the package name in the address: with the default fields,
    // "Icons/" + package + ".png" after baseURL.
    std::string folder;
    std::string extension;
    // Also a part of the stored picture's name, so it must differ between the loaders.
    const char* what;       // "icon", "interstitial"
    const char* startLine;  // + the package identifier
    const char* errorLine;  // + the error text
    // maxBytes bounds the download itself as well as the decoding.
    Picture::Limits limits;
    std::size_t budgetBytes;  // decoded pixel bytes this loader may keep
    // Points at one of the static events, so it stays valid however long the routine runs.
    AppsLoaded* loaded;
};

CrossPromotionServerController::AppsLoaded CrossPromotionServerController::onCrossPromoIconLoaded;
CrossPromotionServerController::AppsLoaded CrossPromotionServerController::onInterstitialLoaded;

void CrossPromotionServerController::describe(TypeBuilder<CrossPromotionServerController>& t) {
    t.field("packagesURL", &CrossPromotionServerController::packagesURL)
        .field("controllerName", &CrossPromotionServerController::controllerName)
        .field("controllerName2", &CrossPromotionServerController::controllerName2)
        .field("crossPromoURL", &CrossPromotionServerController::crossPromoURL)
        .field("iconsURL", &CrossPromotionServerController::iconsURL)
        .field("iconsExtention", &CrossPromotionServerController::iconsExtention)
        .field("InterStitialURL", &CrossPromotionServerController::InterStitialURL)
        .field("InterStitialExtention", &CrossPromotionServerController::InterStitialExtention)
        .field("maxPromotedGames", &CrossPromotionServerController::maxPromotedGames)
        .field("iconBudgetBytes", &CrossPromotionServerController::iconBudgetBytes)
        .field("interstitialBudgetBytes", &CrossPromotionServerController::interstitialBudgetBytes)
        .field("maxIconBytes", &CrossPromotionServerController::maxIconBytes)
        .field("maxIconSide", &CrossPromotionServerController::maxIconSide)
        .field("maxInterstitialBytes", &CrossPromotionServerController::maxInterstitialBytes)
        .field("maxInterstitialSide", &CrossPromotionServerController::maxInterstitialSide)
        .method("GetApps", &CrossPromotionServerController::GetApps);
}

CrossPromotionServerController* CrossPromotionServerController::Instance() {
    return SingleInstance<CrossPromotionServerController>::get();
}

// The accepted text is pasted unescaped into the download address, the store link and the picture
// name, so characters such as '/', '?' and '%' must not get through.
bool CrossPromotionServerController::isPackageName(std::string_view text) {
    if (text.empty() || text.size() > kMaxPackageNameBytes || !isLetter(text.front())) {
        return false;
    }
    int segments = 1;
    char previous = '\0';
    for (const char c : text) {
        if (c == '.') {
            // Two dots in a row would make an empty segment. A leading dot has already failed the
            // first-letter test, and a trailing one fails at the return below.
            if (previous == '.') {
                return false;
            }
            ++segments;
        } else if (!isNameCharacter(c)) {
            return false;
        }
        previous = c;
    }
    // "com.game" counts 2 segments and passes; "game" counts 1 and "com." ends in a dot, so both
    // fail.
    return previous != '.' && segments >= 2;
}

void CrossPromotionServerController::onCreated() {
    if (!SingleInstance<CrossPromotionServerController>::claim(*this)) {
        world().destroy(gameObject());
        return;
    }
    gameObject().surviveSceneLoads();
    const FrameworkSettings& settings = OrvAllPluginsDonotDestroy::currentSettings();
    googleStoreBaseURL = settings.googleStoreBaseURL;
    appStoreBaseURL = settings.appStoreBaseURL;
    // Every store link built here starts with storeBaseURL; appStoreBaseURL is only kept alongside
    // it.
    storeBaseURL = googleStoreBaseURL;
    platform = "Android";
}

void CrossPromotionServerController::onEnabled() {
    // A duplicate must not send requests. Enabling the surviving instance again asks the server
    // afresh, unless a download is still running.
    if (Instance() == this) {
        GetApps();
    }
}

void CrossPromotionServerController::onDestroyed() {
    SingleInstance<CrossPromotionServerController>::release(*this);
}

bool CrossPromotionServerController::downloading() const {
    // sequence_ ends as soon as the two loaders have been started, so they have to be checked
    // separately.
    return isRoutineRunning(sequence_) ||
           std::any_of(loaders_.begin(), loaders_.end(),
                       [this](RoutineHandle h) { return isRoutineRunning(h); });
}

void CrossPromotionServerController::GetApps() {
    if (downloading()) {
        return;
    }
    const std::string base = OrvAllPluginsDonotDestroy::baseUrl();
    if (base.empty()) {
        logError("Dear Developer Select Domain Name For Cross Promotion");
        return;
    }
    baseURL = base + crossPromoURL;
    sequence_ = startRoutine(groupSequence());
}

// The text opens a query with '?', so it can only follow an address that has none. The group and
// enable addresses already contain one by default and go without it.
std::string CrossPromotionServerController::cacheBreakerQuery() {
    return "?random=" + cacheBreaker_.next();
}

Routine CrossPromotionServerController::groupSequence() {
    const std::string package = percentEncoded(OrvAllPluginsDonotDestroy::packageIdentifier());
    // The two requests run one after the other, and neither reply is judged until both have ended.
    // If both failed, only the group's error is logged, because the loop returns at the first
    // failure.
    const auto groupReply = startGet(baseURL + controllerName + package, kShortReplyBytes);
    co_await waitForHttp(groupReply);
    const auto enableReply = startGet(baseURL + controllerName2 + package, kShortReplyBytes);
    co_await waitForHttp(enableReply);
    for (const auto& reply : {groupReply, enableReply}) {
        if (!reply->response().succeeded()) {
            logError(OrvLogsManager::outsideText(reply->response().error));
            co_return;
        }
    }
    group = groupReply->response().body;
    IsEnabled = enableReply->response().body;
    // The word may stand anywhere in the reply, but the whole body later serves as the key into
    // the list document. "Group2" finds the list named "Group2", while extra characters around it
    // would find a different key or none.
    if (group.find("Group") == std::string::npos) {
        logError("Package name missmatch");
        co_return;
    }
    // The comparison is exact, so a "1" followed by a line break counts as disabled.
    if (IsEnabled != "1") {
        log("Cross Promotion Is Disabled From Server Side");
        co_return;
    }
    // Waiting keeps sequence_ running while the list is fetched, so downloading() stays true and
    // GetApps cannot start a second round.
    co_await waitFor(startRoutine(listSequence()));
}

Routine CrossPromotionServerController::listSequence() {
    const auto listReply = startGet(baseURL + packagesURL + cacheBreakerQuery(), kListBytes);
    co_await waitForHttp(listReply);
    const HttpResponse& reply = listReply->response();
    if (!reply.succeeded()) {
        engine().log().warning("Cross promotion: " + OrvLogsManager::outsideText(reply.error));
        co_return;
    }
    const std::optional<JsonNode> document = JsonReader::parse(reply.body);
    if (!document || !document->isObject()) {
        engine().log().warning("Cross promotion: Error in json response format");
        co_return;
    }
    // A group without a list, or with something else than a list, promotes nothing.
    std::vector<std::string> packages;
    // Names are counted before they are checked, so a refused name or the game's own still uses up
    // a place. With a limit of 16 the seventeenth is not read; a limit of 0 or less takes none.
    for (const JsonNode& element : (*document)[group].elements()) {
        if (static_cast<int>(packages.size()) >= maxPromotedGames) {
            break;
        }
        packages.push_back(element.asText());
    }
    const auto side = [](int value) { return std::max(1, value); };
    // Negative settings become 0 before the cast, since -1 as std::size_t would be the largest
    // possible limit instead of the smallest.
    const auto bytes = [](int value) { return static_cast<std::size_t>(std::max(0, value)); };
    const Loader icons{iconsURL,
                       iconsExtention,
                       "icon",
                       "icon Loading start For Package .... ",
                       "Load Cross Promo Icon Error: ",
                       {bytes(maxIconBytes), side(maxIconSide)},
                       bytes(iconBudgetBytes),
                       &onCrossPromoIconLoaded};
    const Loader interstitials{InterStitialURL,
                               InterStitialExtention,
                               "interstitial",
                               "interstitial Loading start For Package .... ",
                               "LoadInterstitials: ",
                               {bytes(maxInterstitialBytes), side(maxInterstitialSide)},
                               bytes(interstitialBudgetBytes),
                               &onInterstitialLoaded};
    // Braced lists are evaluated left to right, so the icon routine gets its copy of packages
    // before the second call moves it away. Loader and names are passed by value because both
    // routines go on after this one has returned and its locals are gone.
    loaders_ = {startRoutine(loadPictures(icons, packages)),
                startRoutine(loadPictures(interstitials, std::move(packages)))};
}

Routine CrossPromotionServerController::loadPictures(Loader loader, std::vector<std::string> packages) {
    std::vector<AppDetails> loaded;
    const std::string currentGameID = OrvAllPluginsDonotDestroy::packageIdentifier();
    // Decoded bytes kept so far by this routine; take() adds to it, and the other loader has its
    // own count.
    std::size_t spent = 0;
    for (const std::string& package : packages) {
        if (package == currentGameID) {
            continue;  // the game never promotes itself
        }
        log(loader.startLine + OrvLogsManager::outsideText(package));
        // This check comes before the name is used in any address.
        if (!isPackageName(package)) {
            refuse(loader, package, "it is not a package name");
            continue;
        }
        if (!LinkOpener::isAllowed(storeBaseURL + package)) {
            refuse(loader, package, "its store link is not a web or store link");
            continue;
        }
        const auto download =
            startGet(baseURL + loader.folder + package + loader.extension + cacheBreakerQuery(),
                     loader.limits.maxBytes);
        co_await waitForHttp(download);
        // A game that fails is left out and the loop goes on, so the survivors keep the order of
        // the server's list.
        if (std::optional<AppDetails> app = take(loader, package, download->response(), spent)) {
            loaded.push_back(std::move(*app));
        }
    }
    // Subscribers are not called with an empty list; when no picture gets through, this round
    // raises no event.
    if (!loaded.empty()) {
        loader.loaded->notify(loaded);
    }
}

std::optional<AppDetails> CrossPromotionServerController::take(const Loader& loader,
                                                               const std::string& package,
                                                               const HttpResponse& reply,
                                                               std::size_t& spent) {
    // A failed transfer is only logged, whereas content that arrives but is unacceptable goes
    // through refuse(), which also writes a warning.
    if (!reply.succeeded()) {
        log(loader.errorLine + OrvLogsManager::outsideText(reply.error));
        return std::nullopt;
    }
    Picture picture;
    // The decoder reports through its text: an empty one means that picture has been filled in.
    if (const std::string error = Picture::decodeDownloaded(reply.bytes(), loader.limits, picture); !error.empty()) {
        refuse(loader, package, "its picture is " + error);
        return std::nullopt;
    }
    // The budget counts decoded pixels, not downloaded bytes. At four bytes a pixel a 512 by 512
    // icon takes 1 MiB, so the default 8 MiB holds eight of them and refuses a ninth. A refused
    // picture adds nothing to spent, so a smaller one later in the list may still fit.
    if (spent + picture.pixels.size() > loader.budgetBytes) {
        refuse(loader, package, "the pictures already loaded fill the budget");
        return std::nullopt;
    }
    spent += picture.pixels.size();
    // The loader's word keeps the icon and the full-screen picture of the same package under
    // separate names.
    const std::string name =
        std::string(RuntimePictures::kPrefix) + "crosspromo/" + loader.what + "/" + package;
    // The pixels are moved out here, so their size has to be added to spent before this line.
    // Subscribers receive the name, not the pixels.
    engine().runtimePictures().put(name, std::move(picture));
    return AppDetails{storeBaseURL + package, name, package};
}

// Refusals of what the server sent are always written, whatever the framework's log switch says.
void CrossPromotionServerController::refuse(const Loader& loader, const std::string& package,
                                            const std::string& reason) {
    // The package name comes from the server and may have just failed its check, so it goes
    // through outsideText before it is written.
    logError(loader.errorLine + reason);
    engine().log().warning(std::string("Cross promotion: refused the ") + loader.what + " of \"" +
                           OrvLogsManager::outsideText(package) + "\": " + reason);
}

}  // namespace fl
