/*
 * Handles a star rating and what follows from it. Check_Star_Count turns a tap into totalStars,
 * lights that many stars and closes this object; SendEmail_Or_Open_PlayStore later reads
 * totalStars to choose between the thank-you panel and the store page. YesBtn and the store branch
 * of that method both finish in storeRated, while Later closes the dialog without storing
 * anything.
 */
#include "menus/RateUsPanelNew.h"

#include <cstdio>

#include "core/GameConfiguration.h"
#include "core/SoundService.h"
#include "core/StorePage.h"
#include "menus/PanelControls.h"
#include "platform/Engine.h"
#include "platform/world/GameObject.h"

namespace fl {

namespace {

using panel::setActive;

// Gives null for an object at the top of the hierarchy, so callers must check before closing the
// parent.
GameObject* parentOf(const GameObject& object) {
    const Transform* parent = object.transform().parent();
    return parent != nullptr ? &parent->gameObject() : nullptr;
}

// A value inside a web address: unreserved characters and "@" kept, every other byte as %XX.
std::string encodedForLink(const std::string& text) {
    std::string out;
    // The bytes are taken as unsigned so that those above 127 print as two digits: a UTF-8 "é"
    // becomes %C3%A9. As a negative char the value would widen to FFFFFFC3 and be cut short by the
    // buffer.
    for (const unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '_' || c == '.' || c == '~' || c == '@';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            // Room for the percent sign, two digits and the closing zero.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

}  // namespace

void RateUsPanelNew::describe(TypeBuilder<RateUsPanelNew>& t) {
    using R = RateUsPanelNew;
    t.field("email", &R::email)
        .field("subject", &R::subject)
        .field("body", &R::body)
        .field("thankYouPanel", &R::thankYouPanel)
        .field("panelBG", &R::panelBG)
        .field("yesBTN", &R::yesBTN)
        .field("noBTN", &R::noBTN)
        .field("hollowStars", &R::hollowStars)
        .field("fillStars", &R::fillStars)
        .field("OffParent", &R::OffParent)
        .method("Check_Star_Count", &R::Check_Star_Count)
        .method("YesBtn", &R::YesBtn)
        .method("SendEmail_Or_Open_PlayStore", &R::SendEmail_Or_Open_PlayStore)
        .method("SendEmail", &R::SendEmail)
        .method("Later", &R::Later);
}

void RateUsPanelNew::onCreated() {
    for (const Handle<GameObject>& star : fillStars) {
        setActive(star, false);
    }
}

void RateUsPanelNew::Check_Star_Count(int num) {
    if (num < 0 || num >= kStars) {
        return;
    }
    // Clearing all the stars first lets a lower second tap put out those lit by a higher one.
    for (const Handle<GameObject>& star : fillStars) {
        setActive(star, false);
    }
    // The tap index counts from 0 and the total from 1: tapping star 2 gives 3 and lights entries
    // 0 to 2. The loop also stops at the end of fillStars, should the list be shorter than the
    // rating.
    totalStars = num + 1;
    setActive(yesBTN, true);
    setActive(noBTN, true);
    for (std::size_t i = 0; i < fillStars.size() && static_cast<int>(i) < totalStars; ++i) {
        setActive(fillStars[i], true);
    }
    gameObject().setActive(false);
    if (totalStars >= 4) {
        openStorePage();
    }
}

void RateUsPanelNew::YesBtn() {
    openStorePage();
    storeRated();
    gameObject().setActive(false);
}

void RateUsPanelNew::SendEmail_Or_Open_PlayStore() {
    // One to three stars stop at the thank-you panel. Zero, meaning no star tapped yet, falls
    // through to the next check and does nothing.
    if (totalStars >= 1 && totalStars <= 3) {
        setActive(thankYouPanel, true);
        return;
    }
    if (totalStars < 4 || totalStars > kStars) {
        return;
    }
    openStorePage();
    GameObject* parent = parentOf(gameObject());
    // With OffParent false the whole dialog closes through its parent, after the parent's second
    // child has been switched on; with it true, just this object closes. The size check covers a
    // parent that has a single child.
    if (!OffParent && parent != nullptr) {
        const auto& children = parent->transform().children();
        if (children.size() > 1) {
            children[1]->gameObject().setActive(true);
        }
        parent->setActive(false);
    } else if (OffParent) {
        gameObject().setActive(false);
    }
    storeRated();
}

void RateUsPanelNew::SendEmail() {
    // Encoding keeps the text from breaking the link apart: an "&" in the subject becomes %26
    // instead of starting a new field.
    engine().links().open("mailto:" + encodedForLink(email) + "?subject=" + encodedForLink(subject) +
                          "&body=" + encodedForLink(body));
}

void RateUsPanelNew::Later() {
    SoundService::get().PlayBtnClickSound();
    if (GameObject* parent = parentOf(gameObject())) {
        parent->setActive(false);
    }
}

void RateUsPanelNew::openStorePage() {
    engine().links().open(storePage());
}

void RateUsPanelNew::storeRated() {
    GameConfiguration::SetRated();
    setActive(panelBG, true);
}

}  // namespace fl
