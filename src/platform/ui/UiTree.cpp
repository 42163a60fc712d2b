#include "platform/ui/UiTree.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutMath.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/Text.h"

namespace fl {

namespace {

void visit(GameObject& object, const Rect& parent, float scale, std::vector<UiElement>& out) {
    if (!object.activeSelf() || object.isPendingDestroy()) {
        return;
    }
    const RectLayout* layout = object.getComponent<RectLayout>();
    const Rect rect = layout != nullptr && layout->enabled() ? layout::place(parent, *layout, scale) : parent;
    UiElement e{&object,
                rect,
                scale,
                object.getComponent<Image>(),
                object.getComponent<Text>(),
                object.getComponent<Button>()};
    const auto shown = [](auto* c) { return c != nullptr && c->enabled() ? c : nullptr; };
    e.image = shown(e.image);
    e.text = shown(e.text);
    e.button = shown(e.button);
    if (e.image != nullptr || e.text != nullptr || e.button != nullptr) {
        out.push_back(e);
    }
    for (Transform* child : object.transform().children()) {
        visit(child->gameObject(), rect, scale, out);
    }
}

}  // namespace

std::vector<UiElement> UiTree::build(const World& world, const Vector2& screen) {
    struct Root {
        GameObject* object;
        const ScreenLayout* layout;
    };
    std::vector<Root> roots;
    for (GameObject* root : world.roots()) {
        if (root->activeSelf() && !root->isTemplate() && !root->isPendingDestroy()) {
            roots.push_back({root, root->getComponent<ScreenLayout>()});
        }
    }
    std::stable_sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) {
        return (a.layout != nullptr ? a.layout->order : 0) < (b.layout != nullptr ? b.layout->order : 0);
    });
    const ScreenLayout defaults;
    const Rect full{0.0f, 0.0f, screen.x, screen.y};
    std::vector<UiElement> out;
    for (const Root& r : roots) {
        const ScreenLayout& s = r.layout != nullptr ? *r.layout : defaults;
        visit(*r.object, full, layout::screenScale(screen, s.referenceSize, s.match), out);
    }
    return out;
}

}  // namespace fl
