/*
 * Runs one full-screen advert at a time from present() to finish(), and separately a banner strip
 * that is switched on and off. The cover doubles as the state flag: presenting() asks it, so
 * begin() and end() mark where an advert starts and stops. In between, update() measures real time
 * since startedAt_, reports a rewarded advert once its length is reached, redraws the texts and
 * takes the back button, which ends the advert through OnCloseClick() just as the close button
 * does.
 */
#include "ads/HouseAdvertScreen.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/world/GameObject.h"

namespace fl {

namespace {

// An empty or dead handle is passed over, so a scene may leave parts of the advert out.
void setActive(const Handle<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) {
        o->setActive(active);
    }
}

void setText(const Handle<Text>& label, const std::string& words) {
    if (Text* t = label.get()) {
        t->text = words;
    }
}

// Where the strip sits for each banner place (y grows downwards); top right for any other value.
Vector2 bannerAnchor(BannerPosition position) {
    switch (position) {
        case BannerPosition::Top:
            return {0.5f, 0.0f};
        case BannerPosition::Bottom:
            return {0.5f, 1.0f};
        case BannerPosition::TopLeft:
            return {0.0f, 0.0f};
        case BannerPosition::BottomLeft:
            return {0.0f, 1.0f};
        case BannerPosition::BottomRight:
            return {1.0f, 1.0f};
        default:
            return {1.0f, 0.0f};
    }
}

}  // namespace

void HouseAdvertScreen::describe(TypeBuilder<HouseAdvertScreen>& t) {
    t.field("_fullScreen", &HouseAdvertScreen::_fullScreen)
        .field("_headline", &HouseAdvertScreen::_headline)
        .field("_countdown", &HouseAdvertScreen::_countdown)
        .field("_progress", &HouseAdvertScreen::_progress)
        .field("_closeButton", &HouseAdvertScreen::_closeButton)
        .field("_closeLabel", &HouseAdvertScreen::_closeLabel)
        .field("_banner", &HouseAdvertScreen::_banner)
        .field("_bannerLayout", &HouseAdvertScreen::_bannerLayout)
        .field("interstitialHeadline", &HouseAdvertScreen::interstitialHeadline)
        .field("rewardedHeadline", &HouseAdvertScreen::rewardedHeadline)
        .field("interstitialSeconds", &HouseAdvertScreen::interstitialSeconds)
        .field("rewardedSeconds", &HouseAdvertScreen::rewardedSeconds)
        .method("OnCloseClick", &HouseAdvertScreen::OnCloseClick);
}

void HouseAdvertScreen::onCreated() {
    gameObject().surviveSceneLoads();
    setActive(_fullScreen, false);
    setActive(_banner, false);
}

void HouseAdvertScreen::onDestroyed() {
    // Lets go of the game beneath if the object goes while an advert is up; the closed callback is
    // not called then.
    cover_.end(engine());
}

double HouseAdvertScreen::elapsed() const {
    return engine().time().realTime() - startedAt_;
}

double HouseAdvertScreen::length() const {
    return format_ == AdFormat::Rewarded ? rewardedSeconds : interstitialSeconds;
}

bool HouseAdvertScreen::present(AdFormat format, Watcher watcher) {
    if (presenting() || format == AdFormat::Banner) {
        return false;
    }
    cover_.begin(engine());
    format_ = format;
    watched_ = false;
    watcher_ = std::move(watcher);
    startedAt_ = engine().time().realTime();
    setText(_headline, format == AdFormat::Rewarded ? rewardedHeadline : interstitialHeadline);
    setActive(_fullScreen, true);
    // Drawn at once, after the format and start time are set, so the last advert's countdown is
    // not seen.
    refresh();
    return true;
}

bool HouseAdvertScreen::closable() const {
    return presenting() && (format_ == AdFormat::Rewarded || elapsed() >= length());
}

void HouseAdvertScreen::update() {
    if (!presenting()) {
        return;
    }
    if (format_ == AdFormat::Rewarded && !watched_ && elapsed() >= length()) {
        // Set before the callback so the reward is reported once, and before refresh() so the
        // label changes in the same frame.
        watched_ = true;
        if (watcher_.watched) {
            watcher_.watched();
        }
    }
    refresh();
    if (closable() && engine().input().snapshot().backPressed()) {
        OnCloseClick();
    }
}

// Whatever the game beneath does with the pointer, the advert's close button stays reachable.
void HouseAdvertScreen::lateUpdate() {
    cover_.hold(engine());
}

void HouseAdvertScreen::refresh() {
    // With a length of 15 and 2.3 seconds gone, 12.7 are left: the text says 13 and the bar stands
    // near 0.15.
    const double left = std::max(0.0, length() - elapsed());
    const int seconds = static_cast<int>(std::ceil(left));
    if (format_ == AdFormat::Rewarded) {
        setText(_countdown, watched_ ? "REWARD EARNED" : "Reward in " + std::to_string(seconds) + " s");
        setText(_closeLabel, watched_ ? "CLOSE" : "SKIP");
    } else {
        setText(_countdown, left > 0.0 ? "Advert closes in " + std::to_string(seconds) + " s" : "");
        setText(_closeLabel, "CLOSE");
    }
    if (Image* bar = _progress.get()) {
        // The floor of 0.001 avoids dividing by zero when the length is 0; the bar is then full.
        bar->setFillAmount(static_cast<float>(1.0 - left / std::max(0.001, length())));
    }
    setActive(_closeButton, closable());
}

void HouseAdvertScreen::OnCloseClick() {
    // A second click after finish() also stops here, since nothing is presenting any more.
    if (!closable()) {
        return;
    }
    finish();
}

void HouseAdvertScreen::finish() {
    setActive(_fullScreen, false);
    cover_.end(engine());
    // An interstitial cannot be closed early, so it counts as watched.
    const bool watched = format_ != AdFormat::Rewarded || watched_;
    // Moved out and called last, after the cover has ended, so that closed may call present()
    // again without its new watcher being wiped.
    Watcher watcher = std::move(watcher_);
    watcher_ = {};
    if (watcher.closed) {
        watcher.closed(watched);
    }
}

void HouseAdvertScreen::showBanner(BannerPosition position) {
    if (RectLayout* place = _bannerLayout.get()) {
        // Anchor and pivot share one point: for Bottom, {0.5, 1}, the strip's bottom middle sits
        // on its parent's bottom middle.
        place->anchorMin = place->anchorMax = place->pivot = bannerAnchor(position);
        place->offset = {};
    }
    setActive(_banner, true);
}

void HouseAdvertScreen::hideBanner() {
    setActive(_banner, false);
}

bool HouseAdvertScreen::bannerShown() const {
    const GameObject* banner = _banner.get();
    return banner != nullptr && banner->activeSelf();
}

}  // namespace fl
