#pragma once

#include <string>

namespace fl {

// A shared library opened while the game runs, for libraries only some runs need: a headless run never maps
// the window, sound and network libraries with the dozens they bring, which is most of what starting a
// process costs. It stays loaded until the process ends (the libraries keep threads and exit handlers).
class SharedLibrary {
  public:
    // Opens the library by its file name (its soname); empty with the loader's reason in `error` otherwise.
    static SharedLibrary open(const char* file, std::string& error);

    bool isOpen() const { return handle_ != nullptr; }
    // Sets `function` to the library's symbol `name`; false, with the reason added to `error`, when missing.
    template <typename Function>
    bool bind(Function& function, const char* name, std::string& error) const {
        function = reinterpret_cast<Function>(symbol(name, error));
        return function != nullptr;
    }

  private:
    void* symbol(const char* name, std::string& error) const;

    void* handle_ = nullptr;
};

}  // namespace fl
