// The fuzz targets build the stb decoders from their headers, with coverage and sanitizers, in place of the
// shared library the game links: the fuzzer then sees into the picture, font and sound decoding it feeds.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#include <stb/stb_vorbis.h>
