/*
 * Plays voices through OpenAL on a fixed pool of sources. OpenOpenAlDevice fills a table of OpenAL
 * functions, opens the default output, makes a context current and hands all three to the device
 * object, which releases the output and context when destroyed. Starting a voice finds or uploads
 * the clip's buffer, picks a source, and gives it a new id by which later changes and stops find
 * it. Pausing marks the voices that were sounding, so that resuming restarts just those and the
 * ones started meanwhile.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/audio/audio_device.h"

// Native builds load libopenal at run time so a machine without it (a server, the
// headless CI) still runs, on the silent device. Emscripten links its own OpenAL.
#if defined(__EMSCRIPTEN__)
#include <AL/al.h>
#include <AL/alc.h>
#include <emscripten.h>
#define RACE_OPENAL 1
// Emscripten's AL headers declare the functions but not their pointer types.
using LPALCOPENDEVICE = decltype(&alcOpenDevice);
using LPALCCLOSEDEVICE = decltype(&alcCloseDevice);
using LPALCCREATECONTEXT = decltype(&alcCreateContext);
using LPALCDESTROYCONTEXT = decltype(&alcDestroyContext);
using LPALCMAKECONTEXTCURRENT = decltype(&alcMakeContextCurrent);
using LPALGENSOURCES = decltype(&alGenSources);
using LPALDELETESOURCES = decltype(&alDeleteSources);
using LPALGENBUFFERS = decltype(&alGenBuffers);
using LPALDELETEBUFFERS = decltype(&alDeleteBuffers);
using LPALBUFFERDATA = decltype(&alBufferData);
using LPALSOURCEI = decltype(&alSourcei);
using LPALSOURCEF = decltype(&alSourcef);
using LPALSOURCEPLAY = decltype(&alSourcePlay);
using LPALSOURCESTOP = decltype(&alSourceStop);
using LPALSOURCEPAUSE = decltype(&alSourcePause);
using LPALGETSOURCEI = decltype(&alGetSourcei);
using LPALGETERROR = decltype(&alGetError);
#elif __has_include(<AL/al.h>) && __has_include(<dlfcn.h>)
#define AL_NO_PROTOTYPES
#define ALC_NO_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <dlfcn.h>
// Reached only when both the OpenAL and the dlfcn headers exist; otherwise the OpenOpenAlDevice at
// the end, which only reports a reason, is built.
#define RACE_OPENAL 1
#endif

namespace engine {

#ifdef RACE_OPENAL
namespace {

// The most sounds heard at once. With all of them busy, a new sound takes over a voice chosen by
// FreeVoice instead of being refused.
constexpr int kVoiceCount = 32;

// The OpenAL functions used here, so that the device class is the same whether they were linked or
// looked up at run time.
struct Al {
  LPALCOPENDEVICE alcOpenDevice;
  LPALCCLOSEDEVICE alcCloseDevice;
  LPALCCREATECONTEXT alcCreateContext;
  LPALCDESTROYCONTEXT alcDestroyContext;
  LPALCMAKECONTEXTCURRENT alcMakeContextCurrent;
  LPALGENSOURCES alGenSources;
  LPALDELETESOURCES alDeleteSources;
  LPALGENBUFFERS alGenBuffers;
  LPALDELETEBUFFERS alDeleteBuffers;
  LPALBUFFERDATA alBufferData;
  LPALSOURCEI alSourcei;
  LPALSOURCEF alSourcef;
  LPALSOURCEPLAY alSourcePlay;
  LPALSOURCESTOP alSourceStop;
  LPALSOURCEPAUSE alSourcePause;
  LPALGETSOURCEI alGetSourcei;
  LPALGETERROR alGetError;
};

#ifdef __EMSCRIPTEN__
bool LoadAl(Al& al, std::string&) {
  // Filled by position, so this list must follow the field order of Al. Swapping play, stop and
  // pause would still compile, as they share one type.
  al = {alcOpenDevice, alcCloseDevice, alcCreateContext, alcDestroyContext, alcMakeContextCurrent,
        alGenSources, alDeleteSources, alGenBuffers, alDeleteBuffers, alBufferData, alSourcei,
        alSourcef, alSourcePlay, alSourceStop, alSourcePause, alGetSourcei, alGetError};
  return true;
}

// Browsers keep a page's audio suspended until the player touches it; resume every
// OpenAL context on the first touch, click or key.
EM_JS(void, ResumeAudioOnFirstGesture, (), {
  const resume = () => {
    if (typeof AL !== 'undefined' && AL.contexts) {
      // The listeners stay in place after the first gesture, so a later one also resumes a context
      // that was suspended again. The state check makes the other gestures do nothing.
      for (const id in AL.contexts) {
        const context = AL.contexts[id];
        if (context && context.audioCtx && context.audioCtx.state !== 'running') context.audioCtx.resume();
      }
    }
  };
  for (const name of ['touchend', 'pointerup', 'mousedown', 'keydown'])
    document.addEventListener(name, resume, {capture: true, passive: true});
});
#else
// F is deduced from the table field, so the looked-up address is cast to that function's own type.
template <class F>
bool Resolve(void* library, const char* name, F& out, std::string& whyNot) {
  out = reinterpret_cast<F>(dlsym(library, name));
  if (!out) whyNot = std::string("libopenal has no ") + name;
  return out != nullptr;
}

bool LoadAl(Al& al, std::string& whyNot) {
  // The library stays loaded after success, because the table's pointers lead into it for as long
  // as the device lives.
  void* library = dlopen("libopenal.so.1", RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    whyNot = "libopenal.so.1 is not installed";
    return false;
  }
  // Stops at the first function that is missing, so whyNot names that one.
  return Resolve(library, "alcOpenDevice", al.alcOpenDevice, whyNot) &&
         Resolve(library, "alcCloseDevice", al.alcCloseDevice, whyNot) &&
         Resolve(library, "alcCreateContext", al.alcCreateContext, whyNot) &&
         Resolve(library, "alcDestroyContext", al.alcDestroyContext, whyNot) &&
         Resolve(library, "alcMakeContextCurrent", al.alcMakeContextCurrent, whyNot) &&
         Resolve(library, "alGenSources", al.alGenSources, whyNot) &&
         Resolve(library, "alDeleteSources", al.alDeleteSources, whyNot) &&
         Resolve(library, "alGenBuffers", al.alGenBuffers, whyNot) &&
         Resolve(library, "alDeleteBuffers", al.alDeleteBuffers, whyNot) &&
         Resolve(library, "alBufferData", al.alBufferData, whyNot) &&
         Resolve(library, "alSourcei", al.alSourcei, whyNot) &&
         Resolve(library, "alSourcef", al.alSourcef, whyNot) &&
         Resolve(library, "alSourcePlay", al.alSourcePlay, whyNot) &&
         Resolve(library, "alSourceStop", al.alSourceStop, whyNot) &&
         Resolve(library, "alSourcePause", al.alSourcePause, whyNot) &&
         Resolve(library, "alGetSourcei", al.alGetSourcei, whyNot) &&
         Resolve(library, "alGetError", al.alGetError, whyNot);
}
#endif

class OpenAlDevice final : public AudioDevice {
 public:
  // The context must already be current, since alGenSources creates its sources in the current
  // context.
  OpenAlDevice(const Al& al, ALCdevice* device, ALCcontext* context) : al_(al), device_(device), context_(context) {
    voices_.resize(kVoiceCount);
    std::vector<ALuint> sources(kVoiceCount);
    al_.alGenSources(kVoiceCount, sources.data());
    for (int i = 0; i < kVoiceCount; ++i) voices_[i].source = sources[i];
  }

  // The order matters: OpenAL refuses to delete a buffer still attached to a source, so sources
  // are stopped, detached and deleted first. The context is released before it is destroyed, and
  // the output can be closed only once its context is gone.
  ~OpenAlDevice() override {
    for (Voice& v : voices_) {
      al_.alSourceStop(v.source);
      al_.alSourcei(v.source, AL_BUFFER, 0);
      al_.alDeleteSources(1, &v.source);
    }
    for (auto& [clip, buffer] : buffers_) al_.alDeleteBuffers(1, &buffer);
    al_.alcMakeContextCurrent(nullptr);
    al_.alcDestroyContext(context_);
    al_.alcCloseDevice(device_);
  }

  std::string_view name() const override { return "openal"; }

  VoiceId Start(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume, float pitch) override {
    if (!clip || clip->sampleCount() == 0) return 0;
    // The first start of a clip converts and uploads it here, and synthesises its samples too if
    // they are not made yet.
    const ALuint buffer = BufferOf(clip);
    if (!buffer) return 0;
    Voice& voice = FreeVoice();
    // A voice that was taken over may still be playing, and OpenAL does not let a playing source
    // change its buffer.
    al_.alSourceStop(voice.source);
    al_.alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(buffer));
    // The new id cuts off the previous owner of a voice that was taken over: its later Change or
    // Stop finds nothing. Ids only grow, so they also serve as the age of a voice.
    voice.id = ++nextId_;
    voice.startOrder = voice.id;
    voice.looping = loop;
    Apply(voice, loop, volume, pitch);
    // A voice started during a pause is only marked; SetPaused plays it on resume, and FreeVoice
    // leaves it alone until then.
    voice.held = paused_;
    if (!paused_) al_.alSourcePlay(voice.source);
    return voice.id;
  }

  void Change(VoiceId id, bool loop, float volume, float pitch) override {
    if (Voice* voice = Find(id)) {
      voice->looping = loop;
      Apply(*voice, loop, volume, pitch);
    }
  }

  void Stop(VoiceId id) override {
    if (Voice* voice = Find(id)) {
      al_.alSourceStop(voice->source);
      // With the id and the mark cleared, the voice is free again even during a pause, and
      // resuming does not bring it back.
      voice->id = 0;
      voice->held = false;
    }
  }

  void SetPaused(bool paused) override {
    // A second pause would find the sources paused rather than playing and clear their marks, so
    // they would stay silent on resume.
    if (paused_ == paused) return;
    paused_ = paused;
    for (Voice& v : voices_) {
      if (!v.id) continue;
      if (paused) {
        // A voice that has run out keeps its id, so the source itself is asked whether it still
        // plays. Marking a finished one would replay it on resume.
        ALint state = AL_STOPPED;
        al_.alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        v.held = state == AL_PLAYING;
        if (v.held) al_.alSourcePause(v.source);
      } else if (v.held) {
        v.held = false;
        // Continues a paused source from where it was, and starts one that has not played yet from
        // its beginning.
        al_.alSourcePlay(v.source);
      }
    }
  }

 private:
  struct Voice {
    ALuint source = 0;
    VoiceId id = 0;
    VoiceId startOrder = 0;
    bool looping = false;
    bool held = false;  // paused, to play on when sound resumes
  };

  Al al_;
  ALCdevice* device_;
  ALCcontext* context_;
  std::vector<Voice> voices_;
  // Holding the clip keeps it alive as long as its buffer, so its address cannot be reused by
  // another clip and match the wrong entry.
  std::vector<std::pair<std::shared_ptr<const AudioClip>, ALuint>> buffers_;
  VoiceId nextId_ = 0;
  bool paused_ = false;

  void Apply(Voice& voice, bool loop, float volume, float pitch) {
    al_.alSourcei(voice.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    al_.alSourcef(voice.source, AL_GAIN, volume);
    al_.alSourcef(voice.source, AL_PITCH, pitch);
  }

  Voice* Find(VoiceId id) {
    // Voices not in use have id 0, so looking for 0 would otherwise return one of them.
    if (!id) return nullptr;
    for (Voice& v : voices_)
      if (v.id == id) return &v;
    return nullptr;
  }

  // A stopped voice if there is one, else the oldest one-shot, else the oldest of all.
  // A held voice is not free: it plays on when sound resumes.
  Voice& FreeVoice() {
    for (Voice& v : voices_) {
      ALint state = AL_STOPPED;
      al_.alGetSourcei(v.source, AL_SOURCE_STATE, &state);
      if (state != AL_PLAYING && !v.held) return v;
    }
    Voice* oldest = &voices_[0];
    // With a loop started 1st and one-shots started 5th and 3rd, the 3rd is taken: a one-shot is
    // preferred to a loop whatever their ages, and age decides between two of a kind.
    for (Voice& v : voices_) {
      const bool better = (oldest->looping && !v.looping) ||
                          (oldest->looping == v.looping && v.startOrder < oldest->startOrder);
      if (better) oldest = &v;
    }
    return *oldest;
  }

  ALuint BufferOf(const std::shared_ptr<const AudioClip>& clip) {
    for (const auto& [known, buffer] : buffers_)
      if (known == clip) return buffer;
    std::vector<int16_t> pcm(clip->samples().size());
    std::transform(clip->samples().begin(), clip->samples().end(), pcm.begin(), [](float s) {
      // 0.5 becomes 16384 and -1 becomes -32767. Without the clamp, 1.2 would give 39320, which
      // does not fit in 16 bits.
      return static_cast<int16_t>(std::lround(std::clamp(s, -1.f, 1.f) * 32767.f));
    });
    ALuint buffer = 0;
    // OpenAL keeps an error until it is read. Reading it here drops any earlier one, so the check
    // below covers only the two calls between.
    al_.alGetError();
    al_.alGenBuffers(1, &buffer);
    al_.alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
                     clip->frequency());
    if (al_.alGetError() != AL_NO_ERROR) {
      // Nothing is remembered after a failure, so the next start of this clip tries the upload
      // again.
      al_.alDeleteBuffers(1, &buffer);
      return 0;
    }
    buffers_.emplace_back(clip, buffer);
    return buffer;
  }
};

}  // namespace

std::unique_ptr<AudioDevice> OpenOpenAlDevice(std::string& whyNot) {
  Al al{};
  if (!LoadAl(al, whyNot)) return nullptr;
  // Null asks for the system's default output.
  ALCdevice* device = al.alcOpenDevice(nullptr);
  if (!device) {
    whyNot = "no audio output device opens";
    return nullptr;
  }
  ALCcontext* context = al.alcCreateContext(device, nullptr);
  if (!context || !al.alcMakeContextCurrent(context)) {
    // Undoes the steps in reverse, as no device object exists yet to release them; the context may
    // be the part that failed.
    if (context) al.alcDestroyContext(context);
    al.alcCloseDevice(device);
    whyNot = "the audio device refused a context";
    return nullptr;
  }
#ifdef __EMSCRIPTEN__
  ResumeAudioOnFirstGesture();
#endif
  return std::make_unique<OpenAlDevice>(al, device, context);
}

#else

std::unique_ptr<AudioDevice> OpenOpenAlDevice(std::string& whyNot) {
  whyNot = "this build has no OpenAL";
  return nullptr;
}

#endif

}  // namespace engine
