#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/Picture.h"

namespace fl {

// Pictures the game made or received while running (downloaded ones, say), kept in memory under names
// an interface Image can show: a name starting with kPrefix is looked up here instead of in the assets'
// pictures folder. Putting a picture under a name already used replaces it.
class RuntimePictures {
  public:
    static constexpr std::string_view kPrefix = "runtime:";

    struct Entry {
        std::shared_ptr<const Picture> picture;
        std::uint64_t generation = 0;  // grows with every put, so a drawn copy knows it is stale
    };

    static bool isRuntimeName(std::string_view name) { return name.starts_with(kPrefix); }

    // `name` must start with kPrefix; false (nothing kept) otherwise or for an empty picture.
    bool put(const std::string& name, Picture picture);
    void remove(std::string_view name);
    const Entry* find(std::string_view name) const;
    std::size_t count() const { return entries_.size(); }
    // The pixel bytes held.
    std::size_t bytes() const { return bytes_; }

  private:
    std::map<std::string, Entry, std::less<>> entries_;
    std::uint64_t generation_ = 0;
    std::size_t bytes_ = 0;
};

}  // namespace fl
