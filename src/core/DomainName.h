#pragma once

#include <string>

namespace fl {

// Which of the maker's configuration servers the framework asks; NONE downloads nothing.
enum class DomainName { NONE = 0, ALDER_DOT_COM = 1, BIRCH_DOT_COM = 2, CEDAR_DOT_COM = 3, DUNE_DOT_COM = 4 };

// The member's name; a value outside the enumeration is named by its number ("DomainName_7").
std::string domainNameText(DomainName domain);

}  // namespace fl
