// The dressing room on its real scene, played with the finger: the customer
// of each animal in the dress the child made, the accessories of every
// category put on and changed, buttons pressed out of turn, and the two
// ways out pressed once, twice and together; and a small scene of its own
// where a button the scene keeps clear shows what a press does there.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "AdTestSupport.h"
#include "TestGame.h"
#include "core/GameManager.h"
#include "core/PlayerChoices.h"
#include "menus/SelectAnimal.h"
#include "platform/render/Renderer.h"
#include "scenes/clothlayout/LayoutSheet.h"
#include "scenes/decoration/DressDecoration.h"
#include "scenes/dressing/DressingRoom.h"

using namespace frock;

namespace {

const char* kScene = "6.DressingScene";
// The banner's strip at the top of the screen, in canvas units.
constexpr float kBannerHeight = 0.75f;
const char* kSlots[] = {"NeckCollar", "Glasses", "Hat", "Tie", "RightShoe", "LeftShoe"};

std::string pictureOf(TestGame& g, const std::string& name) {
    const Object* o = g.find(name);
    if (!o) return "";
    if (o->sprite && o->sprite->picture) return o->sprite->picture->name;
    if (o->image && o->image->picture) return o->image->picture->name;
    return "";
}

void expectAt(TestGame& g, const std::string& name, Vec3 at) {
    const Object* o = g.find(name);
    ASSERT_NE(o, nullptr) << name;
    EXPECT_NEAR(o->position().x, at.x, 1e-4f) << name;
    EXPECT_NEAR(o->position().y, at.y, 1e-4f) << name;
}

std::string item(int i) {
    return "Item " + std::to_string(i);
}

// A child choosing a category and then one of its accessories.
void wear(TestGame& g, const std::string& category, int accessory) {
    g.tap(category);
    g.tap(item(accessory));
}

// Each animal's face and body where the tables put them, and the glasses
// and every hat of the first category page where they sit on that head.
// Animal 4 keeps the scene's face and body but wears glasses and hats as
// animal 3 does; an animal the scene has no pictures for keeps the file's.
TEST(DressingAnimals, FaceBodyGlassesAndHatsSitRightOnEveryAnimal) {
    const Vec3 fileFace{-1.28f, -0.1f, 0}, fileBody{-1.26f, -1.93f, 0};
    const Vec3 fileGlasses{-1.28f, -0.18f, 0}, lowGlasses{-1.28f, -0.26f, 0};
    const Vec3 hat{-1.32f, 0.85f, 0}, hat4{-1.11f, 0.4f, 0};
    const Vec3 highHat0{-1.27f, 1.04f, 0}, highHat1{-1.3f, 0.85f, 0};
    struct Case {
        int animal;
        const char *face, *body;
        Vec3 facePlace, bodyPlace, glasses;
        Vec3 hats[5];
    };
    const Case cases[] = {
        {0,
         "dressing_face_0",
         "dressing_body_0",
         {-1.28f, -0.1f, 0},
         {-1.26f, -1.93f, 0},
         fileGlasses,
         {hat, hat, hat, hat, hat4}},
        {1,
         "dressing_face_1",
         "dressing_body_1",
         {-1.26f, -0.12f, 0},
         {-1.26f, -1.93f, 0},
         fileGlasses,
         {hat, hat, hat, hat, hat4}},
        {2,
         "dressing_face_2",
         "dressing_body_2",
         {-1.28f, 0.11f, 0},
         {-0.95f, -1.93f, 0},
         fileGlasses,
         {hat, hat, hat, hat, hat4}},
        {3,
         "dressing_face_3",
         "dressing_body_3",
         {-1.26f, -0.06f, 0},
         {-0.91f, -1.93f, 0},
         lowGlasses,
         {highHat0, highHat1, hat, hat, hat4}},
        {4,
         "dressing_face_4",
         "dressing_body_4",
         fileFace,
         fileBody,
         lowGlasses,
         {highHat0, highHat1, hat, hat, hat4}},
        {7,
         "dressing_face_0",
         "dressing_body_0",
         fileFace,
         fileBody,
         fileGlasses,
         {hat, hat, hat, hat, hat4}},
        {-1,
         "dressing_face_0",
         "dressing_body_0",
         fileFace,
         fileBody,
         fileGlasses,
         {hat, hat, hat, hat, hat4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("animal " + std::to_string(c.animal));
        TestGame g;
        PlayerChoices::animal = c.animal;
        g.open(kScene);
        ASSERT_EQ(g.engine().lastSceneError(), "");
        EXPECT_FLOAT_EQ(g.engine().camera().aspect, 1.5f);
        EXPECT_EQ(pictureOf(g, "Face"), c.face);
        EXPECT_EQ(pictureOf(g, "Body"), c.body);
        for (const char* shown : {"Face", "Body", "Dress", "Flower", "Button", "Lace"})
            EXPECT_EQ(g.alpha(shown), 255) << shown;
        expectAt(g, "Face", c.facePlace);
        expectAt(g, "Body", c.bodyPlace);
        int heres = 0;
        for (const auto& l : traceEvents(g.trace(), "log")) heres += l["text"] == "here";
        EXPECT_EQ(heres, c.animal == 0 ? 1 : 0);

        g.settle(1.3);  // the fade in
        wear(g, "BtnGlasses", 2);
        EXPECT_EQ(pictureOf(g, "Glasses"), "dressing_glasses_2");
        expectAt(g, "Glasses", c.glasses);
        g.tap("BtnHat");
        // Out of order, and each hat back again after another.
        for (int op : {4, 0, 3, 1, 2, 4, 0}) {
            SCOPED_TRACE("hat " + std::to_string(op));
            g.tap(item(op));
            EXPECT_EQ(pictureOf(g, "Hat"), "dressing_hat_" + std::to_string(op));
            EXPECT_EQ(g.alpha("Hat"), 255);
            expectAt(g, "Hat", c.hats[op]);
        }
        // The face and body stay put whatever is worn.
        expectAt(g, "Face", c.facePlace);
        expectAt(g, "Body", c.bodyPlace);
        expectAt(g, "Glasses", c.glasses);
    }
}

// The dress of the chosen cloth with the chosen button, flower and lace,
// the flower where the child left it on the dress; a choice the scene has
// no picture for keeps the file's picture, shown all the same.
TEST(DressingDress, TheDressTheChildMadeWithItsDecorationsWhereTheyWereLeft) {
    struct Case {
        int cloth, db, df, dl;
        Vec3 x;
        const char *dress, *button, *flower, *lace;
    };
    const Case cases[] = {
        {0, 0, 0, 0, {0, 0, 0}, "dress_0", "dress_button_0", "dress_flower_0", "dress_lace_0"},
        {2,
         1,
         3,
         2,
         {0.6f, -0.7f, 0},
         "dress_2",
         "dress_button_1",
         "dress_flower_3",
         "dress_lace_2"},
        {4,
         3,
         2,
         1,
         {-1.1f, 0.9f, 0},
         "dress_4",
         "dress_button_3",
         "dress_flower_2",
         "dress_lace_1"},
        {9,
         -1,
         4,
         12,
         {0.01f, -0.18f, 0},
         "dress_0",
         "dress_button_0",
         "dress_flower_0",
         "dress_lace_0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("cloth " + std::to_string(c.cloth));
        TestGame g;
        PlayerChoices::cloth = c.cloth;
        PlayerChoices::button = c.db;
        PlayerChoices::flower = c.df;
        PlayerChoices::lace = c.dl;
        PlayerChoices::flowerPlace = c.x;
        g.open(kScene);
        ASSERT_EQ(g.engine().lastSceneError(), "");
        EXPECT_EQ(pictureOf(g, "Dress"), c.dress);
        EXPECT_EQ(pictureOf(g, "Button"), c.button);
        EXPECT_EQ(pictureOf(g, "Flower"), c.flower);
        EXPECT_EQ(pictureOf(g, "Lace"), c.lace);
        for (const char* on : {"Button", "Flower", "Lace"}) {
            EXPECT_EQ(g.alpha(on), 255) << on;
            EXPECT_EQ(g.find(on)->parent(), g.find("Dress")) << on << " is worn on the dress";
        }
        const Vec3 at = g.find("Flower")->localPosition();
        EXPECT_NEAR(at.x, c.x.x, 1e-5f);
        EXPECT_NEAR(at.y, c.x.y, 1e-5f);
        // Choosing accessories leaves the dress as it is.
        g.settle(1.3);
        wear(g, "BtnTie", 1);
        EXPECT_EQ(pictureOf(g, "Flower"), c.flower);
        EXPECT_NEAR(g.find("Flower")->localPosition().x, c.x.x, 1e-5f);
    }
}

class Dressing : public ::testing::Test {
  protected:
    TestGame g;
    void SetUp() override {
        g.open(kScene);
        ASSERT_EQ(g.engine().lastSceneError(), "");
        g.settle(1.3);
    }
};

// At the start the accessory buttons are clear and the slots empty; pressed
// before any category they do nothing at all, nor do the slots themselves.
TEST_F(Dressing, AccessoriesPressedBeforeAnyCategoryDoNothing) {
    for (int i = 0; i < 5; ++i) EXPECT_EQ(g.alpha(item(i)), 0) << item(i);
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 5; ++i) g.tap(item(i));
    for (const char* slot : kSlots) g.tap(slot);
    g.seconds(1);
    for (const char* slot : kSlots) EXPECT_EQ(g.alpha(slot), 0) << slot;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(g.alpha(item(i)), 0) << item(i);
    EXPECT_EQ(g.find("Room")->get<DressingRoom>()->category(), 0);
    EXPECT_EQ(countEvents(g.trace(), "particle"), 0);
    EXPECT_TRUE(traceEvents(g.trace(), "load_scene").empty());
}

// Every category fills the five buttons with its own pictures, and a press
// puts that accessory in the category's slot with the category's burst.
TEST_F(Dressing, EachCategoryPutsItsAccessoryInItsSlotWithItsBurst) {
    struct Case {
        const char *button, *pictures, *slot, *burst;
        int category;
    };
    const Case cases[] = {
        {"BtnCollar", "dressing_collar_", "NeckCollar", "CollarBurst", 1},
        {"BtnGlasses", "dressing_glasses_", "Glasses", "GlassesBurst", 2},
        {"BtnHat", "dressing_hat_", "Hat", "HatBurst", 3},
        {"BtnTie", "dressing_tie_", "Tie", "TieBurst", 4},
        {"BtnShoes", "dressing_shoes_", "RightShoe", "ShoesBurst", 5},
    };
    int accessory = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        g.tap(c.button);
        EXPECT_EQ(g.find("Room")->get<DressingRoom>()->category(), c.category);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(pictureOf(g, item(i)), c.pictures + std::to_string(i));
            EXPECT_EQ(g.alpha(item(i)), 255);
            EXPECT_TRUE(g.usable(item(i)));
        }
        const int before = countEvents(g.trace(), "particle", c.burst);
        accessory = (accessory + 2) % 5;
        g.tap(item(accessory));
        EXPECT_EQ(pictureOf(g, c.slot), c.pictures + std::to_string(accessory));
        EXPECT_EQ(g.alpha(c.slot), 255);
        EXPECT_EQ(countEvents(g.trace(), "particle", c.burst), before + 1);
    }
    // One burst per accessory put on, each its own category's.
    EXPECT_EQ(countEvents(g.trace(), "particle"), 5);
}

// One shoe picture on both feet, with a single burst for the pair.
TEST_F(Dressing, ShoesGoOnBothFeetWithOneBurst) {
    wear(g, "BtnShoes", 3);
    for (const char* foot : {"RightShoe", "LeftShoe"}) {
        EXPECT_EQ(pictureOf(g, foot), "dressing_shoes_3") << foot;
        EXPECT_EQ(g.alpha(foot), 255) << foot;
    }
    EXPECT_EQ(countEvents(g.trace(), "particle", "ShoesBurst"), 1);
    EXPECT_EQ(countEvents(g.trace(), "particle"), 1);
    g.tap(item(1));
    EXPECT_EQ(pictureOf(g, "RightShoe"), "dressing_shoes_1");
    EXPECT_EQ(pictureOf(g, "LeftShoe"), "dressing_shoes_1");
    EXPECT_EQ(countEvents(g.trace(), "particle", "ShoesBurst"), 2);
}

// Choosing another category refills the buttons but takes nothing off; a new
// accessory of a category replaces the one in its slot and no other.
TEST_F(Dressing, SwitchingCategoryKeepsWhatIsWorn) {
    wear(g, "BtnHat", 2);
    wear(g, "BtnGlasses", 3);
    wear(g, "BtnCollar", 0);
    g.tap("BtnTie");
    g.tap("BtnHat");
    g.tap("BtnShoes");
    EXPECT_EQ(pictureOf(g, "Hat"), "dressing_hat_2");
    EXPECT_EQ(pictureOf(g, "Glasses"), "dressing_glasses_3");
    EXPECT_EQ(pictureOf(g, "NeckCollar"), "dressing_collar_0");
    for (const char* slot : {"Hat", "Glasses", "NeckCollar"}) EXPECT_EQ(g.alpha(slot), 255);
    for (const char* slot : {"Tie", "RightShoe", "LeftShoe"}) EXPECT_EQ(g.alpha(slot), 0);
    EXPECT_EQ(pictureOf(g, item(4)), "dressing_shoes_4");
    wear(g, "BtnGlasses", 1);
    EXPECT_EQ(pictureOf(g, "Glasses"), "dressing_glasses_1");
    EXPECT_EQ(pictureOf(g, "Hat"), "dressing_hat_2");
    EXPECT_EQ(pictureOf(g, "NeckCollar"), "dressing_collar_0");
    EXPECT_EQ(countEvents(g.trace(), "particle"), 4);
}

// Both ways out play the same burst and fanfare and leave 2 s later, once:
// the first button pressed decides, however often and whatever else the
// child presses in the wait.
TEST(DressingEnd, TheFirstEndButtonPressedLeavesOnceTwoSecondsLater) {
    struct Case {
        std::vector<std::vector<std::string>> presses;  // each a frame's taps
        int number;
    };
    const Case cases[] = {
        {{{"BtnFinish"}}, 10},
        {{{"BtnReplay"}}, 1},
        {{{"BtnFinish"}, {"BtnFinish"}, {"BtnFinish"}}, 10},
        {{{"BtnReplay"}, {"BtnReplay"}}, 1},
        {{{"BtnReplay"}, {"BtnFinish"}}, 1},
        {{{"BtnFinish"}, {"BtnReplay"}, {"BtnFinish"}}, 10},
        {{{"BtnFinish", "BtnReplay"}}, 10},
        {{{"BtnReplay", "BtnFinish"}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.presses.front().front() + " first, then " +
                     std::to_string(c.presses.size() - 1) + " more");
        TestGame g;
        g.open(kScene);
        g.settle(1.3);
        for (const auto& frame : c.presses) {
            g.tapTogether(frame);
            g.seconds(0.3);
        }
        g.seconds(1.9 - 0.3 * static_cast<double>(c.presses.size()));
        EXPECT_TRUE(traceEvents(g.trace(), "load_scene").empty()) << "two seconds first";
        g.seconds(0.2);
        const std::string t = g.trace();
        const auto loads = traceEvents(t, "load_scene");
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_EQ(loads[0]["number"], c.number);
        EXPECT_EQ(countEvents(g.trace(), "particle", "Celebration"), 1);
        EXPECT_EQ(countEvents(t, "sound", "Fanfare"), 1);
        g.seconds(2.5);
        EXPECT_EQ(traceEvents(g.trace(), "load_scene").size(), 1u);
    }
}

// The banner comes back only when the game had hidden it, and the flag is
// cleared after.
TEST(DressingBanner, TheBannerIsShownAgainOnlyWhenItWasHidden) {
    for (const bool hidden : {true, false}) {
        SCOPED_TRACE(hidden ? "hidden" : "shown");
        TestGame g;
        GameManager::isBannerHide = hidden;
        g.open(kScene);
        const auto calls = adCalls(g.trace());
        EXPECT_EQ(calls,
                  hidden ? std::vector<std::string>{"show_banner"} : std::vector<std::string>{});
        EXPECT_FALSE(GameManager::isBannerHide);
    }
}

// Where the banner's strip ends, in the world as the room's camera frames it.
float bannerBottom(TestGame& g) {
    const Camera& cam = g.engine().camera();
    const float h = static_cast<float>(cam.screenHeight());
    return cam.screenToWorld({0, h - kBannerHeight * h / 6.4f}).y;
}

// Every animal in every accessory: each picture of the customer lies whole
// in the view, shoes and stage floor included, and below the banner; the
// room's picture fills the view behind them.
TEST(DressingLayout, EveryPictureOfTheCustomerIsWholeInTheView) {
    const char* worn[] = {"Body",     "Dress",      "Lace", "Button", "Flower",  "RightShoe",
                          "LeftShoe", "NeckCollar", "Face", "Tie",    "Glasses", "Hat"};
    const char* categories[] = {"BtnCollar", "BtnGlasses", "BtnHat", "BtnTie", "BtnShoes"};
    for (int animal = 0; animal < 5; ++animal) {
        TestGame g;
        PlayerChoices::animal = animal;
        g.open(kScene);
        g.settle(1.3);
        const Camera& cam = g.engine().camera();
        const float halfH = cam.size, halfW = cam.size * cam.aspect;
        const float left = cam.position.x - halfW, right = cam.position.x + halfW;
        const float bottom = cam.position.y - halfH, top = bannerBottom(g);
        const auto box = [](const Object& o) {
            const Vec2 s = o.scale();
            const Vec2 half{o.sprite->size.x * std::fabs(s.x) / 2,
                            o.sprite->size.y * std::fabs(s.y) / 2};
            const Vec2 at = o.position().xy();
            return std::pair{at - half, at + half};
        };
        const Object* room = g.find("Background");
        ASSERT_TRUE(room && room->sprite);
        const auto [roomLow, roomHigh] = box(*room);
        EXPECT_LE(roomLow.x, left);
        EXPECT_LE(roomLow.y, bottom);
        EXPECT_GE(roomHigh.x, right);
        EXPECT_GE(roomHigh.y, cam.position.y + halfH);
        for (const char* category : categories)
            for (int op = 0; op < 5; ++op) {
                g.tap(category);
                g.tap(item(op));
                for (const char* name : worn) {
                    SCOPED_TRACE("animal " + std::to_string(animal) + ", " + category + " " +
                                 std::to_string(op) + ": " + name);
                    const Object* o = g.find(name);
                    ASSERT_TRUE(o && o->sprite);
                    if (o->sprite->colour.a == 0) continue;
                    const auto [low, high] = box(*o);
                    EXPECT_GE(low.x, left);
                    EXPECT_LE(high.x, right);
                    EXPECT_GE(low.y, bottom);
                    EXPECT_LE(high.y, top);
                }
            }
    }
}

// A hand shows a child who cannot read what to press next: a category, then
// its first accessory, then the next category not yet worn, and with all
// five worn the finish button; where its fingertip points the finger finds
// that button, never the hand, and the hand is gone once the child leaves.
TEST(DressingHints, AHandLeadsFromCategoryToAccessoryToFinish) {
    TestGame g;
    g.open(kScene);
    g.settle(1.3);
    const Object* hand = g.find("Hint");
    ASSERT_NE(hand, nullptr);
    const auto pointsAt = [&](const std::string& name) {
        int on = 0;
        for (int frame = 0; frame < 48; ++frame) {
            g.frames(1);
            if (g.alpha("Hint") != 255) return false;
            const Vec2 tip = hand->position().xy() + Vec2{-0.345f, 0.348f};
            const Object* pressed = g.engine().pickAt(g.engine().camera().canvasToScreen(tip, 1));
            if (pressed == hand) return false;
            on += pressed == g.find(name);
        }
        return on > 10;
    };
    // Each press, in turn, and the button the hand shows after it.
    const std::pair<const char*, const char*> steps[] = {
        {nullptr, "BtnCollar"}, {"BtnCollar", "Item 0"},  {"Item 0", "BtnGlasses"},
        {"BtnHat", "Item 0"},   {"Item 2", "BtnGlasses"}, {"BtnGlasses", "Item 0"},
        {"Item 1", "BtnTie"},   {"BtnTie", "Item 0"},     {"Item 0", "BtnShoes"},
        {"BtnShoes", "Item 0"}, {"Item 3", "BtnFinish"},  {"BtnCollar", "BtnFinish"}};
    for (const auto& [press, shown] : steps) {
        SCOPED_TRACE(std::string(press ? press : "at the start") + " -> " + shown);
        if (press) g.tap(press);
        EXPECT_TRUE(pointsAt(shown));
    }
    g.tap("BtnFinish");
    g.frames(1);
    EXPECT_EQ(g.alpha("Hint"), 0);
}

// Hats and every button stay clear of the banner's strip at the top, and
// the room's buttons leave the corner under the banner on the right free.
TEST(DressingLayout, NothingTheChildPressesOrWearsLiesUnderTheBanner) {
    TestGame g;
    PlayerChoices::animal = 3;
    g.open(kScene);
    g.settle(1.3);
    g.tap("BtnHat");
    for (int op = 0; op < 5; ++op) {
        g.tap(item(op));
        const Object* hat = g.find("Hat");
        const float top = hat->position().y + hat->sprite->size.y / 2;
        EXPECT_LT(top, bannerBottom(g)) << "hat " << op;
    }
    // Canvas units are world units on this camera. The corner is kept for
    // a button of another behaviour, so only the room's own stay out of it.
    g.world().forEach([&](Object& o) {
        if (!o.button) return;
        const Vec3 at = o.position();
        const Vec2 half = o.button->size * 0.5f;
        EXPECT_LT(at.y + half.y, 2.45f) << o.name();
        bool room = false;
        for (const auto& click : o.button->onClick)
            room = room || click.behaviour == "DressingRoom";
        const bool inCorner = at.x + half.x > 3.7f && at.y + half.y > 1.4f;
        EXPECT_FALSE(room && inCorner) << o.name() << " is in the free corner";
    });
}

// Every collar is drawn under the chin, so a head that hangs low must still
// leave at least half of it in sight: the part of the room a collar changes with the
// head in place against what it changes with the head made clear.
TEST(DressingLayout, EveryCollarShowsUnderEveryChin) {
    const auto changed = [](TestGame& g, Object& collar) {
        auto renderer = Renderer::createOffscreen(480, 320);
        if (!renderer) return -1;
        const auto shot = [&](int alpha) {
            collar.sprite->colour.a = static_cast<Uint8>(alpha);
            renderer->draw(g.world(), g.engine().camera(), g.engine().gui());
            const auto file = g.dir() / "collar.png";
            if (!renderer->saveScreenshot(file)) return std::vector<Uint8>{};
            return Pixels(file).rgba();
        };
        const std::vector<Uint8> with = shot(255), without = shot(0);
        collar.sprite->colour.a = 255;
        if (with.empty() || with.size() != without.size()) return -1;
        int n = 0;
        for (std::size_t i = 0; i < with.size(); i += 4)
            n += with[i] != without[i] || with[i + 1] != without[i + 1] ||
                 with[i + 2] != without[i + 2];
        return n;
    };
    for (int animal = 0; animal < 5; ++animal) {
        TestGame g;
        PlayerChoices::animal = animal;
        g.open(kScene);
        g.tap("BtnCollar");
        for (int op = 0; op < 5; ++op) {
            SCOPED_TRACE("animal " + std::to_string(animal) + ", collar " + std::to_string(op));
            g.tap(item(op));
            g.seconds(2);  // the burst over the collar has faded
            Object* collar = g.find("NeckCollar");
            Object* face = g.find("Face");
            ASSERT_TRUE(collar && collar->sprite && face && face->sprite);
            const int seen = changed(g, *collar);
            face->sprite->colour.a = 0;
            const int whole = changed(g, *collar);
            face->sprite->colour.a = 255;
            ASSERT_GT(whole, 0);
            EXPECT_GE(seen * 2, whole) << seen << " of " << whole << " pixels in sight";
        }
    }
}

// A small scene whose accessory buttons are visible from the start and one
// of which the hats have no picture for: pressed before a category they do
// nothing; a category without a picture for a button leaves it clear, and
// a press on it puts nothing on.
TEST(DressingSmallScene, ButtonsWithoutAnAccessoryAndPressesBeforeACategoryDoNothing) {
    TestGame g(true);
    g.writeFile("art/hat.svg",
                "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10' "
                "viewBox='0 0 10 10'><rect width='10' height='10' fill='#00f'/></svg>");
    g.writeScene("Room", R"({"objects": [
      {"name": "Hat", "sprite": {"picture": "dot", "colour": [255, 255, 255, 0]}},
      {"name": "Glasses", "sprite": {"picture": "dot", "colour": [255, 255, 255, 0]}},
      {"name": "HatBurst", "particles": {"picture": "dot"}},
      {"name": "Canvas", "canvas": {"scale": 1}},
      {"name": "BtnHat", "parent": "Canvas", "position": [3, 2],
       "image": {"picture": "dot", "size": [0.8, 0.8]},
       "button": {"onClick": [{"object": "Room", "call": "DressingRoom.HatButton"}]}},
      {"name": "Item 0", "parent": "Canvas", "position": [2, 0],
       "image": {"picture": "dot", "size": [0.8, 0.8]},
       "button": {"onClick": [{"object": "Room", "call": "DressingRoom.ObjectPressed", "arg": 0}]}},
      {"name": "Item 1", "parent": "Canvas", "position": [3, 0],
       "image": {"picture": "dot", "size": [0.8, 0.8]},
       "button": {"onClick": [{"object": "Room", "call": "DressingRoom.ObjectPressed", "arg": 1}]}},
      {"name": "Room", "behaviours": [{"class": "DressingRoom", "fields": {
        "Hat": ["hat"], "hatG3": "Hat", "glassesG2": "Glasses",
        "CharObject": ["Item 0", "Item 1"], "psy": [null, null, "HatBurst"]}}]}]})");
    PlayerChoices::animal = 3;
    g.open("Room");
    ASSERT_EQ(g.engine().lastSceneError(), "");
    const Vec3 hatFrom = g.find("Hat")->position();
    for (int i = 0; i < 3; ++i) {
        g.tap(item(0));
        g.tap(item(1));
    }
    EXPECT_EQ(g.alpha("Hat"), 0);
    EXPECT_EQ(pictureOf(g, "Hat"), "dot");
    EXPECT_EQ(g.find("Hat")->position(), hatFrom);
    EXPECT_EQ(countEvents(g.trace(), "particle"), 0);

