#pragma once

#include <map>
#include <string>
#include <vector>

#include "ads/AdNetwork.h"
#include "platform/scene/TypeInfo.h"
#include "platform/services/Random.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

class HouseAdvertScreen;

// The network the game ships: the maker's own adverts, drawn by the game on a HouseAdvertScreen. A load
// completes `loadDelaySeconds` of real time after it was asked for and is filled with the chance
// `fillRate` (its own seeded draw, so the game's random sequence is untouched); an unfilled load fails with
// "No fill". Setting both lets a scene or a test make the network slow or empty.
class HouseAdNetwork : public Component, public AdNetwork {
  public:
    static constexpr const char* kTypeName = "HouseAdNetwork";
    static void describe(TypeBuilder<HouseAdNetwork>& t);

    void onCreated() override;
    void update() override;

    void initialize(std::string_view appId, bool testMode, AdEventHandler handler) override;
    bool initialized() const override { return initialized_; }
    void load(AdFormat format, std::string_view unit) override;
    bool isLoaded(std::string_view unit) const override;
    bool show(std::string_view unit) override;
    void showBanner(std::string_view unit, BannerPosition position) override;
    void hideBanner() override;
    void destroyBanner() override;

  private:
    struct Unit {
        AdFormat format = AdFormat::Interstitial;
        bool loaded = false;
        bool loading = false;
        double readyAt = 0.0;
    };

    HouseAdvertScreen* advertScreen() const;
    void completeLoad(const std::string& name, Unit& unit);
    void emit(AdEvent event) const;
    void placeBanner();

    Handle<GameObject> screen;
    float fillRate = 1.0f;
    float loadDelaySeconds = 0.5f;

    bool initialized_ = false;
    AdEventHandler handler_;
    std::map<std::string, Unit, std::less<>> units_;
    std::string bannerUnit_;
    BannerPosition bannerPosition_ = BannerPosition::Top;
    bool bannerWanted_ = false;
    Random fill_;
};

}  // namespace fl
