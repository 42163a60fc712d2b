#pragma once

#include <string>
#include <string_view>

namespace fl {

// The application as the stores know it, and the address its page there is reached under.
inline constexpr std::string_view kPackageIdentifier = "games.fireline.mobile";
inline constexpr std::string_view kStoreDetailsAddress = "https://example.com/fireline/store/details?id=";

// The application's store page: the store's details address followed by the package identifier.
std::string storePage();

}  // namespace fl
