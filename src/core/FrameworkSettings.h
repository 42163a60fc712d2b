#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "core/DomainName.h"
#include "platform/services/Log.h"

namespace fl {

// The built-in identifiers of the game, read from the one settings file (assets/settings.json): the
// application's package identifier and version, the base address of each configuration server, the
// ad networks' public test identifiers and the store links of promoted games. None of them is a secret;
// nothing here is ever a password or key.
struct FrameworkSettings {
    static constexpr const char* kFileName = "settings.json";

    std::string packageIdentifier;
    std::string version;
    // Base addresses of the servers DomainName 1 … 4, each ending in "/".
    std::array<std::string, 4> serverBaseUrls;
    std::string admobTestAppID;
    std::string admobTestBannerID;
    std::string admobTestInterstitialID;
    std::string admobTestRewardedID;
    // The store pages of promoted games: each prefix followed by the game's package identifier.
    std::string googleStoreBaseURL;
    std::string appStoreBaseURL;

    // The base address for a domain; "" for NONE and anything outside 1 … 4.
    std::string baseUrl(DomainName domain) const;

    // Reads `assetsDir`/settings.json. A missing or malformed file, or a value of the wrong type, leaves the
    // setting empty and is reported on `log` (so nothing is downloaded from a server without an address).
    static FrameworkSettings load(const std::filesystem::path& assetsDir, Log& log);
    // The same from a text; nothing when the text is not a JSON object.
    static std::optional<FrameworkSettings> parse(std::string_view text);
};

}  // namespace fl
