/*
 * Keeps two generators of the same kind, one for the game's draws and one for visual noise, so
 * that drawing from one never shifts the other's sequence. Until Random::Seed is called they run
 * from the fixed seeds 1 and 2.
 */
#include "engine/Random.h"

namespace wp {

namespace {
struct Xoshiro {
    std::uint32_t s[4];
    static std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
    void Seed(std::uint64_t seed) {
        // splitmix64 to spread the seed over the state
        for (int i = 0; i < 4; i += 2) {
            seed += 0x9e3779b97f4a7c15ull;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
            z ^= z >> 31;
            // Each 64-bit word fills two state words, so two rounds fill all four.
            s[i] = static_cast<std::uint32_t>(z);
            s[i + 1] = static_cast<std::uint32_t>(z >> 32);
        }
    }
    std::uint32_t Next() {
        std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
        std::uint32_t t = s[1] << 9;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 11);
        return result;
    }
    // Lemire's nearly divisionless bounded draw, unbiased.
    std::uint32_t Below(std::uint32_t n) {
        // The high half of the product is the draw: 0xC0000000 times 10 is 7.5 * 2^32, which gives
        // 7.
        std::uint64_t m = std::uint64_t(Next()) * n;
        std::uint32_t l = static_cast<std::uint32_t>(m);
        if (l < n) {
            // This is 2^32 mod n, 6 for n = 10. Redrawing low halves below it leaves each result
            // equally many inputs.
            std::uint32_t t = -n % n;
            while (l < t) {
                m = std::uint64_t(Next()) * n;
                l = static_cast<std::uint32_t>(m);
            }
        }
        return static_cast<std::uint32_t>(m >> 32);
    }
    int Range(int lo, int hi) {
        // An empty range draws nothing, so the sequence does not advance.
        if (hi <= lo) return lo;
        return lo + static_cast<int>(Below(static_cast<std::uint32_t>(std::int64_t(hi) - lo)));
    }
    // 24 bits fit a float exactly, and the largest, 16777215, gives 1, so both ends can occur.
    float Value() { return (Next() >> 8) * (1.0f / 16777215.0f); }
};

Xoshiro& Game() {
    static Xoshiro g = [] { Xoshiro x{}; x.Seed(1); return x; }();
    return g;
}
Xoshiro& Fx() {
    static Xoshiro g = [] { Xoshiro x{}; x.Seed(2); return x; }();
    return g;
}
}  // namespace

void Random::Seed(std::uint64_t seed) {
    Game().Seed(seed);
    // The changed seed keeps the two generators from running the same sequence.
    Fx().Seed(seed ^ 0x5eedf00dull);
}
int Random::Range(int lo, int hi) { return Game().Range(lo, hi); }
float Random::Range(float lo, float hi) { return lo + (hi - lo) * Game().Value(); }
float Random::Value() { return Game().Value(); }
int Random::FxRange(int lo, int hi) { return Fx().Range(lo, hi); }
float Random::FxValue() { return Fx().Value(); }

}  // namespace wp
