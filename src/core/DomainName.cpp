#include "core/DomainName.h"

#include <array>
#include <string>

namespace fl {

// Names a server by using its number as the index into a table, so the table keeps the
// enumeration's order: 4 gives "DUNE_DOT_COM", while 5 falls past the end and gives
// "DomainName_5".
std::string domainNameText(DomainName domain) {
    static constexpr std::array<std::string_view, 5> kNames = {"NONE", "ALDER_DOT_COM", "BIRCH_DOT_COM",
                                                               "CEDAR_DOT_COM", "DUNE_DOT_COM"};
    const int index = static_cast<int>(domain);
    if (index >= 0 && index < static_cast<int>(kNames.size())) {
        return std::string(kNames[static_cast<std::size_t>(index)]);
    }
    return "DomainName_" + std::to_string(index);
}

}  // namespace fl
