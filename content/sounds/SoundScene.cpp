/*
 * Builds the sound manager as a small tree: one element carries the manager, and child elements
 * carry the audio sources it plays through. Clips from the bank become play-once entries with
 * their own volume, while the shelf's tracks become repeating ones. No samples are copied; the
 * manager ends up holding addresses of clips, the shelf and the sources.
 */
#include "content/sounds/SoundScene.h"

#include <string>

#include "audio/Audiomanager.h"
#include "audio/MusicShelf.h"
#include "content/sounds/SoundBank.h"
#include "engine/Element.h"

namespace wp {

namespace {
// Stores the clip's address, so the argument must be a lasting object; a temporary would leave the
// Clip dangling.
Clip Effect(const AudioClip& clip, float volume) {
    return Clip{&clip, volume, false};
}
}  // namespace

Audiomanager& BuildAudiomanager(Element& parent, const SoundBank& bank, MusicShelf& music,
                                int effectSources) {
    Element& root = parent.CreateChild("Audiomanager");
    Audiomanager& m = root.AddComponent<Audiomanager>();

    // Levels balance the clips against each other (they all peak alike);
    // the music sits under the effects.
    m.clipButtonClick = Effect(bank.buttonClick, 0.6f);
    // Entries are added in shelf order, so their order here matches the index given to Track().
    for (std::size_t i = 0; i < music.Count(); ++i)
        m.clipBackGround.push_back(Clip{&music.Track(i), 0.45f, true});
    m.musicShelf = &music;
    m.clipCatFill = Effect(bank.catLand, 0.45f);
    m.clipCatDes = Effect(bank.catPop, 0.7f);
    m.clipEffectBomb = Effect(bank.bomb, 0.9f);
    m.clipRocket = Effect(bank.rocket, 0.7f);
    m.clipEffectCatRainBow = Effect(bank.rainbow, 0.8f);
    m.clipEffectPaw = Effect(bank.paw, 0.8f);
    m.clipEffectReRange = Effect(bank.swap, 0.7f);
    m.clipUseSkill = Effect(bank.useSkill, 0.7f);
    m.GameWin = Effect(bank.gameWin, 0.9f);
    m.GameLose = Effect(bank.gameLose, 0.85f);
    m.ClearStart = Effect(bank.clearStart, 0.85f);
    m.clipTalk = Effect(bank.talk, 0.8f);
    m.Gift = Effect(bank.gift, 0.8f);
    m.ClipWheel = Effect(bank.wheel, 0.6f);
    m.Moew = Effect(bank.meow, 0.7f);
    m.BigCatMoew = Effect(bank.bigMeow, 0.8f);
    m.Reward = Effect(bank.reward, 0.8f);
    m.NoMatch = Effect(bank.catLand, 0.3f);  // the landing thud, quiet: soft, not scolding

    m.audioSourceBackground = &root.CreateChild("Music").AddComponent<AudioSource>();
    // The default of 8 gives children Effect0 to Effect7; zero or less gives none.
    for (int i = 0; i < effectSources; ++i)
        m.listAudioSourceCustom.push_back(
            &root.CreateChild("Effect" + std::to_string(i)).AddComponent<AudioSource>());
    return m;
}

}  // namespace wp
