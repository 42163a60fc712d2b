#pragma once

#include <string_view>

namespace fl {

// What the game asks of the shared message popup: a message of a type ("Success", "Failed", ...) shown
// for a moment.
class PopupService {
  public:
    virtual void SetMessageText(std::string_view type, std::string_view message) = 0;

    // The registered popup (ServiceSlot<PopupService>), else the headless recorder.
    static PopupService& get();

  protected:
    ~PopupService() = default;
};

}  // namespace fl
