#pragma once

#include <stdexcept>
#include <string>

namespace fl {

// A fault in scene data: which file, where in it, and what is wrong.
class SceneError : public std::runtime_error {
  public:
    SceneError(std::string path, std::string message)
        : std::runtime_error(path.empty() ? message : path + ": " + message),
          path_(std::move(path)),
          message_(std::move(message)) {}
    const std::string& path() const { return path_; }
    const std::string& message() const { return message_; }

  private:
    std::string path_;
    std::string message_;
};

}  // namespace fl
