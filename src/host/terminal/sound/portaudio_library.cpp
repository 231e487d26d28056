/*
 * Finds PortAudio at run time and hands out a table of its functions. The first call to the
 * accessor opens the library and looks up each function by name; the table is given out only if
 * all are found. The outcome, good or bad, sits in one static object that later calls share, so a
 * failure is final for the run.
 */
#include "host/terminal/sound/portaudio_library.h"

#include <dlfcn.h>

namespace polity::sound {
namespace {

constexpr const char* libraryName = "libportaudio.so.2";

// Starts out as a failure with null pointers; only a complete set of lookups turns `ok` true.
struct Loaded {
  PortAudioLibrary functions{};
  std::string whyNot;
  bool ok = false;
};

// The name and the field passed in must belong together: the cast accepts any pair, and dlsym
// knows nothing of types.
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
  // RTLD_LOCAL keeps the library's symbols from resolving references in libraries loaded later, so
  // callers reach it through the table.
  void* handle = dlopen(libraryName, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* error = dlerror();
    loaded.whyNot = std::string("the sound library could not be loaded (") + (error ? error : libraryName) + ")";
    return loaded;
  }
  PortAudioLibrary& f = loaded.functions;
  std::string& why = loaded.whyNot;
  // Every entry is required, so callers need not test single pointers for null.
  loaded.ok = bind(handle, "Pa_Initialize", f.initialize, why) && bind(handle, "Pa_Terminate", f.terminate, why) &&
              bind(handle, "Pa_GetErrorText", f.errorText, why) &&
              bind(handle, "Pa_GetDefaultOutputDevice", f.defaultOutputDevice, why) &&
              bind(handle, "Pa_GetDeviceInfo", f.deviceInfo, why) &&
              bind(handle, "Pa_IsFormatSupported", f.isFormatSupported, why) &&
              bind(handle, "Pa_OpenStream", f.openStream, why) &&
              bind(handle, "Pa_GetStreamInfo", f.streamInfo, why) &&
              bind(handle, "Pa_SetStreamFinishedCallback", f.setStreamFinishedCallback, why) &&
              bind(handle, "Pa_StartStream", f.startStream, why) && bind(handle, "Pa_StopStream", f.stopStream, why) &&
              bind(handle, "Pa_AbortStream", f.abortStream, why) && bind(handle, "Pa_CloseStream", f.closeStream, why);
  if (!loaded.ok) loaded.whyNot = "the sound library is unusable: " + loaded.whyNot;
  return loaded;
}

}  // namespace

const PortAudioLibrary* portAudio(std::string& whyNot) {
  static const Loaded loaded = load();
  if (!loaded.ok) {
    whyNot = loaded.whyNot;
    return nullptr;
  }
  // Points into the static object, so callers share one table and must not free it. `whyNot` is
  // left untouched on success.
  return &loaded.functions;
}

}  // namespace polity::sound
