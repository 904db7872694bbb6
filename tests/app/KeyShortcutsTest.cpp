// Desktop keys press the game's own buttons the way a finger would.
#include "app/KeyShortcuts.h"
#include "engine/EngineTest.h"

namespace wp {
namespace {

class KeyShortcutsTest : public test::EngineTest {
  protected:
    Button& ButtonFor(const std::string& operation, Vec2 at) {
        Element& e = Box(operation, at, {100, 100});
        auto& b = e.AddComponent<Button>();
        b.AddListener(operation, [this, operation] { trace.push_back(operation); });
        engine.Awaken();
        return b;
    }
    // The key, then the frame that delivers the press it queued.
    bool Press(std::string_view key) {
        bool keepOpen = PressShortcut(engine, key);
        engine.Frame(1.0f / 60);
        return keepOpen;
    }
};

TEST_F(KeyShortcutsTest, EscapeClosesTheWindowOnlyWhereNoneOfItsButtonsIsShown) {
    EXPECT_FALSE(Press("Escape"));
    Button& pause = ButtonFor("OnClickPauseGame", {-300, 800});
    EXPECT_TRUE(Press("Escape"));
    EXPECT_EQ(trace, (std::vector<std::string>{"OnClickPauseGame"}));
    // A shown button that cannot be pressed now still keeps the window.
    pause.interactable = false;
    EXPECT_TRUE(Press("Escape"));
    EXPECT_EQ(trace.size(), 1u);
    pause.GetElement().SetActive(false);
    EXPECT_FALSE(Press("Escape"));
}

TEST_F(KeyShortcutsTest, TheFirstPressableButtonOfTheKeysListWins) {
    ButtonFor("OnClickPauseGame", {-300, 800});
    Element& resume = ButtonFor("OnClickUnPauseGame", {0, 0}).GetElement();
    resume.SetActive(false);
    ButtonFor("OnClickButtonSound", {300, 800});

    EXPECT_TRUE(Press("P"));  // the pause panel is closed: pause
    resume.SetActive(true);
    EXPECT_TRUE(Press("P"));  // open: resume, not a second pause
    EXPECT_TRUE(Press("Escape"));
    EXPECT_TRUE(Press("M"));
    EXPECT_TRUE(Press("Q"));  // no shortcut: nothing
    EXPECT_EQ(trace, (std::vector<std::string>{"OnClickPauseGame", "OnClickUnPauseGame", "OnClickUnPauseGame",
                                               "OnClickButtonSound"}));
}

TEST_F(KeyShortcutsTest, AButtonUnderAPanelIsNotPressed) {
    ButtonFor("OnClickPauseGame", {-300, 800});
    Box("Panel", {0, 0}, {1080, 1920});  // drawn over everything before it
    EXPECT_TRUE(Press("Escape"));
    EXPECT_TRUE(Press("P"));
    EXPECT_TRUE(trace.empty());
    // A shop closing button on the panel comes before pausing.
    ButtonFor("OnClickCloseShop", {0, 0});
    EXPECT_TRUE(Press("Escape"));
    EXPECT_EQ(trace, (std::vector<std::string>{"OnClickCloseShop"}));
}

}  // namespace
}  // namespace wp
