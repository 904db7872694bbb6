#pragma once

namespace wp {

class Audiomanager;
class Element;
class MusicShelf;
struct SoundBank;

// How many effects can sound at once; a burst of pops beyond this is dropped.
constexpr int kEffectSources = 8;

// Builds the sound manager under the parent the way a scene would: a music
// source, the effect sources and every clip with its volume and repeat flag.
// The bank and the shelf must outlive the manager. Call the engine's Awaken() afterwards.
Audiomanager& BuildAudiomanager(Element& parent, const SoundBank& bank, MusicShelf& music,
                                int effectSources = kEffectSources);

}  // namespace wp
