#pragma once

#include <string>

#include "platform/scene/TypeInfo.h"
#include "platform/ui/Image.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

class GameObject;

// The first scene: runs the first-run set-up, shows the splash picture, then the loading picture, then
// loads the main menu.
class SplashScreen : public Component {
  public:
    static constexpr const char* kTypeName = "SplashScreen";
    static void describe(TypeBuilder<SplashScreen>& t);

    static constexpr float kSplashSeconds = 2.0f;
    static constexpr float kLoadingSeconds = 5.0f;
    static constexpr int kMainMenuScene = 1;

    Handle<Image> _SplashImg;
    Handle<GameObject> _LoadingScreen;
    std::string deviceInfo = "DEVICE INFO: ";

    void onStarted() override;
    void ShowLoadingScreen();
    void LoadMenu();
    void SetQualitySettings();
    void LogDeviceInfo();

    // The quality level for a device with `memoryMegabytes` of system memory, and its log name.
    static int qualityLevelFor(int memoryMegabytes);
    static const char* qualityName(int level);
};

}  // namespace fl
