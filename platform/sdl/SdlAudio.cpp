#include "platform/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/Log.h"

namespace wp {

namespace {
int MixVolume(float volume, bool muted) {
    return muted ? 0 : std::clamp(int(volume * SdlAudio::kMaxVolume + 0.5f), 0, SdlAudio::kMaxVolume);
}

// Holds the device's thread off the channels for a scope.
class Locked {
  public:
    explicit Locked(SDL_AudioDeviceID device) : device_(device) { SDL_LockAudioDevice(device_); }
    ~Locked() { SDL_UnlockAudioDevice(device_); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

  private:
    SDL_AudioDeviceID device_;
};
}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("No sound device (") + SDL_GetError() + "), playing silently");
        return nullptr;
    }
    // Mono 16-bit at 44.1 kHz, the game's clips' own format, and no other (SDL
    // spreads the mix over the device's channels): every clip is mono and
    // nothing is panned, so a clip plays from its own samples, with no
    // conversion when it first plays and no converted copy kept beside it.
    // Mixed here, in a few lines, rather than by a mixer library: that one
    // brought music-file decoders and their libraries, megabytes resident.
    std::unique_ptr<SdlAudio> audio(new SdlAudio());
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &SdlAudio::Mix;
    want.userdata = audio.get();
    audio->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (audio->device_ == 0) {
        Log::Info(std::string("No sound device (") + SDL_GetError() + "), playing silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    audio->frequency_ = have.freq;
    audio->format_ = have.format;
    audio->channels_ = have.channels;
    audio->silence_ = have.silence;
    SDL_PauseAudioDevice(audio->device_, 0);
    AudioBackend::Install(audio.get());
    return audio;
}

SdlAudio::SdlAudio() : mix_(kChannels), plays_(kChannels, 0) {}

SdlAudio::~SdlAudio() {
    if (!device_) return;
    if (AudioBackend::Current() == this) AudioBackend::Install(nullptr);
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Silence, then every playing channel added in at its volume, a looping one
// from its start again as often as the buffer needs.
void SdlAudio::Mix(void* self, std::uint8_t* stream, int length) {
    auto& audio = *static_cast<SdlAudio*>(self);
    std::memset(stream, audio.silence_, std::size_t(length));
    const std::uint32_t want = std::uint32_t(length);
    for (Channel& ch : audio.mix_) {
        if (!ch.sound || ch.paused) continue;
        std::uint32_t done = 0;
        while (ch.sound && done < want) {
            const std::uint32_t n = std::min(want - done, ch.sound->length - ch.position);
            SDL_MixAudioFormat(stream + done, ch.sound->bytes + ch.position, audio.format_, n, ch.volume);
            done += n;
            ch.position += n;
            if (ch.position < ch.sound->length) continue;
            ch.position = 0;
            if (!ch.loop) ch.sound = nullptr;
        }
    }
}

const SdlAudio::Sound* SdlAudio::SoundFor(const AudioClip& clip) {
    auto it = sounds_.find(&clip);
    if (it != sounds_.end()) return it->second.get();
    if (clip.samples.empty() || clip.sampleRate <= 0) return nullptr;

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip.sampleRate, format_, Uint8(channels_), frequency_) <
        0) {
        Log::Error("Cannot convert sound " + clip.name + ": " + SDL_GetError());
        return nullptr;
    }
    auto sound = std::make_unique<Sound>();
    const int length = int(clip.samples.size() * sizeof(short));
    // Already in the device's format: the clip's own samples, kept until the clip is forgotten.
    sound->bytes = reinterpret_cast<const std::uint8_t*>(clip.samples.data());
    sound->length = std::uint32_t(length);
    if (cvt.needed) {
        sound->converted.resize(std::size_t(length) * std::size_t(std::max(1, cvt.len_mult)));
        std::memcpy(sound->converted.data(), clip.samples.data(), std::size_t(length));
        cvt.buf = sound->converted.data();
        cvt.len = length;
        if (SDL_ConvertAudio(&cvt) != 0) {
            Log::Error("Cannot convert sound " + clip.name + ": " + SDL_GetError());
            return nullptr;
        }
        sound->converted.resize(std::size_t(cvt.len_cvt));
        sound->bytes = sound->converted.data();
        sound->length = std::uint32_t(cvt.len_cvt);
    }
    if (sound->length == 0) return nullptr;
    return sounds_.emplace(&clip, std::move(sound)).first->second.get();
}

int SdlAudio::Play(const AudioClip& clip, float volume, bool loop, bool muted) {
    const Sound* sound = SoundFor(clip);
    if (!sound) return -1;
    Locked lock(device_);
    // A paused channel still counts as playing.
    auto free = std::find_if(mix_.begin(), mix_.end(), [](const Channel& ch) { return !ch.sound; });
    if (free == mix_.end()) return -1;
    *free = {sound, 0, MixVolume(volume, muted), loop, false};
    const int channel = int(free - mix_.begin());
    const int play = ++plays_[std::size_t(channel)] & 0xffffff;
    return play * kChannels + channel;
}

int SdlAudio::ChannelOf(int voice) const {
    if (voice < 0) return -1;
    const int channel = voice % kChannels;
    return (plays_[std::size_t(channel)] & 0xffffff) == voice / kChannels ? channel : -1;
}

void SdlAudio::Stop(int voice) {
    const int ch = ChannelOf(voice);
    if (ch < 0) return;
    Locked lock(device_);
    mix_[std::size_t(ch)] = {};
}

bool SdlAudio::IsPlaying(int voice) const {
    const int ch = ChannelOf(voice);
    if (ch < 0) return false;
    Locked lock(device_);
    return mix_[std::size_t(ch)].sound != nullptr;
}

int SdlAudio::Volume(int voice) const {
    const int ch = ChannelOf(voice);
    if (ch < 0) return -1;
    Locked lock(device_);
    return mix_[std::size_t(ch)].volume;
}

void SdlAudio::SetVolume(int voice, float volume, bool muted) {
    const int ch = ChannelOf(voice);
    if (ch < 0) return;
    Locked lock(device_);
    mix_[std::size_t(ch)].volume = MixVolume(volume, muted);
}

void SdlAudio::Forget(const AudioClip& clip) {
    auto it = sounds_.find(&clip);
    if (it == sounds_.end()) return;
    {
        // The device's thread may be reading those very bytes.
        Locked lock(device_);
        for (Channel& ch : mix_)
            if (ch.sound == it->second.get()) ch = {};
    }
    sounds_.erase(it);
}

void SdlAudio::Pause(int voice, bool paused) {
    const int ch = ChannelOf(voice);
    if (ch < 0) return;
    Locked lock(device_);
    mix_[std::size_t(ch)].paused = paused;
}

}  // namespace wp
