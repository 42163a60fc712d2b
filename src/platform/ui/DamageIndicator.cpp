/*
 * Turns reported hits into marker images set on an ellipse round the middle of the indicator's
 * rectangle. Each marker shares its index with a record of attacker, last position and start time.
 * The records are made in onCreated, and only for the component that claims the single instance,
 * so on a refused one mark does nothing. mark fills a record and runs lateUpdate, which expires,
 * refreshes and redraws the records through bearingOf and place.
 */
#include "platform/ui/DamageIndicator.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/ui/RectLayout.h"
#include "platform/world/GameObject.h"
#include "platform/world/SingleInstance.h"

namespace fl {

namespace {

constexpr float kDegrees = 57.29578f;

}  // namespace

void DamageIndicator::describe(TypeBuilder<DamageIndicator>& t) {
    t.field("view", &DamageIndicator::view)
        .field("markers", &DamageIndicator::markers)
        .field("pictures", &DamageIndicator::pictures)
        .field("seconds", &DamageIndicator::seconds)
        .field("fadeSeconds", &DamageIndicator::fadeSeconds);
}

DamageIndicator* DamageIndicator::instance() {
    return SingleInstance<DamageIndicator>::get();
}

void DamageIndicator::onCreated() {
    if (!SingleInstance<DamageIndicator>::claim(*this)) {
        engine().log().warning("DamageIndicator: a second indicator on " + gameObject().name() +
                               " is not used");
        return;
    }
    // Records are sized once here; lateUpdate checks both lengths because the public marker list
    // can change afterwards.
    marks_.resize(markers.size());
    for (const auto& marker : markers) {
        if (Image* image = marker.get()) {
            image->gameObject().setActive(false);
        }
    }
}

void DamageIndicator::onDestroyed() {
    SingleInstance<DamageIndicator>::release(*this);
}

void DamageIndicator::mark(GameObject& attacker) {
    // With no records, oldest below would be the end iterator and must not be dereferenced.
    if (marks_.empty()) {
        return;
    }
    // Only a shown record counts as the same attacker, since an expired one still holds its old
    // handle.
    const auto same = std::find_if(marks_.begin(), marks_.end(),
                                   [&](const Mark& m) { return m.shown && m.attacker.get() == &attacker; });
    const auto free = std::find_if(marks_.begin(), marks_.end(), [](const Mark& m) { return !m.shown; });
    const auto oldest = std::min_element(marks_.begin(), marks_.end(),
                                         [](const Mark& a, const Mark& b) { return a.since < b.since; });
    Mark& m = same != marks_.end() ? *same : (free != marks_.end() ? *free : *oldest);
    m.attacker = Handle<GameObject>(&attacker);
    m.lastSeen = attacker.transform().position();
    m.since = engine().time().gameTime();
    m.shown = true;
    // Places the marker straight away instead of leaving it until the next late update.
    lateUpdate();
}

float DamageIndicator::bearingOf(const Vector3& point) const {
    const GameObject* eye = view.get();
    const Transform& from = eye != nullptr ? eye->transform() : transform();
    const Vector3 to = point - from.position();
    const Vector3 ahead = from.forward();
    const Vector3 right = from.right();
    // On the ground plane: looking up or down does not turn the marker.
    const float x = to.x * right.x + to.z * right.z;
    const float z = to.x * ahead.x + to.z * ahead.z;
    if (x == 0.0f && z == 0.0f) {
        return 0.0f;
    }
    // With x first, atan2 measures from ahead towards the right: x 5, z 0 gives 90, and x -1, z -1
    // gives -135.
    return std::atan2(x, z) * kDegrees;
}

void DamageIndicator::lateUpdate() {
    const double now = engine().time().gameTime();
    for (std::size_t i = 0; i < marks_.size() && i < markers.size(); ++i) {
        Mark& m = marks_[i];
        Image* marker = markers[i].get();
        if (marker == nullptr) {
            continue;
        }
        // Ages run on game time, so markers neither fade nor expire while the time scale is 0.
        const double age = now - m.since;
        if (m.shown && age >= seconds) {
            m.shown = false;
        }
        marker->gameObject().setActive(m.shown);
        if (!m.shown) {
            continue;
        }
        // Once the handle no longer finds the attacker, the marker keeps pointing at the last
        // position stored.
        if (const GameObject* attacker = m.attacker.get()) {
            m.lastSeen = attacker->transform().position();
        }
        const double left = seconds - age;
        // With 1.5 seconds shown and 0.5 fading, age 1.25 leaves 0.25 and gives alpha 0.5. Testing
        // fadeSeconds first avoids dividing by zero.
        const float alpha =
            fadeSeconds > 0.0f && left < fadeSeconds ? static_cast<float>(left / fadeSeconds) : 1.0f;
        place(*marker, bearingOf(m.lastSeen), alpha);
    }
}

void DamageIndicator::place(Image& marker, float bearing, float alpha) const {
    const float radians = bearing / kDegrees;
    if (RectLayout* layout = marker.gameObject().getComponent<RectLayout>()) {
        // Layout y grows downwards, hence the minus: bearing 0 lands at (0.5, 0.14) and bearing 90
        // at (0.92, 0.5).
        const Vector2 at{0.5f + kReachX * std::sin(radians), 0.5f - kReachY * std::cos(radians)};
        layout->anchorMin = at;
        layout->anchorMax = at;
        layout->pivot = {0.5f, 0.5f};
        layout->offset = {};
    }
    if (!pictures.empty()) {
        const float step = 360.0f / static_cast<float>(pictures.size());
        // Eight pictures make steps of 45 degrees: bearing -50 becomes 310 and rounds to picture
        // 7, while -10 becomes 350, rounds to 8 and wraps to picture 0.
        const auto turn =
            static_cast<long>(std::lround((bearing < 0.0f ? bearing + 360.0f : bearing) / step));
        marker.picture = pictures[static_cast<std::size_t>(turn) % pictures.size()];
    }
    marker.color.a = alpha;
}

}  // namespace fl
