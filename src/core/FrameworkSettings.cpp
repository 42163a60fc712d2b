/*
 * Reads the settings file into plain strings and hands out a server's address by domain. load
 * fetches the text and passes it to parse; if either step fails, it logs an error and returns
 * settings with all strings empty.
 */
#include "core/FrameworkSettings.h"

#include "platform/json/JsonReader.h"
#include "platform/services/TextResource.h"

namespace fl {

namespace {

// In the order of DomainName from 1 on, since parse fills serverBaseUrls by position here and
// baseUrl reads it by the domain's number less one.
constexpr std::array<const char*, 4> kServerKeys = {"KEY_ALDER_DOT_COM", "KEY_BIRCH_DOT_COM",
                                                    "KEY_CEDAR_DOT_COM", "KEY_DUNE_DOT_COM"};

// A value of another kind becomes empty text, so one wrong entry does not cost the rest of the
// file.
std::string textOf(const JsonNode& node) {
    return node.kind() == JsonNode::Kind::String ? node.asText() : std::string();
}

}  // namespace

std::string FrameworkSettings::baseUrl(DomainName domain) const {
    // NONE becomes -1 and is turned away below; ALDER_DOT_COM, 1, becomes index 0.
    const int index = static_cast<int>(domain) - 1;
    if (index < 0 || index >= static_cast<int>(serverBaseUrls.size())) {
        return {};
    }
    return serverBaseUrls[static_cast<std::size_t>(index)];
}

std::optional<FrameworkSettings> FrameworkSettings::parse(std::string_view text) {
    const std::optional<JsonNode> doc = JsonReader::parse(text);
    // An array or a bare value can be valid JSON too, but has no named members to read.
    if (!doc || !doc->isObject()) {
        return std::nullopt;
    }
    FrameworkSettings settings;
    const JsonNode& application = (*doc)["application"];
    settings.packageIdentifier = textOf(application["packageIdentifier"]);
    settings.version = textOf(application["version"]);
    const JsonNode& servers = (*doc)["configurationServers"];
    for (std::size_t i = 0; i < kServerKeys.size(); ++i) {
        settings.serverBaseUrls[i] = textOf(servers[kServerKeys[i]]);
    }
    const JsonNode& admob = (*doc)["admobTestIdentifiers"];
    settings.admobTestAppID = textOf(admob["appID"]);
    settings.admobTestBannerID = textOf(admob["bannerID"]);
    settings.admobTestInterstitialID = textOf(admob["interstitialID"]);
    settings.admobTestRewardedID = textOf(admob["rewardedID"]);
    const JsonNode& stores = (*doc)["storeLinks"];
    settings.googleStoreBaseURL = textOf(stores["googleStoreBaseURL"]);
    settings.appStoreBaseURL = textOf(stores["appStoreBaseURL"]);
    return settings;
}

FrameworkSettings FrameworkSettings::load(const std::filesystem::path& assetsDir, Log& log) {
    const std::optional<std::string> text = readTextResource(assetsDir / kFileName);
    if (!text) {
        log.error(std::string("Settings: ") + kFileName + " cannot be read; no configuration server is used");
        return {};
    }
    std::optional<FrameworkSettings> settings = parse(*text);
    if (!settings) {
        log.error(std::string("Settings: ") + kFileName +
                  " is not a JSON object; no configuration server is used");
        return {};
    }
    return *settings;
}

}  // namespace fl
