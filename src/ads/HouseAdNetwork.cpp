/*
 * Stands in for an advert network inside the game: load() only notes when a unit will be ready,
 * update() later settles it as loaded or failed, and show() hands it to the HouseAdvertScreen with
 * callbacks that turn what the player did into events. Events pass through emit() to the one
 * handler given to initialize(). The banner is a standing wish that update() tries to meet each
 * frame, so showBanner() may come before its unit has loaded.
 */
#include "ads/HouseAdNetwork.h"

#include "ads/HouseAdvertScreen.h"
#include "platform/Engine.h"
#include "platform/world/GameObject.h"

namespace fl {

namespace {

constexpr std::uint64_t kFillStream = 0x9e3779b97f4a7c15ull;

}  // namespace

void HouseAdNetwork::describe(TypeBuilder<HouseAdNetwork>& t) {
    t.field("screen", &HouseAdNetwork::screen)
        .field("fillRate", &HouseAdNetwork::fillRate)
        .field("loadDelaySeconds", &HouseAdNetwork::loadDelaySeconds);
}

void HouseAdNetwork::onCreated() {
    gameObject().surviveSceneLoads();
    // The derived seed makes the fill draws repeat for the same engine seed.
    fill_.reseed(engine().random().seed() ^ kFillStream);
}

HouseAdvertScreen* HouseAdNetwork::advertScreen() const {
    GameObject* object = screen.get();
    return object != nullptr ? object->getComponent<HouseAdvertScreen>() : nullptr;
}

void HouseAdNetwork::emit(AdEvent event) const {
    if (handler_) {
        // The copy keeps the running function alive if it calls initialize() and so replaces
        // handler_.
        const AdEventHandler handler = handler_;
        handler(event);
    }
}

void HouseAdNetwork::initialize(std::string_view, bool, AdEventHandler handler) {
    initialized_ = true;
    handler_ = std::move(handler);
}

void HouseAdNetwork::load(AdFormat format, std::string_view unit) {
    auto [entry, added] = units_.try_emplace(std::string(unit));
    Unit& u = entry->second;
    // A unit already loaded or on its way keeps its format and time, and no new event follows; one
    // that failed has both flags clear and starts afresh.
    if (u.loaded || u.loading) {
        return;
    }
    u.format = format;
    u.loading = true;
    u.readyAt = engine().time().realTime() + loadDelaySeconds;
}

void HouseAdNetwork::update() {
    const double now = engine().time().realTime();
    for (auto& [name, unit] : units_) {
        if (unit.loading && now >= unit.readyAt) {
            completeLoad(name, unit);
        }
    }
    placeBanner();
}

void HouseAdNetwork::completeLoad(const std::string& name, Unit& unit) {
    unit.loading = false;
    // A fillRate of 0.25 loads on a draw of 0.2 and fails on 0.3; from 1.0 up the draw does not
    // matter.
    unit.loaded = fill_.value() < fillRate || fillRate >= 1.0f;
    AdEvent event;
    event.kind = unit.loaded ? AdEvent::Kind::Loaded : AdEvent::Kind::FailedToLoad;
    event.format = unit.format;
    event.unit = name;
    event.message = unit.loaded ? "" : "No fill";
    emit(event);
}

bool HouseAdNetwork::isLoaded(std::string_view unit) const {
    const auto found = units_.find(unit);
    return found != units_.end() && found->second.loaded;
}

bool HouseAdNetwork::show(std::string_view unitName) {
    const auto found = units_.find(unitName);
    HouseAdvertScreen* drawn = advertScreen();
    // These refusals send no event; a busy screen below reports FailedToShow, and the unit then
    // stays loaded.
    if (found == units_.end() || !found->second.loaded || found->second.format == AdFormat::Banner ||
        drawn == nullptr) {
        return false;
    }
    const std::string name(unitName);
    const AdFormat format = found->second.format;
    HouseAdvertScreen::Watcher watcher;
    // The screen may call back after this network is gone, so both callbacks go through a handle
    // and own a copy of the name.
    watcher.watched = [self = Handle<HouseAdNetwork>(this), name] {
        if (HouseAdNetwork* network = self.get()) {
            network->emit({AdEvent::Kind::EarnedReward, AdFormat::Rewarded, name, "", AdResult::Finished, 1.0,
                           "reward"});
        }
    };
    watcher.closed = [self = Handle<HouseAdNetwork>(this), name, format](bool watched) {
        if (HouseAdNetwork* network = self.get()) {
            const AdResult result = watched ? AdResult::Finished : AdResult::Skipped;
            network->emit({AdEvent::Kind::Finished, format, name, "", result, 0.0, ""});
            network->emit({AdEvent::Kind::Closed, format, name, "", result, 0.0, ""});
        }
    };
    if (!drawn->present(format, std::move(watcher))) {
        emit({AdEvent::Kind::FailedToShow, format, name, "Another advert is showing", AdResult::Failed, 0.0,
              ""});
        return false;
    }
    // Cleared before Opening goes out, so a handler that calls load() at once is not turned away.
    found->second.loaded = false;
    emit({AdEvent::Kind::Opening, format, name, "", AdResult::Finished, 0.0, ""});
    return true;
}

void HouseAdNetwork::showBanner(std::string_view unit, BannerPosition position) {
    bannerUnit_ = std::string(unit);
    bannerPosition_ = position;
    bannerWanted_ = true;
    placeBanner();
}

// The strip goes up once its unit has loaded.
void HouseAdNetwork::placeBanner() {
    HouseAdvertScreen* drawn = advertScreen();
    if (!bannerWanted_ || drawn == nullptr || !isLoaded(bannerUnit_)) {
        return;
    }
    if (!drawn->bannerShown()) {
        drawn->showBanner(bannerPosition_);
    }
}

void HouseAdNetwork::hideBanner() {
    // Without this the next update() would put the strip back up.
    bannerWanted_ = false;
    if (HouseAdvertScreen* drawn = advertScreen()) {
        drawn->hideBanner();
    }
}

void HouseAdNetwork::destroyBanner() {
    hideBanner();
    // The unit must be loaded again before it can show as a banner.
    units_.erase(bannerUnit_);
    bannerUnit_.clear();
}

}  // namespace fl
