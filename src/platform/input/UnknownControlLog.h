#pragma once

#include <set>
#include <string>
#include <string_view>

namespace fl {

class Log;

// Warns once per name when game code asks for a control the mapping does not have: usually a typo that
// would otherwise read as a button never pressed.
class UnknownControlLog {
  public:
    explicit UnknownControlLog(Log& log) : log_(log) {}
    void report(std::string_view what, std::string_view name);

  private:
    Log& log_;
    std::set<std::string, std::less<>> reported_;
};

}  // namespace fl
