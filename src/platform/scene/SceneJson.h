#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/scene/Fields.h"

namespace fl {

// What a scene file or the build list may hold. Real scenes stay far below; the limits keep a hostile or
// broken file from costing more than a moment and a little memory.
struct SceneJsonLimits {
    static constexpr std::size_t kMaxFileBytes = 16u << 20;
    static constexpr std::size_t kMaxDepth = 256;  // JSON objects and lists inside one another
    static constexpr std::size_t kMaxKeyBytes = 256;
    static constexpr std::size_t kMaxStringBytes = 64u << 10;
    static constexpr std::size_t kMaxNameBytes = 256;  // object, scene and file names
};

// Parses scene data, rejecting what the DOM would silently accept or take long over: a key given twice in
// one object (the last would win), a NUL byte anywhere (the parser would stop there), nesting past the limit,
// an overlong key or text, a number beyond the float range (it would turn infinite). Throws SceneError: a
// syntax error names its line and column, a broken limit the place in the document.
Json parseSceneJson(std::string_view text);

// The whole of a scene data file, refused with a SceneError when it cannot be read, is not a regular file
// (a FIFO would block the game) or is larger than kMaxFileBytes (checked before reading, so a huge file is
// not read whole first). `what` names the file's
// kind in the message ("scene file", "build list").
std::string readSceneFile(const std::filesystem::path& file, std::string_view what);

// Whether a name holds only printable characters (no NUL, no control character) and fits the limit.
bool isCleanName(std::string_view name);

}  // namespace fl
