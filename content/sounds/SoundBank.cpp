/*
 * Fills a SoundBank by pairing the address of each clip field with the function that makes it,
 * then letting a few threads work through the pairs. Both public factories go through Make and
 * differ only in whether the music loops join the list. All() returns pointers into the bank
 * itself, so they hold only while that bank lives and its music vector is not resized.
 */
#include "content/sounds/SoundBank.h"

#include <iterator>
#include <utility>
#include <vector>

#include "content/sounds/Effects.h"
#include "content/sounds/Music.h"
#include "content/sounds/Synth.h"

namespace wp {

namespace {
SoundBank Make(bool withMusic) {
    SoundBank s;
    // Every clip is made on its own, so they are spread over a few threads,
    // longest first: start-up waits for the longest clip, not for the sum.
    std::vector<std::pair<AudioClip*, AudioClip (*)()>> clips;
    if (withMusic) {
        // Sized in full before any address is taken: growing the vector later would move the clips
        // and leave the stored pointers dangling.
        s.music.resize(std::size(music::kTracks));
        for (std::size_t i = 0; i < s.music.size(); ++i) clips.emplace_back(&s.music[i], music::kTracks[i]);
    }
    const std::pair<AudioClip*, AudioClip (*)()> effects[] = {
        {&s.gameWin, effects::GameWin},
        {&s.gameLose, effects::GameLose},
        {&s.bomb, effects::Bomb},
        {&s.bigMeow, effects::BigMeow},
        {&s.rocket, effects::Rocket},
        {&s.gift, effects::Gift},
        {&s.rainbow, effects::Rainbow},
        {&s.meow, effects::Meow},
        {&s.swap, effects::Swap},
        {&s.talk, effects::Talk},
        {&s.paw, effects::Paw},
        {&s.clearStart, effects::ClearStart},
        {&s.catPop, effects::CatPop},
        {&s.reward, effects::Reward},
        {&s.wheel, effects::Wheel},
        {&s.useSkill, effects::UseSkill},
        {&s.buttonClick, effects::ButtonClick},
        {&s.catLand, effects::CatLand},
    };
    clips.insert(clips.end(), std::begin(effects), std::end(effects));
    // Each job writes its own clip, so no lock is needed. The helpers are joined before this
    // returns, so s is complete by then.
    synth::RunAtOnce(clips.size(), SoundBank::kThreads,
                     [&](std::size_t i) { *clips[i].first = clips[i].second(); });
    return s;
}
}  // namespace

SoundBank SoundBank::Synthesise() {
    return Make(true);
}
SoundBank SoundBank::SynthesiseEffects() {
    return Make(false);
}

std::vector<const AudioClip*> SoundBank::All() const {
    std::vector<const AudioClip*> all = {&buttonClick, &catPop,   &catLand,    &bomb,  &rocket, &paw,
                                         &rainbow,     &swap,     &useSkill,   &gameWin, &gameLose,
                                         &clearStart,  &talk,     &gift,       &wheel, &meow,   &bigMeow,
                                         &reward};
    for (const AudioClip& m : music) all.push_back(&m);
    return all;
}

}  // namespace wp
