// Scripted play on arbitrary text, against a headless engine with a small
// screen of buttons: the whole text loaded and played frame by frame as the
// app plays it, then each line run on its own. A few commands of several
// words are registered beside the built-in ones so the longest-match rule is
// exercised.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "engine/Script.h"

namespace {

using namespace wp;

// Frames a script may play before the input counts as done; waits can ask for far more.
constexpr int kMaxFrames = 64;
// Lines run one by one; past this the loaded run has already seen the text.
constexpr int kMaxLines = 256;

Element& Box(Element& parent, std::string name, Vec2 centre) {
    Element& e = parent.CreateChild(std::move(name));
    e.sizeDelta = {200, 200};
    e.AddImage();
    e.SetPosition(Vec3(centre));
    return e;
}

// Home has a play button and one hidden under a curtain; the game screen a
// locked button and one switched off.
void BuildScreen(int index, Engine& engine, Element& root) {
    if (index == 0) {
        Box(root, "PlayButton", {0, 300}).AddComponent<Button>().AddListener("OnClickPlay", [&engine] {
            engine.LoadScreen(1);
        });
        Box(root, "CoveredButton", {300, 0}).AddComponent<Button>().AddListener("OnClickCovered", [] {});
        Box(root, "Curtain", {300, 0});
    } else {
        Element& locked = Box(root, "LockedButton", {0, -300});
        locked.AddComponent<Button>().interactable = false;
        Element& off = Box(root, "HomeButton", {0, 0});
        off.AddComponent<Button>().AddListener("OnClickHome", [&engine] { engine.LoadScreen(0); });
        off.SetActive(false);
        Box(root, "Board", {0, 200}).AddComponent<Button>().AddListener("OnClickBoard", [&off] {
            off.SetActive(true);
        });
    }
}

void RegisterCommands(ScriptRunner& s) {
    s.Register("dump",
               [](const ScriptRunner::Args& a) -> std::string { return a.empty() ? "" : "usage: dump"; });
    s.Register("dump board", [&s](const ScriptRunner::Args& a) -> std::string {
        if (s.output) s.output("board " + std::to_string(a.size()));
        return {};
    });
    s.Register("dump board cells", [](const ScriptRunner::Args& a) -> std::string {
        return a.size() <= 1 ? "" : "usage: dump board cells [ROW]";
    });
    s.Register("tap", [](const ScriptRunner::Args& a) -> std::string {
        if (a.size() != 2) return "usage: tap ROW COLUMN";
        for (const std::string& w : a)
            if (w.empty() || w.size() > 2 || w.find_first_not_of("0123456789") != std::string::npos)
                return "tap needs a row and a column, got '" + w + "'";
        return {};
    });
    s.Register("  pref   reset  ", [](const ScriptRunner::Args&) -> std::string {
        PreferenceStore::DeleteAll();
        return {};
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    {
        Engine engine;
        for (int i = 0; i < 2; ++i)
            engine.RegisterScreen(i, [i](Engine& e, Element& root) { BuildScreen(i, e, root); });
        engine.LoadScreenNow(0);
        ScriptRunner& s = engine.Script();
        std::size_t printed = 0;
        s.output = [&printed](std::string_view line) { printed += line.size(); };
        s.screenshot = [](const std::string& file) -> std::string {
            return file.empty() ? "no file" : "";  // nothing is drawn or written here
        };
        RegisterCommands(s);

        if (s.Load(text)) {
            for (int i = 0; i < kMaxFrames && !s.Finished() && !s.Failed(); ++i) {
                s.Tick();
                engine.Frame(s.frameTime);
            }
        }

        int lines = 0;
        for (std::string_view rest = text; !rest.empty() && lines < kMaxLines; ++lines) {
            auto nl = rest.find('\n');
            s.Execute(rest.substr(0, nl));
            rest = nl == std::string_view::npos ? std::string_view{} : rest.substr(nl + 1);
            engine.Frame(s.frameTime);
        }
    }
    PreferenceStore::DeleteAll();  // keys a script set must not pile up across inputs
    return 0;
}
