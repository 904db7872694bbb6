/*
 * Routes effect requests through the single Instance to the first idle source, and background
 * tracks to a source of their own. A track passes from the random pick to the shelf, and starts
 * either at once or from Update when its samples are ready. Both paths end in PlayClip, which
 * remembers each source's clip volume so that CheckSourceAudio can rescale it later. The held_
 * flag, driven by engine focus, decides whether effects are dropped and whether a new track starts
 * paused.
 */
#include "audio/Audiomanager.h"

#include <algorithm>

#include "audio/MusicShelf.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "persistence/PlayerSettings.h"
#include "persistence/StringData.h"

namespace wp {

void Audiomanager::Awake() {
    if (Instance && Instance != this) {
        // A duplicate leaves before it subscribes to focus changes, so only the manager that
        // becomes Instance listens.
        GetEngine().Destroy(GetElement());
        return;
    }
    Instance = this;
    GetEngine().focusChanged.Add(this, [this](bool inFocus) { HoldAll(!inFocus); });
    // The subscription reports later changes only, so a start without focus is applied by hand.
    if (!GetEngine().InFocus()) HoldAll(true);
    // A manager that starts with a screen must already honour the switch
    // before its first sound.
    CheckSourceAudio();
}

void Audiomanager::Update() {
    if (!waiting_) return;
    const std::size_t index = *waiting_;
    // Ready comes before Making because it also takes over a finished track; waiting_ is cleared
    // before the start, so the track starts once.
    if (musicShelf->Ready(index)) {
        waiting_.reset();
        StartTrack(index);
    } else if (musicShelf->Making(index)) {
        GetEngine().KeepAwake();  // polled every frame until it is there
    } else {
        waiting_.reset();  // its making failed (logged): the screen stays quiet
    }
}

void Audiomanager::OnDestroy() {
    // The check keeps a destroyed duplicate from clearing the live manager's Instance.
    if (Instance == this) Instance = nullptr;
}

void Audiomanager::PlayClip(const Clip& clip, AudioSource& source) {
    if (!clip.clip) return;  // a clip the scene left empty plays nothing
    source.clip = clip.clip;
    // One entry per source, matched by address: a source that plays again overwrites its old
    // volume instead of adding a second entry.
    auto kept = std::find_if(clipVolumes_.begin(), clipVolumes_.end(),
                             [&source](const auto& entry) { return entry.first == &source; });
    if (kept == clipVolumes_.end())
        clipVolumes_.emplace_back(&source, clip.Volume);
    else
        kept->second = clip.Volume;
    // The clip's volume times the player's: a clip at 0.5 with the setting at 80 plays at 0.4.
    source.SetVolume(clip.Volume * Level(source));
    source.loop = clip.Loop;
    source.Play();
}

float Audiomanager::Level(const AudioSource& source) const {
    // Loaded on each call, so a changed setting counts at the next play or CheckSourceAudio.
    const PlayerSettings settings = PlayerSettings::Load();
    const int percent = &source == audioSourceBackground ? settings.musicVolume : settings.effectsVolume;
    return static_cast<float>(percent) / 100.0f;
}

void Audiomanager::HoldAll(bool hold) {
    // Kept as well as applied, since sounds asked for during the hold check it: effects return
    // early and a new track is paused.
    held_ = hold;
    auto apply = [hold](AudioSource* source) {
        if (!source) return;
        if (hold)
            source->Pause();
        else
            source->UnPause();
    };
    apply(audioSourceBackground);
    for (AudioSource* source : listAudioSourceCustom) apply(source);
}

void Audiomanager::PlayCustomAudioSource(const Clip& clip) {
    if (held_) return;
    for (AudioSource* source : listAudioSourceCustom) {
        if (!source || source->IsPlaying()) continue;
        PlayClip(clip, *source);
        return;
    }
    // Every source busy: the effect is dropped; nothing playing is cut off.
}

void Audiomanager::PlayClipSoundBackground() {
    Audiomanager* self = Instance;
    // An empty track list leaves here, before a random index is drawn from it.
    if (!self || !self->audioSourceBackground || self->clipBackGround.empty()) return;
    const int index = Random::Range(0, int(self->clipBackGround.size()));
    self->PlayTrack(std::size_t(index));
}

void Audiomanager::PlayTrack(std::size_t index) {
    // Forgets an earlier choice still being made, so Update cannot start it over this one.
    waiting_.reset();
    if (musicShelf) {
        // Stopped before the shelf gives back what it plays; the new track
        // starts from its first sample once made, never a stale one.
        audioSourceBackground->Stop();
        musicShelf->Want(index);
        if (!musicShelf->Ready(index)) {
            // Without a background worker, Want has already made the track and this branch is
            // skipped. If making failed, nothing is left to wait for and the music stays silent.
            if (musicShelf->Making(index)) waiting_ = index;
            return;
        }
    }
    StartTrack(index);
}

void Audiomanager::StartTrack(std::size_t index) {
    PlayClip(clipBackGround[index], *audioSourceBackground);
    // Played first and paused after, so that regaining focus finds a track to resume.
    if (held_) audioSourceBackground->Pause();
}

void Audiomanager::CheckSourceAudio() {
    Audiomanager* self = Instance;
    if (!self) return;
    // Muting leaves the sources playing, so the music keeps its place.
    const bool muted = PreferenceStore::GetInt(StringData::SOUND) != 0;
    if (self->audioSourceBackground) self->audioSourceBackground->SetMute(muted);
    for (AudioSource* source : self->listAudioSourceCustom)
        if (source) source->SetMute(muted);
    // Scaled from the stored clip volume, not the source's current one, so repeated calls do not
    // compound.
    for (auto [source, volume] : self->clipVolumes_)
        source->SetVolume(volume * self->Level(*source));
}

void Audiomanager::PlayEffect(Clip Audiomanager::*field) {
    // Taking a member pointer lets the clip be looked up after the Instance check, so a request
    // without a manager does nothing.
    if (Instance) Instance->PlayCustomAudioSource(Instance->*field);
}

void Audiomanager::PlayClickButtonSoundClick() { PlayEffect(&Audiomanager::clipButtonClick); }
void Audiomanager::PlayCatItemDes() { PlayEffect(&Audiomanager::clipCatDes); }
void Audiomanager::PlayCatItemFill() { PlayEffect(&Audiomanager::clipCatFill); }
void Audiomanager::PlayEffectBomb() { PlayEffect(&Audiomanager::clipEffectBomb); }
void Audiomanager::PlayEffectPaw() { PlayEffect(&Audiomanager::clipEffectPaw); }
void Audiomanager::PlayEffectRerange() { PlayEffect(&Audiomanager::clipEffectReRange); }
void Audiomanager::PlayEffectCatRainBow() { PlayEffect(&Audiomanager::clipEffectCatRainBow); }
void Audiomanager::PlayEffectCatRocket() { PlayEffect(&Audiomanager::clipRocket); }
void Audiomanager::PlayEffectUseSkill() { PlayEffect(&Audiomanager::clipUseSkill); }
void Audiomanager::PlaySoundGameWin() { PlayEffect(&Audiomanager::GameWin); }
void Audiomanager::PlaySoundGameLose() { PlayEffect(&Audiomanager::GameLose); }
void Audiomanager::PlaySoundClearStart() { PlayEffect(&Audiomanager::ClearStart); }
void Audiomanager::PlaySoundTalk() { PlayEffect(&Audiomanager::clipTalk); }
void Audiomanager::PlayClipBigCatMoew() { PlayEffect(&Audiomanager::BigCatMoew); }
void Audiomanager::PlayClipMoew() { PlayEffect(&Audiomanager::Moew); }
void Audiomanager::PlayClipRewardItem() { PlayEffect(&Audiomanager::Reward); }
void Audiomanager::PlayClipGift() { PlayEffect(&Audiomanager::Gift); }
void Audiomanager::PlayNoMatch() { PlayEffect(&Audiomanager::NoMatch); }
void Audiomanager::PlayClickStartWheel() { PlayEffect(&Audiomanager::ClipWheel); }

}  // namespace wp
