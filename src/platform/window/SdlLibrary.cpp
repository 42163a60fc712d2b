#include "platform/window/SdlLibrary.h"

#include <atomic>

#include "platform/services/SharedLibrary.h"

namespace fl {

namespace {

std::atomic<bool> sdlLoaded{false};

const LoadedFunctions<SdlLibrary>& loadedSdl() {
    static const LoadedFunctions<SdlLibrary> loaded = [] {
        auto l = loadFunctions<SdlLibrary>(
            "libSDL2-2.0.so.0", [](const SharedLibrary& library, SdlLibrary& f, std::string& error) {
#define FL_SDL_BIND(name) library.bind(f.name, "SDL_" #name, error);
                FL_SDL_FUNCTIONS(FL_SDL_BIND)
#undef FL_SDL_BIND
            });
        sdlLoaded = l.error.empty();
        return l;
    }();
    return loaded;
}

}  // namespace

bool SdlLibrary::load(std::string& error) {
    error = loadedSdl().error;
    return error.empty();
}

bool SdlLibrary::loaded() {
    return sdlLoaded;
}

const SdlLibrary& sdl() {
    return loadedSdl().functions;
}

}  // namespace fl
