#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/Components.h"

struct Mix_Chunk;

namespace wp {

// Plays the game's clips through SDL_mixer. Each clip is converted once to the
// device's format (a copy, when the device takes the clips' own) and kept for
// the device's life (SDL_mixer does not copy it).
// One mixer channel per voice; muting sets the channel's volume to zero and
// leaves it playing.
class SdlAudio : public AudioBackend {
public:
    static constexpr int kChannels = 32;

    // Opens the sound device and installs itself as the current backend. With
    // no device it logs one line and returns null, leaving the headless
    // backend in place: the game runs on, silent. Destroy it before SDL_Quit.
    static std::unique_ptr<SdlAudio> Open();
    ~SdlAudio() override;

    int Play(const AudioClip& clip, float volume, bool loop, bool muted) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    void SetVolume(int voice, float volume, bool muted) override;
    void Pause(int voice, bool paused) override;

    int Frequency() const { return frequency_; }
    int ChannelCount() const { return channels_; }

private:
    SdlAudio(int frequency, std::uint16_t format, int channels);
    struct Converted {
        std::vector<std::uint8_t> bytes;  // must outlive the chunk
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    // A voice id names a channel and the play on it, so an old id never
    // reaches a sound started later on the same channel.
    int Channel(int voice) const;

    int frequency_;
    std::uint16_t format_;
    int channels_;
    std::map<const AudioClip*, std::unique_ptr<Converted>> chunks_;
    std::vector<int> plays_;  // per mixer channel: how many plays it has started
};

}  // namespace wp
