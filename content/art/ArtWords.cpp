#include <algorithm>
#include <cctype>

#include "content/art/Art.h"
#include "content/art/ArtStyle.h"
#include "engine/Translations.h"

namespace wp::art {

using svg::Fmt;
using svg::Line;

namespace {

// The same chunky stroke lettering as the score digits: centre lines from x 0
// to `width`, caps from y 16 to 84; each letter is stroked, never filled.
struct Letter {
    char c;
    float width;
    const char* d;
};

constexpr Letter kLetters[] = {
    {'A', 48, "M0,84 L24,16 L48,84 M9,60 L39,60"},
    {'C', 44, "M44,26 C37,17 30,15 25,15 C9,15 0,32 0,50 C0,68 9,85 25,85 C31,85 38,83 44,74"},
    {'D', 44, "M0,16 L0,84 L14,84 C34,84 44,70 44,50 C44,30 34,16 14,16 Z"},
    {'E', 36, "M36,16 L0,16 L0,84 L36,84 M0,50 L30,50"},
    {'H', 40, "M0,16 L0,84 M40,16 L40,84 M0,50 L40,50"},
    {'I', 0, "M0,16 L0,84"},
    {'K', 40, "M0,16 L0,84 M40,16 L3,56 M15,44 L40,84"},
    {'P', 40, "M0,84 L0,16 L20,16 C34,16 40,24 40,34 C40,44 34,52 20,52 L0,52"},
    {'G', 46, "M45,26 C38,17 31,15 25,15 C9,15 0,32 0,50 C0,68 9,85 25,85 C37,85 46,78 46,62 L46,54 L28,54"},
    {'L', 34, "M0,16 L0,84 L34,84"},
    {'N', 42, "M0,84 L0,16 L42,84 L42,16"},
    {'O', 48, "M24,15 C40,15 48,32 48,50 C48,68 40,85 24,85 C8,85 0,68 0,50 C0,32 8,15 24,15 Z"},
    {'R', 42, "M0,84 L0,16 L20,16 C34,16 40,24 40,34 C40,44 34,52 20,52 L0,52 M18,52 L42,84"},
    {'S', 40,
     "M38,24 C33,17 27,15 21,15 C10,15 1,21 1,32 C1,55 40,44 40,66 C40,78 30,85 20,85 C12,85 5,82 0,74"},
    {'T', 44, "M0,16 L44,16 M22,16 L22,84"},
    {'W', 72, "M0,16 L16,84 L36,34 L56,84 L72,16"},
    {'X', 42, "M0,16 L42,84 M42,16 L0,84"},
    {'!', 0, "M0,16 L0,60 M0,83 L0,85"},
    {'\'', 0, "M0,16 L0,30"},
    {'F', 34, "M34,16 L0,16 L0,84 M0,50 L28,50"},
    {'M', 58, "M0,84 L0,16 L29,58 L58,16 L58,84"},
    {'U', 42, "M0,16 L0,58 C0,76 9,85 21,85 C33,85 42,76 42,58 L42,16"},
    {'V', 48, "M0,16 L24,84 L48,16"},
    {'Y', 46, "M0,16 L23,50 L46,16 M23,50 L23,84"},
    {'Z', 42, "M0,16 L42,16 L0,84 L42,84"},
};

constexpr float kGap = 22;     // between centre lines; the outlines overlap and merge
constexpr float kMargin = 15;  // outline half-width plus a little air
constexpr float kSpace = 18;

const Letter* Find(char c) {
    for (const Letter& l : kLetters)
        if (l.c == c) return &l;
    return nullptr;
}

// Path data of the whole word, letters moved to their places, and its width.
std::pair<std::string, float> Layout(std::string_view text) {
    std::string d;
    float x = kMargin;
    bool first = true;
    for (char raw : text) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(raw)));
        if (c == ' ') {
            x += kSpace;
            continue;
        }
        const Letter* letter = Find(c);
        if (!letter) continue;  // only the letters our words use are drawn
        if (!first) x += kGap;
        first = false;
        d += Fmt("<path d=\"%s\" transform=\"translate(%g 0)\"/>", letter->d, x);
        x += letter->width;
    }
    return {d, x + kMargin};
}

struct Colours {
    const char* top;
    const char* bottom;
    const char* outline;
    const char* shadow;
};

std::string Draw(std::string_view text, const Colours& c) {
    const auto [letters, width] = Layout(text);
    svg::Doc doc(width, 100);
    doc.Def(svg::LinearUser("body", 0, 14, 0, 86, {{0, c.top}, {100, c.bottom}}));
    // All outlines first, then all bodies, so neighbouring letters merge into one sticker.
    doc.Add(Fmt("<g fill=\"none\" transform=\"translate(0 3)\"%s>", Line(c.shadow, 27).c_str()) + letters +
            "</g>");
    doc.Add(Fmt("<g fill=\"none\"%s>", Line(c.outline, 27).c_str()) + letters + "</g>");
    doc.Add(Fmt("<g fill=\"none\" stroke=\"url(#body)\" stroke-width=\"16\" stroke-linecap=\"round\" "
                "stroke-linejoin=\"round\">") +
            letters + "</g>");
    doc.Add(Fmt("<g fill=\"none\" opacity=\"0.6\"><g transform=\"translate(-2 -2.5)\"%s>",
                Line("#ffffff", 3).c_str()) +
            letters + "</g></g>");
    return doc.Str();
}

const Colours kPraiseColours[] = {
    {"#ffffff", "#d9f7c8", "#1f6b2c", "#0f3d17"},  // good
    {"#ffffff", "#cdeeff", "#1a4d91", "#0c2b57"},  // cool
    {"#ffffff", "#efe0ff", "#4a2a8f", "#2a1552"},  // wow
    {"#fff9c4", "#ffd24a", "#a0440e", "#5e2406"},  // excellent
};

}  // namespace

float LetteringAspect(std::string_view text) {
    return Layout(text).second / 100;
}

std::string Lettering(std::string_view text) {
    return Draw(text, {"#fff27a", "#ff8a1f", "#9c3f0c", "#6b2a08"});
}

std::string PraiseWord(Praise praise) {
    return Draw(PraiseText(praise), kPraiseColours[static_cast<int>(praise)]);
}

std::string_view PraiseText(Praise praise) {
    // The words climb with the group: the good banner greets the largest groups.
    constexpr std::string_view words[] = {TrNoop("AMAZING!"), TrNoop("COOL!"), TrNoop("WOW!"),
                                          TrNoop("EXCELLENT!")};
    return words[static_cast<int>(praise)];
}

}  // namespace wp::art
