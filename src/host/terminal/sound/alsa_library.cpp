// SPDX-License-Identifier: MIT
#include "host/terminal/sound/alsa_library.h"

#include <dlfcn.h>

namespace polity::sound {
namespace {

constexpr const char* libraryName = "libasound.so.2";

// `functions` may be used only when `ok` is true; otherwise `whyNot` holds the reason.
struct Loaded {
  AlsaLibrary functions{};
  std::string whyNot;
  bool ok = false;
};

// `F` is deduced from the field, so the cast takes the signature the library's header declares. A
// missing symbol leaves the field as it was, null from the initialiser in `Loaded`.
template <typename F>
bool bind(void* handle, const char* name, F& function, std::string& whyNot) {
  void* symbol = dlsym(handle, name);
  if (!symbol) {
    whyNot = std::string(libraryName) + " has no " + name;
    return false;
  }
  function = reinterpret_cast<F>(symbol);
  return true;
}

Loaded load() {
  Loaded loaded;
  // RTLD_NOW makes an unresolved function fail here, where it can be reported, and not at a later
  // call.
  void* handle = dlopen(libraryName, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    // Reading dlerror() also clears it, so the one result is kept and tested.
    const char* error = dlerror();
    loaded.whyNot = std::string("the sound library could not be loaded (") + (error ? error : libraryName) + ")";
    return loaded;
  }
  AlsaLibrary& f = loaded.functions;
  std::string& why = loaded.whyNot;
  // The chain stops at the first name not found, so `why` names that one and the later fields stay
  // null.
  loaded.ok = bind(handle, "snd_pcm_open", f.open, why) && bind(handle, "snd_pcm_set_params", f.setParams, why) &&
              bind(handle, "snd_pcm_get_params", f.getParams, why) &&
              bind(handle, "snd_pcm_prepare", f.prepare, why) && bind(handle, "snd_pcm_writei", f.writei, why) &&
              bind(handle, "snd_pcm_wait", f.wait, why) && bind(handle, "snd_pcm_delay", f.delay, why) &&
              bind(handle, "snd_pcm_recover", f.recover, why) && bind(handle, "snd_pcm_drop", f.drop, why) &&
              bind(handle, "snd_pcm_close", f.close, why) && bind(handle, "snd_strerror", f.errorText, why);
  if (!loaded.ok) loaded.whyNot = "the sound library is unusable: " + loaded.whyNot;
  return loaded;
}

}  // namespace

const AlsaLibrary* alsa(std::string& whyNot) {
  // A failed load is kept as well: later calls return the same reason without trying again.
  static const Loaded loaded = load();
  if (!loaded.ok) {
    whyNot = loaded.whyNot;
    return nullptr;
  }
  return &loaded.functions;
}

}  // namespace polity::sound
