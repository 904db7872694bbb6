#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/Components.h"

namespace wp {

// Plays the game's clips through SDL's audio device, mixing them itself, on
// a mono device at the clips' rate. A clip in that format plays from its own
// samples, so they must stay put until the device is closed or the clip is
// forgotten; any other is converted once and the copy kept until then.
// One channel per voice; muting sets the channel's volume to zero and leaves
// it playing.
class SdlAudio : public AudioBackend {
  public:
    static constexpr int kChannels = 32;
    static constexpr int kMaxVolume = 128;  // SDL's full mixing volume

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
    void Forget(const AudioClip& clip) override;

    int Frequency() const { return frequency_; }
    int ChannelCount() const { return channels_; }
    // The mixing volume of the voice's channel, 0 to kMaxVolume; -1 for a voice that is gone.
    int Volume(int voice) const;
    // Whether anything of the clip is kept for playing it again.
    bool Keeps(const AudioClip& clip) const { return sounds_.count(&clip) != 0; }

  private:
    SdlAudio();
    struct Sound {
        std::vector<std::uint8_t> converted;  // a converted copy, when one was needed
        const std::uint8_t* bytes = nullptr;
        std::uint32_t length = 0;
    };
    struct Channel {
        const Sound* sound = nullptr;  // null: free
        std::uint32_t position = 0;
        int volume = kMaxVolume;
        bool loop = false, paused = false;
    };
    const Sound* SoundFor(const AudioClip& clip);
    // A voice id names a channel and the play on it, so an old id never
    // reaches a sound started later on the same channel.
    int ChannelOf(int voice) const;
    static void Mix(void* self, std::uint8_t* stream, int length);

    std::uint32_t device_ = 0;
    int frequency_ = 0;
    std::uint16_t format_ = 0;
    int channels_ = 0;
    std::uint8_t silence_ = 0;
    std::map<const AudioClip*, std::unique_ptr<Sound>> sounds_;
    // Shared with the device's thread: changed only with the device locked.
    std::vector<Channel> mix_;
    std::vector<int> plays_;  // per channel: how many plays it has started
};

}  // namespace wp
