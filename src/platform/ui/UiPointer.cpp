#include "platform/ui/UiPointer.h"

#include "platform/ui/UiHitTest.h"
#include "platform/ui/UiTree.h"

namespace fl {

void UiPointer::down(const World& world, const Vector2& screen, const Vector2& point) {
    held_ = Handle<Button>(UiHitTest::buttonAt(UiTree::build(world, screen), point));
}

void UiPointer::move(const World&, const Vector2&, const Vector2&) {}

bool UiPointer::takes(const World& world, const Vector2& screen, const Vector2& point) {
    return UiHitTest::buttonAt(UiTree::build(world, screen), point) != nullptr;
}

bool UiPointer::up(const World& world, const Vector2& screen, const Vector2& point) {
    Button* held = held_.get();
    held_.reset();
    if (held == nullptr || UiHitTest::buttonAt(UiTree::build(world, screen), point) != held) {
        return false;
    }
    return held->press();
}

}  // namespace fl
