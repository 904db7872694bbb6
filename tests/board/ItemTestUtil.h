#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "audio/Audiomanager.h"
#include "board/GameState.h"
#include "engine/Behaviour.h"
#include "engine/Components.h"
#include "engine/Hook.h"
#include "gameui/UIGame.h"
#include "tests/board/BoardTestUtil.h"

namespace wp {

// Every clip any source starts. No source is ever busy, so nothing is dropped
// and a test can count each sound it expects.
class HeardClips : public AudioBackend {
  public:
    HeardClips() { AudioBackend::Install(this); }
    ~HeardClips() override { AudioBackend::Install(nullptr); }
    int Play(const AudioClip& clip, float, bool, bool) override {
        heard.push_back(&clip);
        return next++;
    }
    void Stop(int) override {}
    bool IsPlaying(int) const override { return false; }
    void SetVolume(int, float, bool) override {}
    void Pause(int, bool) override {}
    void Forget(const AudioClip&) override {}

    int Count(Clip Audiomanager::*field) const {
        if (!Audiomanager::Instance) return 0;
        const AudioClip* clip = (Audiomanager::Instance->*field).clip;
        return static_cast<int>(std::count(heard.begin(), heard.end(), clip));
    }
    void Clear() { heard.clear(); }

    std::vector<const AudioClip*> heard;
    int next = 0;
};

// Leaves a group in the bottom row's right half, so a board played by a test
// never runs out of moves and ends under it.
inline std::string KeepsAMove(const std::string& board) {
    return Paint(board, {{9, 6}, {9, 7}}, 'B');
}

// A board ready for taps, with its sounds heard from then on. The recorder is
// declared first so it outlives the screen's audio sources.
struct ItemBoard {
    HeardClips sounds;
    ReadyBoard b;
    explicit ItemBoard(const std::string& text) : b(text) { sounds.Clear(); }
    GameHarness& Harness() { return b.h; }
    CreatMap& Board() { return b.h.Board(); }
    UIGame& Screen() { return b.h.Screen(); }
};

// Counts the calls of a hook for as long as it lives.
struct HookCounter : Behaviour {
    int calls = 0;
    explicit HookCounter(Hook<>& hook) {
        hook.Add(this, [this] { ++calls; });
    }
};

// The next n pop bursts the pool will hand out, in order.
inline std::vector<Element*> NextBursts(int n) {
    auto& queue = PoolManager::Instance->CatQueu[std::string(StringData::CAT)];
    return {queue.begin(), queue.begin() + std::min<std::ptrdiff_t>(n, std::ssize(queue))};
}

inline Color TintOf(const Element* burst) {
    return burst->Children().front()->GetComponent<ParticleEffect>()->material;
}

// The tint a pop of this colour should have; anything but the four others is yellow.
inline Color PopTint(CatType::Type type) {
    const FaceCat& f = PoolManager::Instance->faceCat;
    switch (type) {
        case CatType::CATPURPLE:
            return f.CATPURPLE;
        case CatType::CATBLUE:
            return f.CATBLUE;
        case CatType::CATGREEN:
            return f.CATGREEN;
        case CatType::CATWHITE:
            return f.CATWHITE;
        default:
            return f.CATYELLOW;
    }
}

inline bool Shows(const CatItem* cell, const Sprite* face) {
    return cell->GetElement().GetImage()->sprite == face;
}

inline std::string LabelText(const Element* label) {
    return label && label->GetText() ? label->GetText()->text : std::string("<none>");
}

inline int Stock(std::string_view key) {
    return PreferenceStore::GetInt(key);
}

// Markers showing on the item row.
inline int MarkersShown() {
    return static_cast<int>(PoolManager::Instance->lCatSkill.size());
}

}  // namespace wp
