// The main menu's gallery: the saved photos newest first, stepped through
// with the arrows or a swipe, a friendly picture when there are none and a
// gentle sign for a photo that cannot be read.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "TestGame.h"
#include "platform/scene/Object.h"
#include "platform/store/Store.h"

namespace fs = std::filesystem;
using frock::Vec2;

namespace {

class GalleryPage : public ::testing::Test {
  protected:
    TestGame g;

    fs::path folder() { return g.dir() / "Pictures" / "Frockshop"; }
    // A photo of one colour, `age` seconds old.
    fs::path photo(const std::string& name, int age, SDL_Color c = {200, 80, 80, 255}) {
        fs::create_directories(folder());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 96, 64, 24, SDL_PIXELFORMAT_RGB24);
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, c.r, c.g, c.b));
        const fs::path file = folder() / name;
        IMG_SavePNG(s, file.c_str());
        SDL_FreeSurface(s);
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::seconds(age));
        return file;
    }
    fs::path damaged(const std::string& name, int age) {
        const fs::path file = photo(name, age);
        fs::resize_file(file, fs::file_size(file) / 2);
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::seconds(age));
        return file;
    }

    // The menu of a grown-up who has answered the privacy questions before.
    void openMenu() {
        g.engine().store().setInt("Consent", 1);
        g.engine().store().setInt("ConsentSet", 0);
        g.open("1.MainScene");
        g.seconds(1.5);
    }
    bool shown(const char* name) {
        frock::Object* o = g.world().find(name);
        return o && o->active();
    }
    // The photo on show: its file, or "" when none is.
    std::string showing() {
        frock::Object* o = g.world().find("GalleryPhoto");
        if (!o || !o->active() || !o->image->picture) return "";
        return fs::path(o->image->picture->path).filename().string();
    }
    float stageX() { return g.world().find("GalleryStage")->localPosition().x; }
    // A swipe across the photo (or what stands in its place) by `dx` canvas
    // units, let go, glides run out.
    void swipe(float dx, int steps = 8) {
        frock::Object* p = g.world().find("GalleryStage");
        ASSERT_NE(p, nullptr);
        const Vec2 from = p->position().xy();
        const auto& cam = g.engine().camera();
        g.pressAt(cam.canvasToScreen(from, 1));
        for (int i = 1; i <= steps; ++i)
            g.moveAt(cam.canvasToScreen(from + Vec2{dx * static_cast<float>(i) / steps, 0}, 1));
        g.release();
        g.settle();
    }
};

}  // namespace

TEST_F(GalleryPage, WithNoPhotosAFriendlyPictureAndBothWaysOut) {
    openMenu();
    EXPECT_FALSE(shown("GalleryPage"));
    g.tap("GalleryButton");
    ASSERT_TRUE(shown("GalleryPage"));
    EXPECT_TRUE(shown("GalleryEmpty"));
    EXPECT_EQ(showing(), "");
    EXPECT_FALSE(shown("GalleryDamaged"));
    EXPECT_FALSE(shown("GalleryNext")) << "nothing to step through";
    EXPECT_FALSE(shown("GalleryPrevious"));
    g.tap("GalleryClose");
    EXPECT_FALSE(shown("GalleryPage"));

    // The back key closes the page and only the page; pressed again, on the
    // menu, it asks before leaving as ever.
    g.tap("GalleryButton");
    ASSERT_TRUE(shown("GalleryPage"));
    g.backKey();
    EXPECT_FALSE(shown("GalleryPage"));
    EXPECT_FALSE(shown("ExitPopBg"));
    g.frames(3);
    EXPECT_FALSE(shown("ExitPopBg"));
    g.backKey();
    EXPECT_TRUE(shown("ExitPopBg"));
    EXPECT_FALSE(shown("GalleryPage"));
}

