#pragma once

#include <string>
#include <string_view>

#include "platform/scene/TypeInfo.h"
#include "platform/ui/Text.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

class GameObject;

// The framework's message box: a card with a text and one OK button, drawn over everything and kept for
// the whole run. Every message is also written to the log ("Alert: " + text), so a headless run shows it.
// OK, Escape, the back key or a pad's B close it.
class OrvNativeAlert : public Component {
  public:
    static constexpr const char* kTypeName = "OrvNativeAlert";
    static void describe(TypeBuilder<OrvNativeAlert>& t);

    static OrvNativeAlert* Instance();
    static void showAlertBox(std::string_view msg);

    void onCreated() override;
    void onDestroyed() override;
    void update() override;

    void Hide();
    bool shown() const;
    std::string message() const;

  private:
    void show(std::string_view msg);

    Handle<GameObject> _UIRoot;
    Handle<Text> _message;
};

}  // namespace fl
