#pragma once

#include <string>
#include <vector>

#include "platform/scene/TypeInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

class GameObject;

// The menus' settings: sound and music switches and the touch look sensitivity. One panel lives for the
// whole run (a copy made by a later menu removes its own object); Show and Hide switch its root, and
// while it is shown the menu's backdrop cameras are off. Back (Escape, the back key, a pad's B) hides it.
class SettingsPanel : public Component {
  public:
    static constexpr const char* kTypeName = "SettingsPanel";
    static void describe(TypeBuilder<SettingsPanel>& t);

    static SettingsPanel* Instance();

    Handle<GameObject> _UIRoot;
    Handle<Button> Sound, Music;
    Handle<Image> Sound_child_Img, Music_child_Img;
    Handle<Text> soundText, musicText;
    std::string OnImage, OffImage;
    std::vector<Handle<GameObject>> otherCams;
    Handle<GameObject> GPSounds;
    Handle<Slider> smoothMouse;
    // The menus' top bar, drawn above this panel when both share a parent; optional.
    Handle<GameObject> topBar;

    void onCreated() override;
    void onDestroyed() override;
    void update() override;

    void Show();
    void Hide();
    bool shown() const;
    void CheckSensivity();
    void ChangeSensitivity();
    void OnSoundBtnClick();
    void OnMusicBtnClick();

  private:
    void placeBelowTopBar();
    void onShown();
    void onHidden();
    void showSwitches();
};

}  // namespace fl