TEST_F(GalleryPage, NewestFirstSteppedWithTheArrowsAndMashedAtTheEnds) {
    photo("frockshop-20260101-100000-001.png", 300);
    photo("frockshop-20260101-100500-001.png", 200);
    photo("frockshop-20260101-100500-002.png", 100);
    openMenu();
    g.tap("GalleryButton");
    EXPECT_EQ(traceEvents(g.trace(), "gallery_open").back()["photos"], 3);
    EXPECT_FALSE(shown("GalleryEmpty"));
    EXPECT_EQ(showing(), "frockshop-20260101-100500-002.png");
    EXPECT_FALSE(g.usable("GalleryPrevious")) << "nothing newer";
    EXPECT_TRUE(g.usable("GalleryNext"));

    g.tap("GalleryNext");
    g.settle();
    EXPECT_EQ(showing(), "frockshop-20260101-100500-001.png");
    EXPECT_TRUE(g.usable("GalleryPrevious"));
    g.tapTogether({"GalleryNext", "GalleryNext", "GalleryNext", "GalleryNext"});
    g.settle();
    EXPECT_EQ(showing(), "frockshop-20260101-100000-001.png") << "the oldest, and no further";
    EXPECT_FALSE(g.usable("GalleryNext"));
    g.tap("GalleryNext");
    EXPECT_EQ(showing(), "frockshop-20260101-100000-001.png");
    g.tap("GalleryPrevious");
    g.settle();
    EXPECT_EQ(showing(), "frockshop-20260101-100500-001.png");
    EXPECT_FLOAT_EQ(stageX(), 0) << "the photo glides back into its frame";

    // Closed and opened again: a photo taken meanwhile comes first.
    g.tap("GalleryClose");
    photo("frockshop-20260101-110000-001.png", 0);
    g.tap("GalleryButton");
    EXPECT_EQ(showing(), "frockshop-20260101-110000-001.png");
}

TEST_F(GalleryPage, ASwipeStepsOneWayOrTheOtherAndAShortOneSpringsBack) {
    photo("older.png", 200);
    photo("newer.png", 100);
    openMenu();
    g.tap("GalleryButton");
    ASSERT_EQ(showing(), "newer.png");

    swipe(0.3f);
    EXPECT_EQ(showing(), "newer.png") << "too short to step";
    EXPECT_FLOAT_EQ(stageX(), 0);
    swipe(2);
    EXPECT_EQ(showing(), "newer.png") << "nothing newer to the left";
    EXPECT_FLOAT_EQ(stageX(), 0);
    swipe(-2);
    EXPECT_EQ(showing(), "older.png");
    EXPECT_FLOAT_EQ(stageX(), 0);
    swipe(-2);
    EXPECT_EQ(showing(), "older.png") << "the oldest is the last";
    swipe(2);
    EXPECT_EQ(showing(), "newer.png");

    // Let go mid-swipe by closing with the back key: the page opens again
    // with the photo in its frame.
    const auto& cam = g.engine().camera();
    const Vec2 middle = g.world().find("GalleryStage")->position().xy();
    g.pressAt(cam.canvasToScreen(middle, 1));
    g.moveAt(cam.canvasToScreen(middle + Vec2{-1, 0}, 1));
    EXPECT_LT(stageX(), -0.5f) << "the photo follows the finger";
    g.backKey();
    g.release();
    EXPECT_FALSE(shown("GalleryPage"));
    g.tap("GalleryButton");
    EXPECT_FLOAT_EQ(stageX(), 0);
    EXPECT_EQ(showing(), "newer.png");
}

TEST_F(GalleryPage, ADamagedPhotoShowsASignInItsPlaceAndTheRestStillShow) {
    photo("first.png", 300);
    damaged("broken.png", 200);
    photo("last.png", 100);
    openMenu();
    g.tap("GalleryButton");
    EXPECT_EQ(showing(), "last.png");
    EXPECT_FALSE(shown("GalleryDamaged"));
    g.tap("GalleryNext");
    EXPECT_EQ(showing(), "");
    EXPECT_TRUE(shown("GalleryDamaged"));
    bool named = false;
    for (const auto& l : traceEvents(g.trace(), "log"))
        named |= l["text"].get<std::string>().find((folder() / "broken.png").string()) !=
                 std::string::npos;
    EXPECT_TRUE(named) << "the log names the damaged file";
    swipe(-2);
    EXPECT_EQ(showing(), "first.png") << "a swipe from the sign goes on";
    EXPECT_FALSE(shown("GalleryDamaged"));
    EXPECT_TRUE(fs::exists(folder() / "broken.png")) << "nothing is thrown away";
}

TEST_F(GalleryPage, DoesNotOpenOverTheExitDialog) {
    photo("one.png", 10);
    openMenu();
    const Vec2 button = g.engine().screenPointOf(*g.world().find("GalleryButton"));
    g.backKey();
    ASSERT_TRUE(shown("ExitPopBg"));
    g.pressAt(button);
    g.release();
    EXPECT_FALSE(shown("GalleryPage"));
    EXPECT_TRUE(shown("ExitPopBg"));
}
