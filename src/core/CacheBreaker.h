#pragma once

#include <optional>
#include <string>

#include "platform/services/Random.h"

namespace fl {

// The "?random=" number the framework's requests carry so no cache between the game and the server
// answers for it. It has a generator of its own: the game's seeded sequence (and with it replays) does not
// move when a request goes out. Tests fix the number.
class CacheBreaker {
  public:
    CacheBreaker();
    // A number from 0 to 100 in its shortest decimal form ("42.5").
    std::string next();
    void fix(std::optional<float> value) { fixed_ = value; }

  private:
    Random random_;
    std::optional<float> fixed_;
};

}  // namespace fl
