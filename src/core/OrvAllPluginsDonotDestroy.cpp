/*
 * Keeps one settings holder alive across scene loads and answers static queries from it. The first
 * object to claim the single instance loads the settings; the static getters look that instance up
 * on each call and fall back to NONE or empty values when there is none.
 */
#include "core/OrvAllPluginsDonotDestroy.h"

#include "core/OrvUtils.h"
#include "platform/Engine.h"
#include "platform/world/GameObject.h"
#include "platform/world/SingleInstance.h"
#include "platform/world/World.h"

namespace fl {

void OrvAllPluginsDonotDestroy::describe(TypeBuilder<OrvAllPluginsDonotDestroy>& t) {
    t.field("_domianNameURL", &OrvAllPluginsDonotDestroy::_domianNameURL);
}

OrvAllPluginsDonotDestroy* OrvAllPluginsDonotDestroy::Instance() {
    return SingleInstance<OrvAllPluginsDonotDestroy>::get();
}

DomainName OrvAllPluginsDonotDestroy::domain() {
    const OrvAllPluginsDonotDestroy* holder = Instance();
    return holder != nullptr ? holder->_domianNameURL : DomainName::NONE;
}

const FrameworkSettings& OrvAllPluginsDonotDestroy::currentSettings() {
    // Static because a reference is returned: the empty settings must outlive the call.
    static const FrameworkSettings none;
    const OrvAllPluginsDonotDestroy* holder = Instance();
    return holder != nullptr ? holder->settings_ : none;
}

std::string OrvAllPluginsDonotDestroy::baseUrl() {
    const OrvAllPluginsDonotDestroy* holder = Instance();
    return holder != nullptr ? OrvUtils::GetDomainStringFromEnum(holder->_domianNameURL, holder->settings_)
                             : std::string();
}

std::string OrvAllPluginsDonotDestroy::packageIdentifier() {
    const OrvAllPluginsDonotDestroy* holder = Instance();
    return holder != nullptr ? holder->settings_.packageIdentifier : std::string();
}

void OrvAllPluginsDonotDestroy::onCreated() {
    // Claiming comes first, so a duplicate leaves before it is made to survive scene loads or
    // reads any settings. It destroys its whole game object, not just this component.
    if (!SingleInstance<OrvAllPluginsDonotDestroy>::claim(*this)) {
        world().destroy(gameObject());
        return;
    }
    gameObject().surviveSceneLoads();
    settings_ = FrameworkSettings::load(engine().options().assetsDir, engine().log());
}

void OrvAllPluginsDonotDestroy::onDestroyed() {
    SingleInstance<OrvAllPluginsDonotDestroy>::release(*this);
}

}  // namespace fl
