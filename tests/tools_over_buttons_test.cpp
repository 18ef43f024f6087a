// A tool let go over a button: the tool stays in sight on top of it and a
// press there takes the tool, as what is drawn on top takes the press. A
// dialog drawn over both still covers the tool.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "TestGame.h"
#include "scenes/clothlayout/LayoutSheet.h"
#include "scenes/clothlayout/ScissorCut.h"

using namespace frock;

namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
    friend std::ostream& operator<<(std::ostream& o, const Rgb& c) {
        return o << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
    }
};

// What the screen shows now at a world point.
class ScreenReader {
  public:
    explicit ScreenReader(TestGame& g) : g_(g) {}
    Rgb at(Vec3 world) {
        const Pixels s = g_.screen("shot" + std::to_string(++shots_));
        if (s.empty()) return {};
        const Vec2 p = g_.screenOf(world);
        const Uint8* c = s.at(static_cast<int>(p.x), s.height() - 1 - static_cast<int>(p.y));
        return {c[0], c[1], c[2]};
    }

  private:
    TestGame& g_;
    int shots_ = 0;
};

// The cloth layout brought to its scissors with the finger: a cloth, the
// tape pulled onto its mark, the line rubbed along.
void upToTheScissors(TestGame& g) {
    g.open("3.TailorShopScene");
    ASSERT_EQ(g.engine().lastSceneError(), "");
    g.tap("Cloth 1");
    g.seconds(1.2);
    g.tap("BtnTape");
    g.press("TapeRoll");
    g.dragTo(g.find("TapeMark")->position(), 30);
    g.release();
    g.tap("BtnRubber");
    g.press("Rubber");
    g.dragTo(g.find("Segment 1")->position(), 30);
    g.dragTo(g.find("Segment 8")->position(), 30);
    g.release();
    g.settle();
    g.tap("BtnScissors");
    ASSERT_NE(g.find("Scissors"), nullptr);
}

// The scissors let go with their screw on each button of the cloth
// layout: the screw shows where it lies, and pressed there they come away
// with the finger, the button untouched.
TEST(ToolsOverButtons, TheClothLayoutsScissorsLetGoOverAButtonStayOnTopAndComeAway) {
    for (const char* button : {"BtnNext", "BtnScissors", "BtnRubber", "BtnTape"}) {
        SCOPED_TRACE(button);
        TestGame g;
        upToTheScissors(g);
        Object& scissors = *g.find("Scissors");
        const Vec3 on =
            g.engine().camera().screenToWorld(g.engine().screenPointOf(*g.find(button)));
        g.press("Scissors");
        g.dragTo(on, 20);
        g.release();
        g.settle();
        ASSERT_NEAR(distance(scissors.position(), on), 0, 0.01f) << "they stay where let go";

        ScreenReader screen(g);
        Object& b = *g.find(button);
        const Rgb over = screen.at(on);
        b.setActive(false);
        const Rgb alone = screen.at(on);
        b.setActive(true);
        EXPECT_EQ(over, alone) << "the button is drawn over the scissors' screw";

        EXPECT_EQ(g.engine().pickAt(g.screenOf(on)), &scissors);
        g.press(on);
        g.dragTo({0, -1.3f, 0}, 20);
        g.release();
        EXPECT_NEAR(distance(scissors.position(), {0, -1.3f, 0}), 0, 0.01f)
            << "the press went to the button";
        EXPECT_EQ(traceEvents(g.trace(), "load_scene").size(), 0u);
    }
}

// The tape roll's pull tab lies over the next button's edge: pressed there
// it is the roll that the finger takes and pulls out.
TEST(ToolsOverButtons, TheTapeRollsTabOverTheNextButtonPullsTheTape) {
    TestGame g;
    g.open("3.TailorShopScene");
    g.tap("Cloth 3");
    g.seconds(1.2);
    g.tap("BtnTape");
    const Object& roll = *g.find("TapeRoll");
    Object& next = *g.find("BtnNext");
    // The tab's end, inside the button's square.
    const Vec3 tab = roll.position() + Vec3{0.56f, -0.21f, 0};
    const Vec2 onScreen = g.screenOf(tab);
    const Vec2 corner = g.engine().screenPointOf(next, {-0.6f, 0});
    ASSERT_GT(onScreen.x, corner.x) << "the tab no longer reaches the button";

    ScreenReader screen(g);
    const Rgb over = screen.at(tab);
    next.setActive(false);
    const Rgb alone = screen.at(tab);
    next.setActive(true);
    EXPECT_EQ(over, alone) << "the button is drawn over the tab";

    g.press(tab);
    g.dragTo(g.find("TapeMark")->position() + Vec3{0.56f, -0.21f, 0}, 30);
    g.release();
    EXPECT_TRUE(g.find("Shop")->get<LayoutSheet>()->tapeReached());
}

