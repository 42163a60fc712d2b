#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/GlTexture.h"

namespace fl {

class Log;
class RuntimePictures;

// Pictures from the assets' pictures folder as textures, loaded on first use and kept. Id 0 is plain
// white. A picture that cannot be loaded is reported once and stays missing. Names of runtime pictures
// are looked up in `runtime` (when given) on every use, so a picture put there later, or replaced, shows.
class TextureCache {
  public:
    TextureCache(std::filesystem::path picturesDir, Log& log, GlTexture::Wrap wrap = GlTexture::Wrap::Repeat,
                 const RuntimePictures* runtime = nullptr);

    // The texture for a picture name; none when it is missing. An empty name is the white texture.
    std::optional<std::uint32_t> find(const std::string& name);
    const GlTexture& texture(std::uint32_t id) const { return *textures_[id]; }
    std::size_t loadedCount() const { return textures_.size(); }

  private:
    std::optional<std::uint32_t> findRuntime(const std::string& name);

    struct RuntimeTexture {
        std::uint32_t id;
        std::uint64_t generation;
    };

    std::filesystem::path dir_;
    Log& log_;
    GlTexture::Wrap wrap_;
    std::vector<std::unique_ptr<GlTexture>> textures_;
    std::map<std::string, std::optional<std::uint32_t>, std::less<>> byName_;
    const RuntimePictures* runtime_;
    std::map<std::string, RuntimeTexture, std::less<>> runtimeByName_;
};

}  // namespace fl
