#include "content/sounds/SoundBank.h"

#include <future>

#include "content/sounds/Effects.h"
#include "content/sounds/Music.h"

namespace wp {

SoundBank SoundBank::Synthesise() {
    // The loops are the bulk of the work; they are made beside the effects so
    // start-up waits for the longest of the three, not their sum.
    auto sunny = std::async(std::launch::async, music::SunnyPaws);
    auto nap = std::async(std::launch::async, music::NapInTheSun);
    SoundBank s;
    s.buttonClick = effects::ButtonClick();
    s.catPop = effects::CatPop();
    s.catLand = effects::CatLand();
    s.bomb = effects::Bomb();
    s.rocket = effects::Rocket();
    s.paw = effects::Paw();
    s.rainbow = effects::Rainbow();
    s.swap = effects::Swap();
    s.useSkill = effects::UseSkill();
    s.gameWin = effects::GameWin();
    s.gameLose = effects::GameLose();
    s.clearStart = effects::ClearStart();
    s.talk = effects::Talk();
    s.gift = effects::Gift();
    s.wheel = effects::Wheel();
    s.meow = effects::Meow();
    s.bigMeow = effects::BigMeow();
    s.reward = effects::Reward();
    s.music.push_back(sunny.get());
    s.music.push_back(nap.get());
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
