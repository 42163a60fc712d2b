#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace fl {

// The names of named controls, each given a small index the first time it is seen, so a frame's work
// runs over indices and a name is looked up only when game code asks for it.
class ControlNames {
  public:
    std::optional<std::size_t> find(std::string_view name) const;
    // The name's index, given the next free one if the name is new.
    std::size_t add(std::string_view name);
    std::size_t size() const { return ids_.size(); }

  private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const noexcept {
            return std::hash<std::string_view>{}(name);
        }
    };

    std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> ids_;
};

}  // namespace fl
