// The cloth layout on its real scene: choosing a cloth while a roll rolls,
// the tape's strict mark, segments and markers only in order, the cut
// result a frame apart, and the choice stored on leaving.
#include <gtest/gtest.h>

#include "TestGame.h"
#include "scenes/clothlayout/LayoutSheet.h"
#include "scenes/clothlayout/LineCollider.h"
#include "scenes/clothlayout/ScissorCut.h"
#include "tools/TapeRollDrag.h"

using namespace frock;

namespace {

class TailorShop : public ::testing::Test {
  protected:
    TestGame game;
    LayoutSheet* shop = nullptr;

    void SetUp() override {
        game.open("3.TailorShopScene");
        ASSERT_EQ(game.engine().lastSceneError(), "");
        shop = find("Shop")->get<LayoutSheet>();
        ASSERT_NE(shop, nullptr);
    }
    Object* find(const std::string& name) { return game.world().find(name); }
    bool usable(const std::string& button) { return find(button)->button->interactable; }
    float fill(const std::string& name) { return find(name)->image->fill(); }
    // Puts a tool down on a target; the contact begins with this frame's physics.
    void touch(Object& tool, const std::string& target, float dx = 0) {
        const Vec3 at = find(target)->position();
        tool.setPosition({at.x + dx, at.y, 0});
        game.frames(1);
    }
    void away(Object& tool) {
        tool.setPosition({0, -2, 0});
        game.frames(1);
    }
    void chooseAndMeasure(int cloth) {
        shop->sheetlayout(cloth);
        game.frames(70);
        shop->displayTape();
        find("TapeRoll")->setPosition({-3.2f, -2.35f, 0});
        game.frames(1);
    }
    void trace() {
        shop->displayRubber();
        Object& rubber = *find("Rubber");
        for (int i = 1; i <= LineCollider::kSegments; ++i) {
            touch(rubber, "Segment " + std::to_string(i));
            away(rubber);
        }
    }
    // The scissors cut with their blade tips, left of their middle.
    void cut(int markers) {
        Object& scissors = *find("Scissors");
        for (int c = 1; c <= markers; ++c) {
            touch(scissors, "Marker " + std::to_string(c), 0.45f);
            away(scissors);
        }
    }
};

TEST_F(TailorShop, StartsWithOnlyTheClothButtonsUsable) {
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(usable("Cloth " + std::to_string(i)));
    for (const char* b : {"BtnTape", "BtnRubber", "BtnScissors", "BtnNext"})
        EXPECT_FALSE(usable(b));
    EXPECT_EQ(find("TraceGuide"), nullptr) << "the line is hidden until the rubber comes";
    EXPECT_EQ(find("Scissors"), nullptr);
    EXPECT_EQ(find("TapeRoll")->sprite->colour.a, 0);
}

TEST_F(TailorShop, ChoosingWhileARollRollsIsIgnoredAndKFollowsTheRollStopping) {
    shop->sheetlayout(1);
    game.frames(10);
    EXPECT_TRUE(usable("BtnTape"));
    shop->sheetlayout(3);  // still rolling: ignored
    shop->displayTape();   // allowed while rolling
    EXPECT_EQ(find("ClothRoll")->sprite->picture->name, "cloth_roll_1");
    EXPECT_EQ(shop->k, 0);
    game.frames(55);
    EXPECT_EQ(shop->k, 1);
    EXPECT_FALSE(shop->rolling());
    EXPECT_FLOAT_EQ(fill("Sheet 1"), 1);
    EXPECT_FLOAT_EQ(fill("Sheet 3"), 0);
    EXPECT_NEAR(find("ClothRoll")->position().x, 3, 1e-4f);

    // Another cloth once stopped (the buttons call it only before the tape,
    // but the layout itself still allows it): the old sheet empties at once.
    shop->sheetlayout(4);
    EXPECT_NEAR(find("ClothRoll")->position().x, -3.68f, 1e-4f);
    EXPECT_NEAR(find("ClothRoll")->position().y, -1.6f, 1e-4f);
    game.frames(1);
    EXPECT_FLOAT_EQ(fill("Sheet 1"), 0);
    EXPECT_EQ(shop->k, 1);
    game.frames(60);
    EXPECT_EQ(shop->k, 4);
}

TEST_F(TailorShop, ClothOutsideTheScenesSheetsIsNoChoice) {
    for (int bad : {-1, 5, 99}) {
        shop->sheetlayout(bad);
        EXPECT_FALSE(shop->rolling()) << bad;
        EXPECT_FALSE(usable("BtnTape")) << bad;
    }
}

TEST_F(TailorShop, TapeButtonLocksTheClothChoiceAndTheMarkIsStrict) {
    shop->sheetlayout(2);
    game.frames(70);
    shop->displayTape();
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(usable("Cloth " + std::to_string(i)));
    EXPECT_FALSE(usable("BtnTape"));
    Object& roll = *find("TapeRoll");
    EXPECT_EQ(roll.sprite->colour.a, 255);
    roll.setPosition({shop->limit, -2.35f, 0});
    game.frames(2);
    EXPECT_FALSE(shop->tapeReached()) << "exactly at the mark has not passed it";
    EXPECT_NE(roll.get<TapeRollDrag>(), nullptr);
    roll.setPosition({shop->limit - 0.001f, -2.35f, 0});
    game.frames(1);
    EXPECT_TRUE(shop->tapeReached());
    EXPECT_EQ(roll.get<TapeRollDrag>(), nullptr) << "the roll can no longer be dragged";
    EXPECT_FALSE(roll.sound->enabled());
    EXPECT_TRUE(usable("BtnRubber"));
}

TEST_F(TailorShop, SegmentsCountOnlyInOrder) {
    chooseAndMeasure(0);
    shop->displayRubber();
    EXPECT_FALSE(usable("BtnRubber"));
    ASSERT_NE(find("TraceGuide"), nullptr);
    Object& rubber = *find("Rubber");
    auto* lc = rubber.get<LineCollider>();
    touch(rubber, "Segment 3");
    away(rubber);
    EXPECT_EQ(lc->nextSegment(), 0);
    EXPECT_EQ(find("Segment 3")->sprite->colour.a, 255);
    for (int i = 1; i <= 5; ++i) {
        touch(rubber, "Segment " + std::to_string(i));
        away(rubber);
    }
    EXPECT_EQ(lc->nextSegment(), 5);
    EXPECT_FLOAT_EQ(fill("Line"), 1) << "full after five";
    EXPECT_EQ(find("Segment 2")->sprite->colour.a, 0);
    EXPECT_FALSE(usable("BtnScissors"));
    touch(rubber, "Segment 2");  // done already: ignored
    away(rubber);
    EXPECT_EQ(lc->nextSegment(), 5);
    for (int i = 6; i <= 8; ++i) {
        touch(rubber, "Segment " + std::to_string(i));
        away(rubber);
    }
    EXPECT_TRUE(usable("BtnScissors"));
    EXPECT_EQ(rubber.sprite->colour.a, 0);
    EXPECT_TRUE(rubber.colliders.empty()) << "no more contacts";
}

TEST_F(TailorShop, MarkersInOrderThenTheCutAFrameApartAndTheChoiceStored) {
    chooseAndMeasure(3);
    trace();
    shop->ScissorAction();
    ASSERT_NE(find("Scissors"), nullptr);
    EXPECT_EQ(find("TapeRoll")->sprite->colour.a, 0);
    EXPECT_FLOAT_EQ(fill("TapeLine"), 0);
    Object& scissors = *find("Scissors");
    touch(scissors, "Marker 2", 0.45f);
    away(scissors);
    EXPECT_EQ(scissors.get<ScissorCut>()->nextMarker(), 0);
    cut(1);
    EXPECT_NEAR(fill("Line"), 0.85f, 1e-5f);
    EXPECT_EQ(find("Marker 1"), nullptr) << "a cut marker is gone";
    for (int c = 2; c <= 6; ++c) {
        touch(scissors, "Marker " + std::to_string(c), 0.45f);
        away(scissors);
    }
    EXPECT_FALSE(LayoutSheet::scissorcut);
    // The seventh: the flag is set by the contact, after this frame's check.
    touch(scissors, "Marker 7", 0.45f);
    EXPECT_TRUE(LayoutSheet::scissorcut);
    EXPECT_NE(find("Scissors"), nullptr);
    game.frames(1);
    EXPECT_FALSE(LayoutSheet::scissorcut);
    EXPECT_EQ(find("Scissors"), nullptr);
    EXPECT_EQ(find("ClothRoll")->sprite->colour.a, 0);
    EXPECT_FLOAT_EQ(fill("Sheet 3"), 0);
    EXPECT_FLOAT_EQ(fill("Line"), 0);
    EXPECT_FALSE(usable("BtnScissors"));
    EXPECT_EQ(find("CutSheet")->sprite->colour.a, 0);
    EXPECT_FALSE(usable("BtnNext"));
    game.frames(1);
    EXPECT_EQ(find("CutSheet")->sprite->colour.a, 255);
    EXPECT_EQ(find("CutSheet")->sprite->picture->name, "cloth_cut_3");
    EXPECT_TRUE(usable("BtnNext"));

    shop->NextScene();
    EXPECT_EQ(LayoutSheet::value, 3) << "stored at once";
    game.frames(29);
    EXPECT_TRUE(traceEvents(game.trace(), "load_scene").empty());
    game.frames(2);
    const auto loads = traceEvents(game.trace(), "load_scene");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0]["number"], 3);
}

}  // namespace
