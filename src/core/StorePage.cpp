/*
 * Joins the two header constants into a new string per call.
 */
#include "core/StorePage.h"

namespace fl {

std::string storePage() {
    return std::string(kStoreDetailsAddress) + std::string(kPackageIdentifier);
}

}  // namespace fl
