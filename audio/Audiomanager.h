#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "audio/Clip.h"
#include "engine/Behaviour.h"
#include "engine/Components.h"

namespace wp {

class MusicShelf;

// Plays every sound of the game: music on one source, effects on a fixed set of
// sources. Other code asks for a sound by name and never touches a source.
class Audiomanager : public Behaviour {
public:
    static inline Audiomanager* Instance = nullptr;

    Clip clipButtonClick;
    std::vector<Clip> clipBackGround;
    Clip clipCatFill;
    Clip clipCatDes;
    Clip clipEffectBomb;
    Clip clipRocket;
    Clip clipEffectCatRainBow;
    Clip clipEffectPaw;
    Clip clipEffectReRange;
    Clip clipUseSkill;
    Clip GameWin;
    Clip GameLose;
    Clip ClearStart;
    Clip clipTalk;
    Clip Gift;
    Clip ClipWheel;
    Clip Moew;
    Clip BigCatMoew;
    Clip Reward;
    Clip NoMatch;  // a soft "no": a lone cat, a purchase out of reach
    AudioSource* audioSourceBackground = nullptr;
    std::vector<AudioSource*> listAudioSourceCustom;
    // Where clipBackGround's samples come from, each track made when chosen.
    // Without one, every track is always there.
    MusicShelf* musicShelf = nullptr;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void PlayClip(const Clip& clip, AudioSource& source);
    void PlayCustomAudioSource(const Clip& clip);

    static void PlayClipSoundBackground();
    // Applies the sound switch and the player's music and effects volumes to
    // every source, playing ones included.
    static void CheckSourceAudio();

    static void PlayClickButtonSoundClick();
    static void PlayCatItemDes();
    static void PlayCatItemFill();
    static void PlayEffectBomb();
    static void PlayEffectPaw();
    static void PlayEffectRerange();
    static void PlayEffectCatRainBow();
    static void PlayEffectCatRocket();
    static void PlayEffectUseSkill();
    static void PlaySoundGameWin();
    static void PlaySoundGameLose();
    static void PlaySoundClearStart();
    static void PlaySoundTalk();
    static void PlayClipBigCatMoew();
    static void PlayClipMoew();
    static void PlayClipRewardItem();
    static void PlayClipGift();
    static void PlayClickStartWheel();
    static void PlayNoMatch();

private:
    static void PlayEffect(Clip Audiomanager::*field);
    // Plays the chosen track on the music source, or once it is made.
    void PlayTrack(std::size_t index);
    void StartTrack(std::size_t index);
    // Out of the player's sight every source holds where it is, and new effects are dropped.
    void HoldAll(bool hold);
    // The player's volume for what this source plays, 0 to 1.
    float Level(const AudioSource& source) const;
    bool held_ = false;
    std::optional<std::size_t> waiting_;  // the chosen track, still being made
    // The clip's own volume per source, so a volume change rescales what plays.
    std::vector<std::pair<AudioSource*, float>> clipVolumes_;
};

}  // namespace wp
