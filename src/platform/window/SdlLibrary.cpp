/*
 * Opens the SDL library and binds its functions once, on first use, and keeps the outcome for
 * every later call.
 */
#include "platform/window/SdlLibrary.h"

#include <atomic>

#include "platform/services/SharedLibrary.h"

namespace fl {

namespace {

std::atomic<bool> sdlLoaded{false};

struct LoadedSdl {
    SdlLibrary functions;
    std::string error;
};

const LoadedSdl& loadedSdl() {
    // A static local is filled once, so a failed load is kept too and not tried again.
    static const LoadedSdl loaded = [] {
        LoadedSdl l;
        const SharedLibrary library = SharedLibrary::open("libSDL2-2.0.so.0", l.error);
        if (library.isOpen()) {
#define FL_SDL_BIND(name) library.bind(l.functions.name, "SDL_" #name, l.error);
            FL_SDL_FUNCTIONS(FL_SDL_BIND)
#undef FL_SDL_BIND
        }
        // loaded() reads this flag alone, so asking never starts a load.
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
