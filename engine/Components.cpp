/*
 * Runs the stock components: buttons, boolean animator parameters, particle bursts and sound
 * sources. A button turns a press and release into listener calls, and an animator passes each
 * change of value to onChange. A burst fills a fixed pool that Update ages each frame. An
 * AudioSource holds one voice id and reaches the device through AudioBackend::Current(), which
 * falls back to a silent backend timed by the game clock when none is installed.
 */
#include "engine/Components.h"

#include <algorithm>
#include <cmath>

#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Random.h"

namespace wp {

// ---- Button

void Button::OnPointerDown(const PointerEvent&) {
    if (!interactable) return;
    pressed_ = true;
    if (onPressChanged) onPressChanged(*this, true);
}

// pressed_ is cleared and the release reported before the click tests, so the button springs back
// even when the release lands elsewhere.
void Button::OnPointerUp(const PointerEvent& e) {
    bool wasPressed = pressed_;
    pressed_ = false;
    if (wasPressed && onPressChanged) onPressChanged(*this, false);
    // a click needs the release over the same button, still interactable
    if (!wasPressed || !interactable || !IsActiveAndEnabled()) return;
    if (!e.hit || (e.hit != &GetElement() && !e.hit->IsChildOf(&GetElement()))) return;
    // With a button nested in this one, a release over the inner one belongs to the inner one and
    // doesn't click this.
    if (e.hit->GetComponentInParent<Button>() != this) return;
    Click();
}

void Button::AddListener(std::string operation, Callback<void()> cb) {
    listeners_.push_back({std::move(operation), std::move(cb)});
}

bool Button::Runs(std::string_view operation) const {
    return std::any_of(listeners_.begin(), listeners_.end(), [&](const Listener& l) { return l.operation == operation; });
}

void Button::Click() {
    // A listener may rewire this button (a panel setting itself up again). The
    // listeners run from a list of their own, so none is destroyed while it runs.
    std::vector<Listener> running = std::move(listeners_);
    listeners_.clear();
    rewired_ = false;
    for (auto& l : running) l.cb();
    // RemoveAllListeners ran during the click: the old listeners are dropped with running, and
    // listeners_ already holds the new set.
    if (rewired_) return;
    for (auto& l : listeners_) running.push_back(std::move(l));  // added while they ran
    listeners_ = std::move(running);
}

// ---- Animator

void Animator::SetBool(std::string_view name, bool value) {
    auto it = std::find_if(params_.begin(), params_.end(), [&](auto& p) { return p.first == name; });
    if (it == params_.end()) {
        params_.emplace_back(std::string(name), value);
    } else {
        if (it->second == value) return;
        it->second = value;
    }
    // Passes the arguments and not *it, which emplace_back may have left dangling. A new name is
    // reported even when its value is false.
    if (onChange) onChange(*this, name, value);
}

bool Animator::GetBool(std::string_view name) const {
    auto it = std::find_if(params_.begin(), params_.end(), [&](auto& p) { return p.first == name; });
    return it != params_.end() && it->second;
}

// ---- ParticleEffect

void ParticleEffect::Play() {
    // Reduced motion: half the pieces, gone in half the time.
    const bool calm = GetEngine().ReducedMotion();
    // Rounds up, so a calm burst of 5 becomes 3 and a burst of 1 still shows one; the cap keeps
    // the index inside particles_.
    const int n = std::min(calm ? (burstCount + 1) / 2 : burstCount, kMaxParticles);
    const float life = calm ? lifetime * 0.5f : lifetime;
    for (int i = 0; i < n; ++i) {
        Particle& p = particles_[i];
        float angle = Random::FxValue() * 6.2831853f;
        float sp = speed * (0.4f + 0.6f * Random::FxValue());
        p.pos = {0, 0};
        p.vel = {std::cos(angle) * sp, std::sin(angle) * sp};
        // With a life of 0.6, a draw of 0 gives 0.36 s and a draw of 0.5 gives 0.48 s.
        p.maxLife = life * (0.6f + 0.4f * Random::FxValue());
        p.life = p.maxLife;
        p.size = size * (0.6f + 0.4f * Random::FxValue());
        p.spin = (Random::FxValue() * 2 - 1) * 360;
        p.angle = Random::FxValue() * 360;
        if (!turns) p.spin = p.angle = 0;
    }
    // Clears what an earlier, larger burst left in the rest of the pool.
    for (int i = n; i < kMaxParticles; ++i) particles_[i].life = 0;
    alive_ = n;
}

void ParticleEffect::Stop() {
    for (auto& p : particles_) p.life = 0;
    alive_ = 0;
}

void ParticleEffect::Update() {
    if (alive_ == 0) return;
    float dt = GetEngine().DeltaTime();
    int alive = 0;
    for (auto& p : particles_) {
        if (p.life <= 0) continue;
        p.life -= dt;
        if (p.life <= 0) continue;
        // Velocity changes first and the new value moves the particle: from 300 with gravity -600
        // and dt 0.1 it becomes 240, a rise of 24.
        p.vel.y += gravity * dt;
        p.pos += p.vel * dt;
        p.angle += p.spin * dt;
        ++alive;
    }
    alive_ = alive;
    if (alive_ > 0) GetEngine().KeepAwake();
}

// ---- Audio

namespace {

// Keeps each voice "playing" until its clip's length has passed on the game
// clock, so tests and headless runs see the same busy/mute rules as a device.
class HeadlessAudio : public AudioBackend {
public:
    int Play(const AudioClip& clip, float volume, bool loop, bool muted) override {
        double now = Engine::Instance() ? Engine::Instance()->Time() : 0;
        // A slot is free only after Stop or Forget, so the id of a clip that has merely run out
        // isn't given to another sound.
        for (std::size_t i = 0; i < voices_.size(); ++i)
            if (!voices_[i].used) {
                voices_[i] = {&clip, true, loop, false, now + clip.Length(), 0};
                return static_cast<int>(i);
            }
        voices_.push_back({&clip, true, loop, false, now + clip.Length(), 0});
        return static_cast<int>(voices_.size() - 1);
    }
    void Stop(int v) override {
        if (Valid(v)) voices_[v].used = false;
    }
    bool IsPlaying(int v) const override {
        if (!Valid(v)) return false;
        const Voice& voice = voices_[v];
        if (voice.paused) return true;  // a paused voice keeps its place
        double now = Engine::Instance() ? Engine::Instance()->Time() : 0;
        return voice.loop || now < voice.endTime;
    }
    void SetVolume(int, float, bool) override {}
    void Pause(int v, bool paused) override {
        if (!Valid(v) || voices_[v].paused == paused) return;
        double now = Engine::Instance() ? Engine::Instance()->Time() : 0;
        Voice& voice = voices_[v];
        if (paused) {
            // Keeps the time left rather than the end: paused at 10 with the end at 12, and
            // resumed at 50, the voice ends at 52.
            voice.remaining = voice.endTime - now;
        } else {
            voice.endTime = now + voice.remaining;
        }
        voice.paused = paused;
    }
    void Forget(const AudioClip& clip) override {
        for (Voice& voice : voices_)
            if (voice.clip == &clip) voice.used = false;
    }

private:
    struct Voice {
        const AudioClip* clip;
        bool used, loop, paused;
        double endTime, remaining;
    };
    bool Valid(int v) const { return v >= 0 && v < static_cast<int>(voices_.size()) && voices_[v].used; }
    std::vector<Voice> voices_;
};

HeadlessAudio& Headless() {
    static HeadlessAudio backend;
    return backend;
}
AudioBackend* g_audio = nullptr;

}  // namespace

AudioBackend* AudioBackend::Current() { return g_audio ? g_audio : &Headless(); }
// The pointer is kept without ownership, so the backend must outlive its use here.
void AudioBackend::Install(AudioBackend* backend) { g_audio = backend; }

void AudioSource::Play() {
    // Stopping the old voice first keeps a source to one voice at a time.
    if (voice_ >= 0) AudioBackend::Current()->Stop(voice_);
    voice_ = clip ? AudioBackend::Current()->Play(*clip, volume, loop, mute_) : -1;
}

void AudioSource::Stop() {
    if (voice_ >= 0) AudioBackend::Current()->Stop(voice_);
    voice_ = -1;
}

void AudioSource::Pause() {
    if (voice_ >= 0) AudioBackend::Current()->Pause(voice_, true);
}

void AudioSource::UnPause() {
    if (voice_ >= 0) AudioBackend::Current()->Pause(voice_, false);
}

bool AudioSource::IsPlaying() const {
    return voice_ >= 0 && AudioBackend::Current()->IsPlaying(voice_);
}

void AudioSource::SetMute(bool m) {
    mute_ = m;
    // volume is left as it was, so unmuting brings back the same loudness.
    if (voice_ >= 0) AudioBackend::Current()->SetVolume(voice_, volume, mute_);
}

void AudioSource::SetVolume(float v) {
    volume = v;
    if (voice_ >= 0) AudioBackend::Current()->SetVolume(voice_, volume, mute_);
}

}  // namespace wp
