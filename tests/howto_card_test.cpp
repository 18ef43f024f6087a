// Every activity that opens with a how-to card retires it the same way: on
// time whatever the child does, and completely, so nothing of it is left in
// the finger's or the tools' way. A scratch scene lays a card with a collider
// and a pick box over a tool the finger can drag.
#include <gtest/gtest.h>

#include <string>

#include "TestGame.h"
#include "tools/HowToCard.h"

using namespace frock;

namespace {

std::string sceneWithCardOver(const std::string& controller) {
    return R"({"objects": [
      {"name": "Tool", "position": [0, 0], "sprite": {"picture": "dot", "size": [0.5, 0.5], "order": 5},
       "colliders": [{"type": "circle", "radius": 0.2}], "behaviours": [{"class": "Drag"}]},
      {"name": "Card", "position": [0, 0], "sprite": {"picture": "dot", "size": [2, 2], "order": 9},
       "colliders": [{"type": "box", "size": [2, 2]}], "pick": {"size": [2, 2]}},
      {"name": "Game", "behaviours": [{"class": ")" +
           controller + R"(", "fields": {"popup": "Card"}}]}
    ]})";
}

}  // namespace

TEST(HowToCard, EachActivitysCardGoesOnTimeAndLeavesNothingInTheWay) {
    for (const char* controller : {"OpenLevelToNext", "StitchingFrock", "CuttingCloths"}) {
        SCOPED_TRACE(controller);
        TestGame g{true};
        g.writeScene("Card", sceneWithCardOver(controller));
        g.open("Card");
        ASSERT_EQ(g.engine().lastSceneError(), "");

        // While it shows, the card takes the press meant for the tool (the
        // press and the drag take a fifth of a second; let go, the tool
        // glides home).
        g.press(Vec3{0, 0, 0});
        g.dragTo({1.5f, 0, 0});
        EXPECT_NEAR(g.find("Tool")->position().x, 0, 1e-3f);
        g.release();
        g.seconds(tools::kHowToSeconds - 0.4);
        EXPECT_EQ(g.alpha("Card"), 255) << "still showing just before its time";

        g.seconds(0.3);
        const Object* card = g.find("Card");
        EXPECT_EQ(g.alpha("Card"), 0);
        EXPECT_TRUE(card->colliders.empty()) << "a card out of sight meets no tool";
        EXPECT_TRUE(!card->pick || !card->pick->enabled);
        g.press(Vec3{0, 0, 0});
        g.dragTo({1.5f, 0, 0});
        g.frames(10);
        EXPECT_NEAR(g.find("Tool")->position().x, 1.5f, 0.05f) << "the finger reaches the tool";
        g.release();
    }
}
