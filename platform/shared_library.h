#pragma once
// Libraries that only some runs need (a codec for a rare format, the network stack) are opened when
// first needed instead of being bound at every start: each one bound at start costs every launch the
// loading and relocation of it and everything it depends on.

#include <dlfcn.h>

namespace Quarlo::Platform {

// Opens the library by its soname for the rest of the run; null when it is missing or fails to load.
inline void* OpenSharedLibrary(const char* soname) { return dlopen(soname, RTLD_NOW | RTLD_LOCAL); }

// Points function at the library's symbol of that name; false when the library has none.
template <typename Function>
bool BindSymbol(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

}  // namespace Quarlo::Platform
