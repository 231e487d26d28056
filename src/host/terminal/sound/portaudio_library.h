#pragma once
// PortAudio loaded at the first open rather than linked: a run that never plays a tone
// neither starts up nor maps PortAudio, ALSA and JACK.

#include <portaudio.h>

#include <string>

namespace polity::sound {

struct PortAudioLibrary {
  decltype(&Pa_Initialize) initialize;
  decltype(&Pa_Terminate) terminate;
  decltype(&Pa_GetErrorText) errorText;
  decltype(&Pa_GetDefaultOutputDevice) defaultOutputDevice;
  decltype(&Pa_GetDeviceInfo) deviceInfo;
  decltype(&Pa_IsFormatSupported) isFormatSupported;
  decltype(&Pa_OpenStream) openStream;
  decltype(&Pa_GetStreamInfo) streamInfo;
  decltype(&Pa_SetStreamFinishedCallback) setStreamFinishedCallback;
  decltype(&Pa_StartStream) startStream;
  decltype(&Pa_StopStream) stopStream;
  decltype(&Pa_AbortStream) abortStream;
  decltype(&Pa_CloseStream) closeStream;
};

// The library's functions, loaded on the first call and kept for the rest of the run
// (it starts threads of its own, so it is never unloaded). nullptr, with the reason in
// `whyNot`, when it cannot be loaded. Thread-safe.
const PortAudioLibrary* portAudio(std::string& whyNot);

}  // namespace polity::sound
