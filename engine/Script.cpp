/*
 * Runs text commands against the engine, one per line, and reports failures as strings, where an
 * empty string means success. Load checks that the lines name known commands and stores them; Tick
 * then executes them in order until one sets waitFrames_, one fails or none are left. Execute
 * splits a line into words, Match finds the command with the longest matching name, and its
 * handler gets the remaining words. The built-in commands share state with the runner: wait sets
 * waitFrames_, and the pointer commands keep the held position in heldAt_.
 */
#include "engine/Script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/Engine.h"
#include "engine/PreferenceStore.h"

namespace wp {

std::string ScreenBox(const Engine& engine, const Element& e) {
    if (!e.ActiveInHierarchy()) return "hidden";
    // The bounding box of the four corners, so scaled and turned elements fit.
    Vec2 size = e.RectSize();
    Affine toRoot = e.LocalToRoot();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (float fx : {0.f, 1.f})
        for (float fy : {0.f, 1.f}) {
            // Local coordinates are measured from the pivot: with pivot.x 0.5 and a width of 200,
            // the corners lie at -100 and 100.
            Vec2 local{(fx - e.pivot.x) * size.x, (fy - e.pivot.y) * size.y};
            Vec2 px = engine.RootToScreen(toRoot.Apply(local));
            x0 = std::min(x0, px.x), x1 = std::max(x1, px.x);
            y0 = std::min(y0, px.y), y1 = std::max(y1, px.y);
        }
    std::string box;
    // Position and size are rounded separately, so a span from 10.4 to 20.6 prints as 10 with a
    // width of 10, though its right edge alone would round to 21.
    for (float v : {x0, y0, x1 - x0, y1 - y0}) {
        if (!box.empty()) box += ' ';
        box += std::to_string(std::lround(v));
    }
    return box;
}

std::vector<std::string> SplitWords(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        // A '#' counts only at the start of a word: "a #b" gives one word, while "a#b" stays
        // whole.
        if (i >= line.size() || line[i] == '#') break;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
        words.emplace_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

namespace {
// The whole string must be a number that fits, so "12x", an empty string and an overflowing value
// all fail. out may have been written even then, as "12x" stores 12.
bool ParseInt(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
bool ParseFloat(const std::string& s, float& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars also accepts "inf" and "nan", which would spoil the arithmetic on times and
    // positions.
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}
std::string Expect(const ScriptRunner::Args& a, std::size_t n, const char* usage) {
    return a.size() == n ? std::string() : std::string("usage: ") + usage;
}
// "NAME FX [FY]": the point FX across and FY up the element (0 to 1 from its
// lower left corner; FY defaults to the middle), in the root frame.
std::string PointOn(Engine& engine, const ScriptRunner::Args& a, const char* usage, Vec2& out) {
    if (a.size() != 2 && a.size() != 3) return std::string("usage: ") + usage;
    Element* target = engine.FindByName(a[0]);
    // The element name is tried first and the button's command second; click looks them up in the
    // opposite order.
    if (Button* b = target ? nullptr : engine.FindButtonFor(a[0])) target = &b->GetElement();
    if (!target) return "no element has the name '" + a[0] + "' and no button runs it";
    if (!target->ActiveInHierarchy()) return "'" + a[0] + "' is hidden";
    float fx = 0.5f, fy = 0.5f;
    // FY stays at 0.5 when it is not given. The fractions are not limited to 0 to 1, so a drag can
    // be sent outside the element.
    if (!ParseFloat(a[1], fx) || (a.size() == 3 && !ParseFloat(a[2], fy)))
        return std::string("usage: ") + usage + " (fractions of its width and height)";
    const Vec2 size = target->RectSize();
    out = target->LocalToRoot().Apply({(fx - target->pivot.x) * size.x, (fy - target->pivot.y) * size.y});
    return {};
}
}  // namespace

ScriptRunner::ScriptRunner(Engine& engine) : engine_(engine) { RegisterBuiltins(); }

void ScriptRunner::Register(std::string name, Handler handler) {
    auto words = SplitWords(name);
    // Removing an equal name first means that registering again replaces the handler, and Match
    // never meets two commands of the same words.
    Unregister(name);
    commands_.push_back({std::move(words), std::move(handler)});
}

void ScriptRunner::Unregister(const std::string& name) {
    // Names are compared as words, so extra spaces between them make no difference.
    auto words = SplitWords(name);
    std::erase_if(commands_, [&](const Command& c) { return c.words == words; });
}

void ScriptRunner::RegisterBuiltins() {
    Register("wait", [this](const Args& a) -> std::string {
        if (auto e = Expect(a, 1, "wait SECONDS"); !e.empty()) return e;
        float s;
        if (!ParseFloat(a[0], s) || s < 0) return "wait needs a number of seconds >= 0, got '" + a[0] + "'";
        // a wait too long to count in frames is one that never ends
        double frames = std::ceil(s / frameTime - 1e-4);
        // At 1/60 s a frame, "wait 0.5" gives 30 frames; the 1e-4 taken off before rounding up
        // keeps a quotient slightly above 30 from becoming 31. "wait 0" gives 0 and the script
        // goes straight on. The limit lies just under the largest int64, beyond which the cast
        // would be undefined.
        waitFrames_ = frames < 9.0e18 ? static_cast<std::int64_t>(frames)
                                      : std::numeric_limits<std::int64_t>::max();
        return {};
    });
    Register("click", [this](const Args& a) -> std::string {
        if (auto e = Expect(a, 1, "click NAME"); !e.empty()) return e;
        Element* target = nullptr;
        // A button that runs the given command wins over an element that merely has that name.
        if (Button* b = engine_.FindButtonFor(a[0])) target = &b->GetElement();
        if (!target) target = engine_.FindByName(a[0]);
        if (!target) return "no button runs '" + a[0] + "' and no element has that name";
        if (!target->ActiveInHierarchy()) return "'" + a[0] + "' is hidden";
        // An element without a Button can still be clicked by name; the interactable and covered
        // checks are then skipped.
        Button* button = target->GetComponent<Button>();
        if (button && !button->interactable) return "'" + a[0] + "' is not interactable";
        // press where a finger would; something drawn over it takes the press instead
        Vec2 size = target->RectSize();
        Vec2 centre =
            target->LocalToRoot().Apply({(0.5f - target->pivot.x) * size.x, (0.5f - target->pivot.y) * size.y});
        Element* hit = engine_.HitTest(centre);
        // The hit may be a label or picture inside the button, so its nearest Button up the tree
        // is compared, not the element itself.
        if (button && (!hit || hit->GetComponentInParent<Button>() != button))
            return "'" + a[0] + "' is covered by '" + (hit ? hit->name : std::string("nothing")) + "'";
        engine_.ClickAt(*target);
        return {};
    });
    // A finger held down, moved and lifted over frames, as a drag is.
    Register("pointer down", [this](const Args& a) -> std::string {
        Vec2 at;
        if (auto e = PointOn(engine_, a, "pointer down NAME FX [FY]", at); !e.empty()) return e;
        engine_.PointerDown(at);
        heldAt_ = at;
        return {};
    });
    Register("pointer move", [this](const Args& a) -> std::string {
        if (!heldAt_) return "no pointer is down";
        Vec2 at;
        if (auto e = PointOn(engine_, a, "pointer move NAME FX [FY]", at); !e.empty()) return e;
        engine_.PointerMove(at);
        // Remembered because "pointer up" takes no position and lifts the finger where it last
        // was. A move that fails leaves the old position in place.
        heldAt_ = at;
        return {};
    });
    Register("pointer up", [this](const Args& a) -> std::string {
        if (auto e = Expect(a, 0, "pointer up"); !e.empty()) return e;
        if (!heldAt_) return "no pointer is down";
        engine_.PointerUp(*heldAt_);
        heldAt_.reset();
        return {};
    });
    Register("screen", [this](const Args& a) -> std::string {
        if (auto e = Expect(a, 1, "screen INDEX"); !e.empty()) return e;
        int index;
        if (!ParseInt(a[0], index) || index < 0 || index > 1) return "screen needs 0 (home) or 1 (game), got '" + a[0] + "'";
        engine_.LoadScreen(index);
        return {};
    });
    Register("pref get", [this](const Args& a) -> std::string {
        if (auto e = Expect(a, 1, "pref get KEY"); !e.empty()) return e;
        // With no output set the command still succeeds and prints nothing.
        if (output) output(a[0] + "=" + std::to_string(PreferenceStore::GetInt(a[0])));
        return {};
    });
    Register("time", [this](const Args& a) -> std::string {
        if (auto e = Expect(a, 0, "time"); !e.empty()) return e;
        // Printed in thousandths as a whole number: a time of 1.5 gives TIME=1500.
        if (output) output("TIME=" + std::to_string(std::llround(engine_.Time() * 1000)));
        return {};
    });
    Register("pref set", [](const Args& a) -> std::string {
        if (auto e = Expect(a, 2, "pref set KEY VALUE"); !e.empty()) return e;
        int v;
        if (!ParseInt(a[1], v)) return "pref set needs an integer value, got '" + a[1] + "'";
        PreferenceStore::SetInt(a[0], v);
        return {};
    });
    Register("screenshot", [this](const Args& a) -> std::string {
        if (auto e = Expect(a, 1, "screenshot FILE"); !e.empty()) return e;
        // The member is empty until a backend sets it, and calling an empty std::function would
        // throw.
        if (!screenshot) return "screenshots need a renderer";
        return screenshot(a[0]);
    });
}

// A command matches when its words are the first words of the line, so "pref get KEY" finds "pref
// get". The result points into commands_ and holds only until the next Register or Unregister.
const ScriptRunner::Command* ScriptRunner::Match(const Args& words) const {
    const Command* best = nullptr;
    for (const Command& c : commands_) {
        if (c.words.size() > words.size()) continue;
        if (!std::equal(c.words.begin(), c.words.end(), words.begin())) continue;
        if (!best || c.words.size() > best->words.size()) best = &c;
    }
    return best;
}

// words must not be empty, as the error message reads words[0]; Execute returns early for blank
// and comment lines.
std::string ScriptRunner::Run(const Args& words) {
    const Command* best = Match(words);
    if (!best) return "unknown command '" + words[0] + "'";
    // Only the words after the command's name are passed on: "pointer down NAME 0.5" gives the
    // handler NAME and 0.5.
    Args args(words.begin() + static_cast<std::ptrdiff_t>(best->words.size()), words.end());
    return best->handler(args);
}

std::string ScriptRunner::Execute(std::string_view line) {
    auto words = SplitWords(line);
    if (words.empty()) return {};
    return Run(words);
}

// Starts afresh, dropping the earlier script, its wait and its error. Commands must be registered
// before this call, since an unknown one rejects the whole script; arguments are checked only when
// the line runs.
bool ScriptRunner::Load(std::string_view text) {
    lines_.clear();
    next_ = 0;
    waitFrames_ = 0;
    error_.clear();
    int number = 0;
    while (!text.empty()) {
        auto nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        // Blank and comment lines are counted too, so the number in an error matches the line in
        // the text.
        ++number;
        auto words = SplitWords(line);
        if (words.empty()) continue;
        // a typo at the end of a long script is caught before any of it runs
        if (!Match(words)) {
            error_ = "line " + std::to_string(number) + ": unknown command '" + words[0] + "'";
            lines_.clear();
            return false;
        }
        lines_.push_back({number, std::string(line)});
    }
    return true;
}

// A failed script stays stopped: until Load clears the error, further calls do nothing.
void ScriptRunner::Tick() {
    if (Failed()) return;
    if (waitFrames_ > 0) {
        --waitFrames_;
        return;
    }
    while (next_ < lines_.size()) {
        // next_ moves on before the command runs, so after a wait the next call continues with the
        // following line.
        const Line& line = lines_[next_++];
        std::string err = Execute(line.text);
        if (!err.empty()) {
            error_ = "line " + std::to_string(line.number) + ": " + err;
            return;
        }
        // A wait of 30 frames leaves 29 here; the next 29 calls use those up and the one after
        // them runs the next command.
        if (waitFrames_ > 0) {
            --waitFrames_;  // this frame is the first one waited
            return;
        }
    }
}

}  // namespace wp
