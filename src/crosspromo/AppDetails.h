#pragma once

#include <string>

namespace fl {

// One promoted game as the loaders found it.
struct AppDetails {
    std::string url;          // its store page: the store's link prefix and the package identifier
    std::string icon;         // the downloaded picture, by its name among the engine's runtime pictures
    std::string packageName;  // its package identifier
};

}  // namespace fl