    g.tap("BtnHat");
    EXPECT_EQ(pictureOf(g, item(0)), "hat");
    EXPECT_EQ(g.alpha(item(0)), 255);
    EXPECT_EQ(g.alpha(item(1)), 0) << "no hat 1: the button goes clear";
    g.tap(item(1));
    EXPECT_EQ(g.alpha("Hat"), 0);
    EXPECT_EQ(countEvents(g.trace(), "particle"), 0);
    g.tap(item(0));
    EXPECT_EQ(pictureOf(g, "Hat"), "hat");
    EXPECT_EQ(g.alpha("Hat"), 255);
    expectAt(g, "Hat", {-1.27f, 1.04f, 0});
    EXPECT_EQ(countEvents(g.trace(), "particle", "HatBurst"), 1);
}

// The built-in player, from a room just opened and from one whose finish a
// child has already pressed: it dresses the customer in every category, ends
// either way over the seeds, and never asks to leave twice.
TEST(DressingPlayer, DressesEveryCategoryAndEndsEitherWayOnce) {
    std::set<int> ends;
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        for (const bool finishPressed : {false, true}) {
            SCOPED_TRACE("seed " + std::to_string(seed) +
                         (finishPressed ? ", finish pressed" : ""));
            TestGame g;
            installOfflineAds(g);
            g.open(kScene);
            g.settle(1.3);
            if (finishPressed) g.tap("BtnFinish");
            const std::string t = g.builtInPlayerFinishes(seed);
            const auto loads = traceEvents(t, "load_scene");
            ASSERT_EQ(loads.size(), 1u);
            if (finishPressed) {
                EXPECT_EQ(loads[0]["number"], 10);
                continue;
            }
            ends.insert(loads[0]["number"].get<int>());
            for (const char* burst :
                 {"CollarBurst", "GlassesBurst", "HatBurst", "TieBurst", "ShoesBurst"})
                EXPECT_GE(countEvents(g.trace(), "particle", burst), 1) << burst;
        }
    }
    EXPECT_EQ(ends, (std::set<int>{1, 10}));
}

}  // namespace
