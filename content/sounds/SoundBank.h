#pragma once

#include <vector>

#include "engine/Components.h"

namespace wp {

// Every sound of the game, synthesised at start-up (no sound files ship).
struct SoundBank {
    AudioClip buttonClick;  // soft click
    AudioClip catPop;       // bright pop of a cat
    AudioClip catLand;      // light landing tick
    AudioClip bomb;         // boom
    AudioClip rocket;       // rising launch
    AudioClip paw;          // paw swipe
    AudioClip rainbow;      // sparkle run
    AudioClip swap;         // whoosh
    AudioClip useSkill;     // arming chime
    AudioClip gameWin;      // fanfare
    AudioClip gameLose;     // falling phrase
    AudioClip clearStart;   // target-reached jingle
    AudioClip talk;         // praise sting
    AudioClip gift;         // harp run and bell
    AudioClip wheel;        // ratchet slowing down
    AudioClip meow;         // short meow
    AudioClip bigMeow;      // long, low meow
    AudioClip reward;       // twinkle
    std::vector<AudioClip> music;  // background loops, when made with the bank

    static SoundBank Synthesise();
    // Without the loops: the game makes each one when it plays (GameMusic).
    static SoundBank SynthesiseEffects();
    static constexpr unsigned kThreads = 4;  // enough for the longest loop to set the pace
    // Every clip, effects first then music, for tools and checks.
    std::vector<const AudioClip*> All() const;
};

}  // namespace wp
