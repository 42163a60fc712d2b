/*
 * Hands out indices 0, 1, 2 and so on to names in the order they are first added.
 */
#include "platform/input/ControlNames.h"

namespace fl {

std::optional<std::size_t> ControlNames::find(std::string_view name) const {
    auto it = ids_.find(name);
    if (it == ids_.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::size_t ControlNames::add(std::string_view name) {
    if (auto id = find(name)) {
        return *id;
    }
    // Nothing is erased, so the size before insertion is the next free index.
    const std::size_t id = ids_.size();
    ids_.emplace(std::string(name), id);
    return id;
}

}  // namespace fl
