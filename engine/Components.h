#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Callback.h"
#include "engine/Math.h"
#include "engine/Sprite.h"

namespace wp {

struct PointerEvent {
    Vec2 position;                 // root frame
    Element* hit = nullptr;        // topmost raycast target under the pointer
    Element* pressed = nullptr;    // on pointer-up and drag: the element that got the pointer-down
};

// A clickable element: press on pointer-down, click on pointer-up over the
// same button while interactable. Each click listener carries the name of the
// operation it runs, so scripts can press a button by what it does.
class Button : public Behaviour {
public:
    bool interactable = true;
    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void AddListener(std::string operation, Callback<void()> cb);
    void RemoveAllListeners() {
        listeners_.clear();
        rewired_ = true;
    }
    bool Runs(std::string_view operation) const;
    // The operation of its first listener ("" for none): what names it to a player's script.
    std::string FirstOperation() const { return listeners_.empty() ? std::string() : listeners_[0].operation; }
    void Click();  // what a finished press does: every listener in order
    bool IsPressed() const { return pressed_; }
    // Content sets this to animate the press (for example a scale dip).
    Callback<void(Button&, bool pressed)> onPressChanged;
    // A control that takes steps (a slider): with the focus ring on it, left
    // and right step it (-1, +1) instead of moving the ring, and a press steps it up.
    Callback<void(int)> onStep;

private:
    struct Listener {
        std::string operation;
        Callback<void()> cb;
    };
    std::vector<Listener> listeners_;
    bool pressed_ = false;
    bool rewired_ = false;  // listeners removed while a click ran
};

// Named boolean parameters; content maps each change to a tween sequence.
class Animator : public Behaviour {
public:
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    Callback<void(Animator&, std::string_view name, bool value)> onChange;

private:
    std::vector<std::pair<std::string, bool>> params_;
};

// A pooled emitter: Play() throws a burst of particles from the element's
// origin, simulated here and drawn by the backend in the element's frame.
class ParticleEffect : public Behaviour {
public:
    struct Particle {
        Vec2 pos, vel;
        float life = 0, maxLife = 0, size = 0, spin = 0, angle = 0;
    };
    static constexpr int kMaxParticles = 48;

    const Sprite* sprite = nullptr;  // the particle's picture
    Color material = Color::White(); // the tint the pop of each colour sets
    int burstCount = 16;
    float speed = 300;      // canvas units per second
    float lifetime = 0.6f;
    float size = 24;
    float gravity = -600;
    float growth = 0;  // a particle grows by this much of its size over its life (a ring spreading)
    bool turns = true;  // false: every particle stays upright (a swipe)

    void Play();
    void Stop();
    bool IsPlaying() const { return alive_ > 0; }
    void Update() override;
    const std::array<Particle, kMaxParticles>& Particles() const { return particles_; }
    int AliveCount() const { return alive_; }

private:
    std::array<Particle, kMaxParticles> particles_{};
    int alive_ = 0;
};

// One playable sound: mono 16-bit samples the content synthesised.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<short> samples;
    float Length() const { return sampleRate > 0 ? float(samples.size()) / float(sampleRate) : 0.f; }
};

// What an audio device does for the sources. The headless one (below) keeps
// state on the game clock; the SDL one mixes on SDL's own audio device.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual int Play(const AudioClip& clip, float volume, bool loop, bool muted) = 0;  // voice id, -1 on failure
    virtual void Stop(int voice) = 0;
    virtual bool IsPlaying(int voice) const = 0;
    virtual void SetVolume(int voice, float volume, bool muted) = 0;
    virtual void Pause(int voice, bool paused) = 0;
    // The clip's samples are about to be freed or refilled: every voice
    // playing it stops and nothing kept of it outlives this call.
    virtual void Forget(const AudioClip& clip) = 0;
    static AudioBackend* Current();
    static void Install(AudioBackend* backend);  // nullptr restores the headless backend
};

class AudioSource : public Behaviour {
public:
    const AudioClip* clip = nullptr;
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool IsPlaying() const;
    bool Mute() const { return mute_; }
    void SetMute(bool m);
    void SetVolume(float v);
    void OnDestroy() override { Stop(); }
    void Start() override {
        if (playOnAwake) Play();
    }

private:
    int voice_ = -1;
    bool mute_ = false;
};

}  // namespace wp
