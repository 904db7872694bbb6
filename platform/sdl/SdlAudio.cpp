#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/Log.h"

namespace wp {

namespace {
int MixVolume(float volume, bool muted) {
    return muted ? 0 : std::clamp(int(volume * MIX_MAX_VOLUME + 0.5f), 0, MIX_MAX_VOLUME);
}
}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("No sound device (") + SDL_GetError() + "), playing silently");
        return nullptr;
    }
    // Mono 16-bit at 44.1 kHz, the game's clips' own format, and no other (SDL
    // spreads the mix over the device's channels): every clip is mono and
    // nothing is panned, so a clip plays from its own samples, with no
    // conversion when it first plays (the music's took a tenth of the start-up)
    // and no converted copy kept beside it (a stereo one was twice its size).
    if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 1, 1024, nullptr, 0) != 0) {
        Log::Info(std::string("No sound device (") + Mix_GetError() + "), playing silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    Mix_AllocateChannels(kChannels);
    std::unique_ptr<SdlAudio> audio(new SdlAudio(frequency, format, channels));
    AudioBackend::Install(audio.get());
    return audio;
}

SdlAudio::SdlAudio(int frequency, std::uint16_t format, int channels)
    : frequency_(frequency), format_(format), channels_(channels), plays_(kChannels, 0) {}

SdlAudio::~SdlAudio() {
    if (AudioBackend::Current() == this) AudioBackend::Install(nullptr);
    Mix_HaltChannel(-1);
    for (auto& [clip, converted] : chunks_) Mix_FreeChunk(converted->chunk);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::ChunkFor(const AudioClip& clip) {
    auto it = chunks_.find(&clip);
    if (it != chunks_.end()) return it->second->chunk;
    if (clip.samples.empty() || clip.sampleRate <= 0) return nullptr;

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip.sampleRate, format_, Uint8(channels_), frequency_) < 0) {
        Log::Error("Cannot convert sound " + clip.name + ": " + SDL_GetError());
        return nullptr;
    }
    auto converted = std::make_unique<Converted>();
    const int length = int(clip.samples.size() * sizeof(short));
    // Already in the device's format: the clip's own samples (the game's clips live as long as it does).
    Uint8* pcm = reinterpret_cast<Uint8*>(const_cast<short*>(clip.samples.data()));
    if (cvt.needed) {
        converted->bytes.resize(std::size_t(length) * std::max(1, cvt.len_mult));
        std::memcpy(converted->bytes.data(), clip.samples.data(), std::size_t(length));
        cvt.buf = converted->bytes.data();
        cvt.len = length;
        if (SDL_ConvertAudio(&cvt) != 0) {
            Log::Error("Cannot convert sound " + clip.name + ": " + SDL_GetError());
            return nullptr;
        }
        converted->bytes.resize(std::size_t(cvt.len_cvt));
        pcm = converted->bytes.data();
    }
    const int convertedLength = cvt.needed ? cvt.len_cvt : length;
    converted->chunk = Mix_QuickLoad_RAW(pcm, Uint32(convertedLength));
    if (!converted->chunk) {
        Log::Error("Cannot load sound " + clip.name + ": " + Mix_GetError());
        return nullptr;
    }
    Mix_Chunk* chunk = converted->chunk;
    chunks_.emplace(&clip, std::move(converted));
    return chunk;
}

int SdlAudio::Play(const AudioClip& clip, float volume, bool loop, bool muted) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return -1;
    // Pick the channel ourselves so its volume is right before the first sample plays.
    int channel = -1;
    for (int ch = 0; ch < kChannels; ++ch)
        if (!Mix_Playing(ch)) {  // a paused channel still counts as playing
            channel = ch;
            break;
        }
    if (channel < 0) return -1;
    Mix_Volume(channel, MixVolume(volume, muted));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return -1;
    const int play = ++plays_[channel] & 0xffffff;
    return play * kChannels + channel;
}

int SdlAudio::Channel(int voice) const {
    if (voice < 0) return -1;
    const int channel = voice % kChannels;
    return (plays_[channel] & 0xffffff) == voice / kChannels ? channel : -1;
}

void SdlAudio::Stop(int voice) {
    const int ch = Channel(voice);
    if (ch < 0) return;
    Mix_Resume(ch);  // so no pause flag outlives the sound on this channel
    Mix_HaltChannel(ch);
}

bool SdlAudio::IsPlaying(int voice) const {
    const int ch = Channel(voice);
    return ch >= 0 && Mix_Playing(ch);
}

void SdlAudio::SetVolume(int voice, float volume, bool muted) {
    const int ch = Channel(voice);
    if (ch >= 0) Mix_Volume(ch, MixVolume(volume, muted));
}

void SdlAudio::Pause(int voice, bool paused) {
    const int ch = Channel(voice);
    if (ch < 0) return;
    if (paused)
        Mix_Pause(ch);
    else
        Mix_Resume(ch);
}

}  // namespace wp
