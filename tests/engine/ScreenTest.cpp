#include <string>
#include <vector>

#include "EngineTest.h"

namespace wp {
namespace {

using Trace = std::vector<std::string>;

class Lifecycle : public Behaviour {
  public:
    Lifecycle(Trace& t, std::string n) : trace(t), name(std::move(n)) {}
    Trace& trace;
    std::string name;
    int updates = 0;
    void Update() override { ++updates; }
    void OnDisable() override { trace.push_back(name + " disable"); }
    void OnDestroy() override { trace.push_back(name + " destroy"); }
};

// Owns a piece in the persistent root and takes it back before a screen goes.
class MiniPool : public Behaviour {
  public:
    Element* piece = nullptr;
    void Awake() override {
        piece = &GetElement().CreateChild("Piece");
        GetEngine().screenUnloading.Add(this, [this] { piece->SetParent(&GetElement()); });
    }
};

class Screens : public test::EngineTest {
  protected:
    Screens() {
        for (int i = 0; i < 2; ++i)
            engine.RegisterScreen(i, [this, i](Engine&, Element& root) {
                root.CreateChild("Screen" + std::to_string(i))
                    .AddComponent<Lifecycle>(trace, "screen" + std::to_string(i));
            });
    }
};

TEST_F(Screens, ALoadReplacesTheScreenTreeAndKeepsThePersistentRoot) {
    Element& keeper = engine.PersistentRoot().CreateChild("Keeper");
    auto& kept = keeper.AddComponent<Lifecycle>(trace, "keeper");
    auto& pool = keeper.AddComponent<MiniPool>();
    std::vector<int> loaded;
    engine.screenLoaded.Add(&kept, [&](int i) { loaded.push_back(i); });
    engine.LoadScreenNow(0);

    Element* piece = pool.piece;
    piece->SetParent(engine.FindByName("Screen0"));  // handed out into the screen
    engine.Tweens().Scale(keeper, 2, 1);
    engine.Tweens().Scale(*engine.FindByName("Screen0"), 2, 1);
    engine.Frame(0.1f);

    engine.LoadScreen(1);
    EXPECT_EQ(engine.CurrentScreen(), 0);  // not before the end of the frame
    engine.Frame(0.1f);
    EXPECT_EQ(engine.CurrentScreen(), 1);
    EXPECT_EQ(trace, (Trace{"screen0 disable", "screen0 destroy"}));
    EXPECT_EQ(engine.FindByName("Screen0"), nullptr);
    EXPECT_NE(engine.FindByName("Screen1"), nullptr);
    EXPECT_EQ(piece->Parent(), &keeper);  // taken back, not destroyed with the screen
    EXPECT_EQ(loaded, (std::vector<int>{0, 1}));
    EXPECT_EQ(engine.Tweens().LiveCount(), 1);  // the screen's tween went with it

    int before = kept.updates;
    engine.Frame(0.1f);
    EXPECT_EQ(kept.updates, before + 1);
}

struct ScreenCase {
    int w, h;
    float scale;
    Vec2 canvas;
};

// The whole 1080x1920 reference stays visible at any phone shape; the root
// frame has its origin at the screen's centre, y up.
TEST_F(Screens, TheCanvasFitsTheReferenceToTheScreen) {
    for (ScreenCase c :
         {ScreenCase{1080, 1920, 1, {1080, 1920}}, ScreenCase{720, 1280, 2 / 3.f, {1080, 1920}},
          ScreenCase{1080, 2400, 1, {1080, 2400}}, ScreenCase{1536, 2048, 2048 / 1920.f, {1440, 1920}}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        engine.SetScreen(c.w, c.h);
        EXPECT_FLOAT_EQ(engine.CanvasScale(), c.scale);
        EXPECT_NEAR(engine.CanvasSize().x, c.canvas.x, 1e-2);
        EXPECT_NEAR(engine.CanvasSize().y, c.canvas.y, 1e-2);
        Vec2 topLeft = engine.ScreenToRoot({0, 0});
        EXPECT_NEAR(topLeft.x, -c.canvas.x / 2, 1e-2);
        EXPECT_NEAR(topLeft.y, c.canvas.y / 2, 1e-2);
        Vec2 back = engine.RootToScreen(engine.ScreenToRoot({123, 456}));
        EXPECT_NEAR(back.x, 123, 1e-3);
        EXPECT_NEAR(back.y, 456, 1e-3);
    }
}

}  // namespace
}  // namespace wp
