#pragma once

namespace fl {

// The texts of the ads configuration document and the framework's fixed names. The server addresses and
// the networks' test identifiers are settings (assets/settings.json), not constants.
struct OrvConstants {
    static constexpr const char* KEY_OrvLogs = "OrvLogs";
    static constexpr const char* KEY_AllEnabled = "AllEnabled";
    static constexpr const char* KEY_TestMode = "TestMode";
    static constexpr const char* KEY_AdIDs = "AdIDs";
    static constexpr const char* KEY_ADTYPE = "AdType";
    static constexpr const char* KEY_BanerAd = "BanerAd";
    static constexpr const char* KEY_Interstitial = "Interstitial";
    static constexpr const char* KEY_Rewarded = "Rewarded";
    static constexpr const char* KEY_Enabled = "Enabled";
    static constexpr const char* KEY_Position = "Position";
    static constexpr const char* KEY_Size = "Size";
    static constexpr const char* KEY_Network = "Network";
    static constexpr const char* KEY_placeholder = "placeholder";

    static constexpr const char* KEY_AdmobAppID = "AdmobAppID";
    static constexpr const char* KEY_AdmobBannerID = "AdmobBannerID";
    static constexpr const char* KEY_AdmobInterstitialID = "AdmobInterstitialID";
    static constexpr const char* KEY_AdmobRewardedID = "AdmobRewardedID";
    static constexpr const char* KEY_UnityAppID = "UnityAppID";
    static constexpr const char* KEY_FBBannerID = "FBBannerID";
    static constexpr const char* KEY_FBInterID = "FBInterID";
    static constexpr const char* KEY_FBRewardedID = "FBRewardedID";
    static constexpr const char* KEY_ISAPPID = "ISAPPID";
    static constexpr const char* KEY_AppLovinSDKKey = "AppLovinSDKKey";
    static constexpr const char* KEY_VungleAppID = "VungleAppID";  // defined, never read
    static constexpr const char* KEY_MopubBannerID = "MopubBannerID";
    static constexpr const char* KEY_MopubInterstitialID = "MopubInterstitialID";
    static constexpr const char* KEY_MopubRewardedID = "MopubRewardedID";

    // The packaged copy of the ads document.
    static constexpr const char* FILE_PATH_ADSDATA = "AdsData";
    // What a rewarded video reports when it was watched to the end.
    static constexpr const char* kRewardComplete = "incentivized_result_complete";
    static constexpr const char* kRewardTag = "Orv_rewardedReceiveReward";
};

}  // namespace fl
