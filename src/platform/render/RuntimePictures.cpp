/*
 * Stores pictures by name and keeps a running total of their pixel bytes.
 */
#include "platform/render/RuntimePictures.h"

namespace fl {

bool RuntimePictures::put(const std::string& name, Picture picture) {
    if (!isRuntimeName(name) || picture.empty()) {
        return false;
    }
    // Takes the replaced picture's bytes off the total: 4000 replaced by 1000 leaves 1000. The new
    // size is added before the move empties `picture`.
    remove(name);
    bytes_ += picture.pixels.size();
    entries_[name] = Entry{std::make_shared<const Picture>(std::move(picture)), ++generation_};
    return true;
}

void RuntimePictures::remove(std::string_view name) {
    if (const auto it = entries_.find(name); it != entries_.end()) {
        bytes_ -= it->second.picture->pixels.size();
        entries_.erase(it);
    }
}

// The pointer lasts until that name is removed or put again.
const RuntimePictures::Entry* RuntimePictures::find(std::string_view name) const {
    const auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace fl
