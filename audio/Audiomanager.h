#pragma once

#include <utility>
#include <vector>

#include "audio/Clip.h"
#include "engine/Behaviour.h"
#include "engine/Components.h"

namespace wp {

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

    void Awake() override;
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
    // Out of the player's sight every source holds where it is, and new effects are dropped.
    void HoldAll(bool hold);
    // The player's volume for what this source plays, 0 to 1.
    float Level(const AudioSource& source) const;
    bool held_ = false;
    // The clip's own volume per source, so a volume change rescales what plays.
    std::vector<std::pair<AudioSource*, float>> clipVolumes_;
};

}  // namespace wp