// The order of drawing is the order of pressing, dialogs included: a tool
// drawn over a button is still under a dialog drawn over both.
TEST(ToolsOverButtons, ADialogOverTheToolCoversItAndTakesThePress) {
    TestGame g(true);
    g.writeFile("art/blue.svg",
                "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100' "
                "viewBox='0 0 100 100'><rect width='100' height='100' fill='#00f'/></svg>");
    g.writeScene("Tools", R"({"objects": [
      {"name": "Tool", "position": [1, 0], "sprite": {"picture": "dot", "size": [1, 1], "order": 8, "overInterface": true}, "pick": {"size": [1, 1]}, "behaviours": [{"class": "ScissorDrag"}]},
      {"name": "Plain", "position": [-1, 0], "sprite": {"picture": "dot", "size": [1, 1], "order": 8}, "pick": {"size": [1, 1]}, "behaviours": [{"class": "ScissorDrag"}]},
      {"name": "Canvas", "canvas": {"scale": 1}},
      {"name": "Button", "parent": "Canvas", "position": [1, 0], "image": {"picture": "blue", "size": [0.6, 0.6], "order": 1}, "button": {}},
      {"name": "Other", "parent": "Canvas", "position": [-1, 0], "image": {"picture": "blue", "size": [0.6, 0.6], "order": 1}, "button": {}},
      {"name": "Dialog", "parent": "Canvas", "position": [0, 2], "image": {"picture": "blue", "size": [4, 1], "order": 90}}
    ]})");
    g.open("Tools");
    ASSERT_EQ(g.engine().lastSceneError(), "");
    ScreenReader screen(g);
    EXPECT_EQ(g.engine().pickAt(g.screenOf({1, 0, 0})), g.find("Tool"));
    EXPECT_NE(screen.at({1, 0, 0}), (Rgb{0, 0, 255})) << "the tool over its button";
    EXPECT_EQ(g.engine().pickAt(g.screenOf({-1, 0, 0})), g.find("Other"))
        << "a world sprite not marked lies under the interface";
    EXPECT_EQ(screen.at({-1, 0, 0}), (Rgb{0, 0, 255}));

    g.press("Tool");
    g.dragTo({1, 2, 0});
    g.release();
    EXPECT_EQ(g.engine().pickAt(g.screenOf({1, 2, 0})), g.find("Dialog"));
    EXPECT_EQ(screen.at({1, 2, 0}), (Rgb{0, 0, 255})) << "the dialog covers the tool";
}

// Carries `tool` from a press on it until its point `point` (from its origin)
// lies on `button`'s middle, then expects the screen there the same with the
// button hidden: nothing of the button is drawn over the tool.
void expectCarriedOverShowsOver(TestGame& g, const char* tool, Vec3 point, Object& button) {
    Object& t = *g.find(tool);
    const Vec3 on = g.engine().camera().screenToWorld(g.engine().screenPointOf(button));
    const Vec3 from = t.position();
    g.press(tool);
    const Vec3 grip = g.engine().camera().screenToWorld(g.engine().input().pointer()) - from;
    g.dragTo(on - point + grip, 20);
    ASSERT_NEAR(distance(t.position() + point, on), 0, 0.05f);
    ScreenReader screen(g);
    const Rgb over = screen.at(on);
    button.setActive(false);
    const Rgb alone = screen.at(on);
    button.setActive(true);
    EXPECT_EQ(over, alone) << "the button is drawn over " << tool;
    g.release();
}

// The counter's mop held over the next button, its head on the button's
// middle: the child still sees the mop, not the button over it.
TEST(ToolsOverButtons, TheCountersMopHeldOverTheNextButtonShowsOverIt) {
    TestGame g;
    g.open("5.CashRegister");
    g.seconds(1.5);
    expectCarriedOverShowsOver(g, "Mop", {0, -0.55f, 0}, *g.find("BtnNext"));
}

// The decoration's flower carried over the picture buttons and the next
// button: the child still sees the flower, not the button over it.
TEST(ToolsOverButtons, TheDecorationsFlowerCarriedOverTheButtonsShowsOverThem) {
    for (const char* button : {"FlowerChoice 0", "ButtonChoice 2", "LaceChoice 3", "BtnNext"}) {
        SCOPED_TRACE(button);
        TestGame g;
        g.open("4.DecorationScene");
        g.seconds(1.5);
        expectCarriedOverShowsOver(g, "DressFlower", {0, 0, 0}, *g.find(button));
    }
}

}  // namespace
