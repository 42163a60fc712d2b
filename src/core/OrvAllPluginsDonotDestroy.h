#pragma once

#include "core/DomainName.h"
#include "core/FrameworkSettings.h"
#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"

namespace fl {

// The framework's holder, made by the splash scene and kept for the whole run: which configuration server
// the framework asks (`_domianNameURL`) and the built-in settings it was started with. A second copy
// removes its own object. Without a holder the domain is NONE.
class OrvAllPluginsDonotDestroy : public Component {
  public:
    static constexpr const char* kTypeName = "OrvAllPluginsDonotDestroy";
    static void describe(TypeBuilder<OrvAllPluginsDonotDestroy>& t);

    static OrvAllPluginsDonotDestroy* Instance();
    // The holder's domain, NONE without one.
    static DomainName domain();

    void onCreated() override;
    void onDestroyed() override;

    const FrameworkSettings& settings() const { return settings_; }
    // The holder's settings; all empty without a holder.
    static const FrameworkSettings& currentSettings();
    // The base address of the holder's domain; "" without a holder, for NONE or with no address set.
    static std::string baseUrl();
    // The application's package identifier from the settings; "" without a holder.
    static std::string packageIdentifier();

  private:
    DomainName _domianNameURL = DomainName::NONE;
    FrameworkSettings settings_;
};

}  // namespace fl
