/*
 * Turns picture names into ids that index textures_, loading a file the first time its name is
 * asked for. Textures are only ever appended, so an id once given out keeps naming the same slot.
 * Runtime names take their own path and map, where a generation number tells whether the picture
 * changed since its last upload.
 */
#include "platform/render/TextureCache.h"

#include "platform/render/RuntimePictures.h"
#include "platform/services/Log.h"

namespace fl {

TextureCache::TextureCache(std::filesystem::path picturesDir, Log& log, GlTexture::Wrap wrap,
                           const RuntimePictures* runtime)
    : dir_(std::move(picturesDir)), log_(log), wrap_(wrap), runtime_(runtime) {
    // Fills slot 0 before any lookup, since find() answers 0 for an empty name.
    textures_.push_back(std::make_unique<GlTexture>(Picture{}, wrap));
}

std::optional<std::uint32_t> TextureCache::find(const std::string& name) {
    if (name.empty()) {
        return 0;
    }
    if (RuntimePictures::isRuntimeName(name)) {
        return findRuntime(name);
    }
    if (const auto it = byName_.find(name); it != byName_.end()) {
        return it->second;
    }
    // Names come from scene data: only plain file names inside the pictures folder are read.
    const std::filesystem::path relative(name);
    std::optional<std::uint32_t> result;
    if (relative.has_parent_path() || relative.is_absolute() || name == "." || name == "..") {
        log_.warning("Render: picture name " + name + " is not a plain file name; it is not drawn");
    } else {
        Picture picture;
        if (const std::string error = Picture::load(dir_ / relative, picture); !error.empty()) {
            log_.warning("Render: " + error);
        } else {
            result = static_cast<std::uint32_t>(textures_.size());
            textures_.push_back(std::make_unique<GlTexture>(picture, wrap_));
        }
    }
    // Failures are stored too, as an empty result, so later calls return above without touching
    // the disk or the log.
    byName_.emplace(name, result);
    return result;
}

// A missing runtime picture is no fault: it may come later.
std::optional<std::uint32_t> TextureCache::findRuntime(const std::string& name) {
    const RuntimePictures::Entry* entry = runtime_ != nullptr ? runtime_->find(name) : nullptr;
    // The entry in runtimeByName_ is left alone, so a picture that goes away and returns gets its
    // old id back.
    if (entry == nullptr) {
        return std::nullopt;
    }
    const auto it = runtimeByName_.find(name);
    if (it == runtimeByName_.end()) {
        const auto id = static_cast<std::uint32_t>(textures_.size());
        textures_.push_back(std::make_unique<GlTexture>(*entry->picture, wrap_));
        runtimeByName_.emplace(name, RuntimeTexture{id, entry->generation});
        return id;
    }
    if (it->second.generation != entry->generation) {
        // Uploads into the existing texture, so ids already handed out show the new picture.
        textures_[it->second.id]->upload(*entry->picture);
        it->second.generation = entry->generation;
    }
    return it->second.id;
}

}  // namespace fl
