// Writes the key and game-controller button names of the SDL it is linked against into a source file, so the
// game reads names without loading SDL (see platform/input/KeyNames.h). Run by the build.
#include <SDL.h>

#include <cstdio>
#include <string>

namespace {

// A C++ string literal for `text`, or nullptr for no name.
std::string literal(const char* text) {
    if (text == nullptr || *text == '\0') {
        return "nullptr";
    }
    std::string out = "\"";
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '"' || *c == '\\') {
            out += '\\';
        }
        out += *c;
    }
    return out + "\"";
}

template <typename Name>
void writeTable(std::FILE* out, const char* function, int count, Name name) {
    std::fprintf(out, "std::span<const char* const> KeyNames::%s() {\n", function);
    std::fprintf(out, "    static constexpr const char* kNames[] = {\n");
    for (int i = 0; i < count; ++i) {
        std::fprintf(out, "        %s,\n", literal(name(i)).c_str());
    }
    std::fprintf(out, "    };\n    return kNames;\n}\n\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.cpp\n", argv[0]);
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out, "// Written by tools/KeyNameTable.cpp from SDL %d.%d.%d; do not edit.\n",
                 SDL_MAJOR_VERSION, SDL_MINOR_VERSION, SDL_PATCHLEVEL);
    std::fprintf(out, "#include \"platform/input/KeyNames.h\"\n\nnamespace fl {\n\n");
    writeTable(out, "scancodeNames", SDL_NUM_SCANCODES,
               [](int i) { return SDL_GetScancodeName(static_cast<SDL_Scancode>(i)); });
    writeTable(out, "buttonNames", SDL_CONTROLLER_BUTTON_MAX, [](int i) {
        return SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(i));
    });
    std::fprintf(out, "}  // namespace fl\n");
    return std::fclose(out) == 0 ? 0 : 1;
}
