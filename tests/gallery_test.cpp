// The main menu's gallery: the saved photos newest first, stepped through
// with the arrows or a swipe, a friendly picture when there are none and a
// gentle sign for a photo that cannot be read.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "PipeGuard.h"
#include "TestGame.h"
#include "platform/photo/PhotoAlbum.h"
#include "platform/scene/Object.h"
#include "platform/store/Store.h"

namespace fs = std::filesystem;
using frock::Vec2;

namespace {

class GalleryPage : public ::testing::Test {
  protected:
    explicit GalleryPage(bool live = false)
        : g(false, false, live ? TestGame::Mode::live : TestGame::Mode::headless) {}
    TestGame g;

    fs::path folder() { return g.dir() / "Pictures" / "Frockshop"; }
    void age(const fs::path& file, int seconds) {
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::seconds(seconds));
    }
    // A photo of one colour, `age` seconds old.
    fs::path photo(const std::string& name, int age, SDL_Color c = {200, 80, 80, 255}, int w = 96,
                   int h = 64) {
        fs::create_directories(folder());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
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
    // Whether a log line holds all of these.
    bool logged(const std::string& what, const std::string& why = "") {
        for (const auto& l : traceEvents(g.trace(), "log")) {
            const std::string text = l["text"];
            if (text.find(what) != std::string::npos && text.find(why) != std::string::npos)
                return true;
        }
        return false;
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
    EXPECT_TRUE(logged((folder() / "broken.png").string())) << "the log names the damaged file";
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

// A photo swapped for a named pipe while the page is open would wait for a
// writer for ever, and a gigabyte of a file would be read whole on the
// frame: both show the sign at once, named in the log.
TEST_F(GalleryPage, AFileThatCannotBeAPhotoShowsTheSignUnreadAndUnwaited) {
    photo("first.png", 400);
    const fs::path huge = photo("huge.png", 300);
    // Sparse: costs the disk nothing.
    fs::resize_file(huge, 1ull << 30);
    age(huge, 300);
    const fs::path pipe = photo("pipe.png", 200);
    photo("last.png", 100);
    openMenu();
    g.tap("GalleryButton");
    ASSERT_EQ(showing(), "last.png");
    fs::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);

    PipeGuard guard(pipe);
    g.tap("GalleryNext");
    EXPECT_FALSE(guard.hadToRelease()) << "the game waited on the pipe";
    EXPECT_TRUE(shown("GalleryDamaged"));
    EXPECT_TRUE(logged(pipe.string(), "named pipe"));
    g.tap("GalleryNext");
    EXPECT_TRUE(shown("GalleryDamaged"));
    EXPECT_EQ(showing(), "");
    EXPECT_TRUE(logged(huge.string(), "1073741824 bytes"));
    g.tap("GalleryNext");
    EXPECT_EQ(showing(), "first.png");
}

namespace {

class LiveGalleryPage : public GalleryPage {
  protected:
    LiveGalleryPage() : GalleryPage(true) {}
};

}  // namespace

// In a played game the page opens at once, its frame empty, and the photo
// comes when a worker has read and decoded it: a grown-up's own big picture
// in the folder does not hold the frame that opens the page.
TEST_F(LiveGalleryPage, OpensAtOnceAndThePhotoFollowsOnceDecoded) {
    photo("big.png", 10, {40, 90, 200, 255}, 4096, 4096);
    openMenu();
    g.tap("GalleryButton");
    ASSERT_TRUE(shown("GalleryPage"));
    EXPECT_EQ(showing(), "") << "decoded on the frame that opened the page";
    EXPECT_FALSE(shown("GalleryDamaged"));
    EXPECT_FALSE(shown("GalleryEmpty"));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (showing().empty() && std::chrono::steady_clock::now() < until) {
        g.frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(showing(), "big.png");
    EXPECT_FALSE(shown("GalleryDamaged"));
}

// The photos either arrow goes to are read and decoded while the one on show
// is looked at, so a step shows its photo without reading it: one changed in
// its bytes alone meanwhile still shows as it was read.
TEST_F(LiveGalleryPage, ThePhotosAStepGoesToAreReadAhead) {
    photo("oldest.png", 300, {20, 160, 60, 255});
    const fs::path middle = photo("middle.png", 200, {40, 90, 200, 255});
    photo("newest.png", 100);
    openMenu();
    g.tap("GalleryButton");
    frock::PhotoLoader& loader = g.engine().context().photos().loader();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while ((showing().empty() || !loader.ready(middle)) &&
           std::chrono::steady_clock::now() < until) {
        g.frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(showing(), "newest.png");
    ASSERT_TRUE(loader.ready(middle)) << "the next photo was not read ahead";

    // Spoilt behind the game's back, its size and time kept: read now, it
    // would show the damaged sign.
    const auto written = fs::last_write_time(middle);
    const std::string junk(static_cast<std::size_t>(fs::file_size(middle)), 'x');
    std::ofstream(middle, std::ios::binary | std::ios::trunc) << junk;
    fs::last_write_time(middle, written);
    g.tap("GalleryNext");
    while (showing() != "middle.png" && !shown("GalleryDamaged") &&
           std::chrono::steady_clock::now() < until) {
        g.frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(showing(), "middle.png");
    EXPECT_FALSE(shown("GalleryDamaged"));
}
