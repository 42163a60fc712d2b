#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/CacheBreaker.h"
#include "crosspromo/AppDetails.h"
#include "platform/json/JsonNode.h"
#include "platform/net/HttpResponse.h"
#include "platform/render/Picture.h"
#include "platform/scene/TypeInfo.h"
#include "platform/services/NotificationList.h"
#include "platform/world/Component.h"

namespace fl {

// Asks the maker's server, while the game goes on, whether this application promotes other games and in
// which group, reads the group's list of package identifiers and downloads one icon and one full-screen
// picture for each. Everything from the server is checked before use: identifiers must be package names,
// links store links, and pictures whole PNGs or JPEGs within their size; anything else is skipped with a
// log line. The loaded games go to the subscribers of the two events.
class CrossPromotionServerController : public Component {
  public:
    static constexpr const char* kTypeName = "CrossPromotionServerController";
    static constexpr const char* kClassName = "CrossPromotionServerController";
    static void describe(TypeBuilder<CrossPromotionServerController>& t);

    static CrossPromotionServerController* Instance();

    using AppsLoaded = NotificationList<const std::vector<AppDetails>&>;
    // Raised once a loader has at least one game, after its last download.
    static AppsLoaded onCrossPromoIconLoaded;
    static AppsLoaded onInterstitialLoaded;

    // Letters, digits and "_" in two or more segments joined by ".", the first starting with a letter.
    static bool isPackageName(std::string_view text);

    std::vector<AppDetails> CrossPromotionApps;
    std::string googleStoreBaseURL;
    std::string appStoreBaseURL;
    std::string storeBaseURL;
    std::string platform;
    std::string baseURL;
    std::string packagesURL = "MoreApps.json";
    std::string controllerName = "GroupsController.php?unique_identifier=";
    std::string controllerName2 = "EnableController.php?unique_identifier=";
    std::string crossPromoURL = "CrossPromotion/";
    std::string iconsURL = "Icons/";
    std::string iconsExtention = ".png";
    std::string InterStitialURL = "Interstitials/";
    std::string InterStitialExtention = ".jpg";
    std::string Name1 = "Group1";
    std::string Name2 = "Group2";
    std::string Name3 = "Group3";
    std::string Name4 = "Group4";
    std::string Name5 = "Group5";
    std::string group;
    std::string IsEnabled;

    void onCreated() override;
    void onEnabled() override;
    void onDestroyed() override;

    // Starts the requests; ignored while they are still running.
    void GetApps();
    bool downloading() const;
    // The cache breaker of the next requests; tests fix it.
    void setCacheBreaker(std::optional<float> value) { cacheBreaker_.fix(value); }

  private:
    struct Loader;
    Routine groupSequence();
    Routine listSequence();
    Routine loadPictures(Loader loader, std::vector<std::string> packages);
    std::optional<AppDetails> take(const Loader& loader, const std::string& package,
                                   const HttpResponse& reply, std::size_t& spent);
    void refuse(const Loader& loader, const std::string& package, const std::string& reason);
    std::string cacheBreakerQuery();

    // How many games a list may name, and the pixel bytes each loader may keep.
    int maxPromotedGames = 16;
    int iconBudgetBytes = 8 << 20;
    int interstitialBudgetBytes = 64 << 20;
    // Each picture's own bound, in bytes downloaded and pixels on a side.
    int maxIconBytes = 256 << 10;
    int maxIconSide = 512;
    int maxInterstitialBytes = 2 << 20;
    int maxInterstitialSide = 2048;

    RoutineHandle sequence_;
    std::vector<RoutineHandle> loaders_;
    CacheBreaker cacheBreaker_;
};

}  // namespace fl
