#include "content/sounds/SoundBank.h"

#include <utility>

#include "content/sounds/Effects.h"
#include "content/sounds/Music.h"
#include "content/sounds/Synth.h"

namespace wp {

SoundBank SoundBank::Synthesise() {
    SoundBank s;
    s.music.resize(2);
    // Every clip is made on its own, so they are spread over a few threads,
    // longest first: start-up waits for the longest loop, not for the sum.
    const std::pair<AudioClip*, AudioClip (*)()> clips[] = {
        {&s.music[1], music::NapInTheSun}, {&s.music[0], music::SunnyPaws}, {&s.gameWin, effects::GameWin},
        {&s.gameLose, effects::GameLose},  {&s.bomb, effects::Bomb},         {&s.bigMeow, effects::BigMeow},
        {&s.rocket, effects::Rocket},      {&s.gift, effects::Gift},         {&s.rainbow, effects::Rainbow},
        {&s.meow, effects::Meow},          {&s.swap, effects::Swap},         {&s.talk, effects::Talk},
        {&s.paw, effects::Paw},            {&s.clearStart, effects::ClearStart}, {&s.catPop, effects::CatPop},
        {&s.reward, effects::Reward},      {&s.wheel, effects::Wheel},       {&s.useSkill, effects::UseSkill},
        {&s.buttonClick, effects::ButtonClick}, {&s.catLand, effects::CatLand},
    };
    synth::RunAtOnce(std::size(clips), kThreads, [&](std::size_t i) { *clips[i].first = clips[i].second(); });
    return s;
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
