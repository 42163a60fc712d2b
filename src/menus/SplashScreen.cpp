/*
 * Times the opening sequence and offers two device helpers beside it. onStarted schedules
 * ShowLoadingScreen, which swaps the pictures and schedules LoadMenu, which loads the menu scene;
 * each step starts the next by its registered name. SetQualitySettings and LogDeviceInfo are no
 * part of that chain and are registered so that they can be called by name.
 */
#include "menus/SplashScreen.h"

#include "core/GameConfiguration.h"
#include "platform/Engine.h"

namespace fl {

void SplashScreen::describe(TypeBuilder<SplashScreen>& t) {
    t.field("_SplashImg", &SplashScreen::_SplashImg)
        .field("_LoadingScreen", &SplashScreen::_LoadingScreen)
        .field("deviceInfo", &SplashScreen::deviceInfo)
        .method("ShowLoadingScreen", &SplashScreen::ShowLoadingScreen)
        .method("LoadMenu", &SplashScreen::LoadMenu)
        .method("SetQualitySettings", &SplashScreen::SetQualitySettings)
        .method("LogDeviceInfo", &SplashScreen::LogDeviceInfo);
}

void SplashScreen::onStarted() {
    GameConfiguration::SetFirstTimePlay();
    engine().log().info("Splash screen shown");
    // The name must match the one registered in describe. The splash stays for 2 seconds and the
    // loading picture for 5, so the menu is requested about 7 seconds after the start.
    invoke("ShowLoadingScreen", kSplashSeconds);
}

void SplashScreen::ShowLoadingScreen() {
    // Either picture may be absent; the sequence still goes on to the menu.
    if (Image* splash = _SplashImg.get()) {
        splash->gameObject().setActive(false);
    }
    if (GameObject* loading = _LoadingScreen.get()) {
        loading->setActive(true);
    }
    engine().log().info("Loading panel shown");
    invoke("LoadMenu", kLoadingSeconds);
}

void SplashScreen::LoadMenu() {
    engine().log().info("Loading the main menu");
    engine().loadScene(kMainMenuScene);
}

// Memory picks one of three levels, and the two limits differ in kind: 3000 itself already gives
// 2, while 1000 itself still gives 0. So 2999 and 1001 both give 1.
int SplashScreen::qualityLevelFor(int memoryMegabytes) {
    if (memoryMegabytes >= 3000) {
        return 2;
    }
    return memoryMegabytes > 1000 ? 1 : 0;
}

const char* SplashScreen::qualityName(int level) {
    switch (level) {
        case 2:
            return "QUALITY SETTING: Very High";
        case 1:
            return "QUALITY SETTING: MEDIUM";
        // Covers level 0 and also any number outside the three levels, so the caller always gets a
        // printable name.
        default:
            return "QUALITY SETTING: Very LOW";
    }
}

void SplashScreen::SetQualitySettings() {
    const int level = qualityLevelFor(engine().device().systemMemorySize);
    engine().setQualityLevel(level);
    engine().log().info(deviceInfo + qualityName(level));
}

void SplashScreen::LogDeviceInfo() {
    const DeviceInfo& d = engine().device();
    // Numbers and enum values are turned into strings here so that one loop can print every entry.
    // With the default prefix, a device with 8 processors logs "DEVICE INFO: processorCount: 8".
    const std::pair<const char*, std::string> lines[] = {
        {"deviceModel: ", d.deviceModel},
        {"deviceName: ", d.deviceName},
        {"deviceType: ", std::string(toString(d.deviceType))},
        {"graphicsDeviceID: ", std::to_string(d.graphicsDeviceID)},
        {"graphicsDeviceName: ", d.graphicsDeviceName},
        {"graphicsDeviceType: ", std::string(toString(d.graphicsDeviceType))},
        {"graphicsDeviceVendor: ", d.graphicsDeviceVendor},
        {"graphicsDeviceVersion: ", d.graphicsDeviceVersion},
        {"graphicsMemorySize: ", std::to_string(d.graphicsMemorySize)},
        {"maxTextureSize: ", std::to_string(d.maxTextureSize)},
        {"operatingSystem: ", d.operatingSystem},
        {"processorCount: ", std::to_string(d.processorCount)},
        {"processorFrequency: ", std::to_string(d.processorFrequency)},
        {"processorType: ", d.processorType},
        {"systemMemorySize: ", std::to_string(d.systemMemorySize)},
    };
    for (const auto& [label, value] : lines) {
        engine().log().info(deviceInfo + label + value);
    }
}

}  // namespace fl
