#pragma once

#include <span>

namespace fl {

// The bytes of the regular face as it was when the game was built (the build copies the shipped font file
// into the program), so damage to the installed file cannot leave the game without text.
std::span<const unsigned char> builtInFontBytes();

}  // namespace fl
