// The grown-ups' page: behind the menu's three-second hold, its volumes slid
// by the finger, full screen, "stay in the game" and the photos' folder, all
// kept for the next start, and said on the page when they cannot be.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "AdTestSupport.h"
#include "StoreChild.h"
#include "platform/audio/Audio.h"
#include "platform/store/Store.h"

using namespace frock;

namespace {

// A family's computer: one data folder for every start of the game in a test.
class GrownUpsPage : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    void TearDown() override {
        engine_.reset();
        Registry::instance().resetStatics();
        std::filesystem::remove_all(root_);
    }
    // Starts the game (again) on the menu of a returning player, its buttons
    // rolled in.
    void start() {
        engine_.reset();
        Registry::instance().resetStatics();
        EngineOptions o;
        o.assets = FROCK_TEST_ASSETS;
        o.dataDir = data_;
        o.picturesDir = root_ / "My Pictures" / "Frockshop";
        o.headless = true;
        o.network = false;
        o.tracePath = (root_ / "trace.jsonl").string();
        engine_ = std::make_unique<Engine>(o);
        engine_->store().setInt("Consent", 1);
        engine_->store().setInt("ConsentSet", 0);
        engine_->openScene("1.MainScene");
        seconds(3.2);
    }
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) engine_->frame(1.0f / 60.0f);
    }
    Object* find(const std::string& name) { return engine_->world().find(name); }
    bool shown(const std::string& name) { return find(name) != nullptr; }
    // Where the finger lands on an object, `offset` canvas units from its middle.
    Vec2 at(const std::string& name, Vec2 offset = {}) {
        Object* o = find(name);
        EXPECT_NE(o, nullptr) << name << " is not on screen";
        return o ? engine_->screenPointOf(*o, offset) : Vec2{};
    }
    void finger(Input::Kind kind, Vec2 screen) {
        engine_->input().push(kind, screen);
        seconds(1.0 / 60);
    }
    void tap(const std::string& name) {
        const Vec2 p = at(name);
        finger(Input::Kind::Press, p);
        finger(Input::Kind::Release, p);
    }
    // Presses at `from`, slides to `to` in ten steps and lets go there.
    void slide(Vec2 from, Vec2 to) {
        finger(Input::Kind::Press, from);
        for (int i = 1; i <= 10; ++i)
            finger(Input::Kind::Move, from + (to - from) * (static_cast<float>(i) / 10));
        finger(Input::Kind::Release, to);
    }
    void backKey() {
        engine_->input().setBackHeld(true);
        seconds(1.0 / 60);
        engine_->input().setBackHeld(false);
        seconds(1.0 / 60);
    }
    // The grown-up's hold on the menu's button, and the page it opens.
    void openPage() {
        finger(Input::Kind::Press, at("GrownUpsBtn"));
        seconds(3.1);
        finger(Input::Kind::Release, engine_->input().pointer());
        ASSERT_TRUE(shown("GrownUpsClose"));
    }
    float heard(const std::string& name) { return engine_->audio().audibleVolume(*find(name)); }
    std::string picture(const std::string& name) { return find(name)->image->picture->name; }
    std::string trace() {
        engine_->trace().flush();
        std::ifstream in(root_ / "trace.jsonl");
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::filesystem::path root_ =
        std::filesystem::temp_directory_path() / ("frock-grownups-" + std::to_string(::getpid()));
    std::filesystem::path data_ = root_ / "data";
    std::unique_ptr<Engine> engine_;
};

// Along the sliders' tracks, in canvas units from the middle to either end.
constexpr float kTravel = 1.45f;

TEST_F(GrownUpsPage, TheVolumesFollowTheFingerAndAreHeardAtTheirLevelFromTheNextStart) {
    start();
    const float music = heard("BGMusic"), click = heard("SoundManager");
    ASSERT_GT(music, 0);
    openPage();
    // The finger goes down on the knob at the full end and slides a
    // quarter of the way back, straying off the track as it goes.
    slide(at("MusicSlider", {kTravel, 0}), at("MusicSlider", {-kTravel / 2, 0.6f}));
    EXPECT_NEAR(heard("BGMusic"), music * 0.25f, 0.01f);
    EXPECT_NEAR(heard("SoundManager"), click, 0.001f) << "the sounds keep theirs";
    EXPECT_NEAR(find("MusicKnob")->position().x - find("MusicSlider")->position().x, -kTravel / 2,
                0.01f);
    // Slid past the left end: silent, and no further.
    slide(at("SoundSlider", {0.5f, 0}), at("SoundSlider", {-kTravel - 2, 0}));
    EXPECT_EQ(heard("SoundManager"), 0);
    EXPECT_NEAR(find("SoundKnob")->position().x - find("SoundSlider")->position().x, -kTravel,
                0.01f);
    EXPECT_EQ(engine_->store().getInt("MusicVolume"), 25);
    EXPECT_EQ(engine_->store().getInt("SoundVolume"), 0);
    // A tap on the track puts the level there.
    const Vec2 p = at("SoundSlider", {kTravel / 2, 0});
    finger(Input::Kind::Press, p);
    finger(Input::Kind::Release, p);
    EXPECT_EQ(engine_->store().getInt("SoundVolume"), 75);
    EXPECT_NEAR(heard("SoundManager"), click * 0.75f, 0.01f);
    // One write a slide, when the finger lifts, not one a step.
    int writes = 0;
    for (const auto& pref : traceEvents(trace(), "pref")) writes += pref["key"] == "SoundVolume";
    EXPECT_EQ(writes, 2);

    start();
    EXPECT_NEAR(heard("BGMusic"), music * 0.25f, 0.01f) << "from the menu's first frames";
    EXPECT_NEAR(heard("SoundManager"), click * 0.75f, 0.01f);
    // The mute still silences both, and gives back the grown-up's levels.
    tap("MuteBtn");
    EXPECT_EQ(heard("BGMusic"), 0);
    tap("MuteBtn");
    EXPECT_NEAR(heard("BGMusic"), music * 0.25f, 0.01f);
    openPage();
    EXPECT_NEAR(find("MusicKnob")->position().x - find("MusicSlider")->position().x, -kTravel / 2,
                0.01f)
        << "the knob where it was left";
}

TEST_F(GrownUpsPage, FullScreenAndStayInTheGameAreKeptAndTheBackKeyNoLongerOffersToLeave) {
    start();
    // As today by default: the back key asks before leaving.
    backKey();
    ASSERT_TRUE(shown("ExitPopBg"));
    tap("ExitNoBtn");
    openPage();
    EXPECT_EQ(picture("FullScreenSwitch"), "toggle_off");
    EXPECT_EQ(picture("StaySwitch"), "toggle_off");
    tap("FullScreenSwitch");
    tap("StaySwitch");
    EXPECT_EQ(picture("FullScreenSwitch"), "toggle_on");
    EXPECT_EQ(picture("StaySwitch"), "toggle_on");
    EXPECT_TRUE(engine_->fullscreen());
    backKey();
    EXPECT_FALSE(shown("GrownUpsPage")) << "the back key still closes the page";

    start();
    EXPECT_TRUE(engine_->fullscreen()) << "full screen from the start";
    struct Where {
        const char* what;
        std::function<void()> reach;
        const char* dialog;
    } places[] = {
        {"the menu", [] {}, "ExitPopBg"},
        {"an activity",
         [&] {
             engine_->openScene("3.TailorShopScene");
             seconds(1);
         },
         "BackDialog"},
    };
    for (const Where& w : places) {
        SCOPED_TRACE(w.what);
        w.reach();
        const std::string scene = engine_->activeSceneName();
        for (int i = 0; i < 3; ++i) backKey();
        seconds(1);
        EXPECT_FALSE(shown(w.dialog)) << "a child cannot leave by the back key";
        EXPECT_EQ(engine_->activeSceneName(), scene);
    }

    engine_->store().setInt("StayInGame", 0);
    engine_->openScene("3.TailorShopScene");
    seconds(1);
    backKey();
    EXPECT_TRUE(shown("BackDialog")) << "off again, the way back is offered again";
}

TEST_F(GrownUpsPage, AStoreThatCannotBeWrittenKeepsTheChoicesForThisRunAndSaysSo) {
    // A file where the data folder should be: the store runs in memory.
    std::ofstream(root_ / "not a folder") << "x";
    data_ = root_ / "not a folder" / "data";
    start();
    openPage();
    EXPECT_TRUE(shown("NotKeptNote"));
    tap("StaySwitch");
    EXPECT_EQ(picture("StaySwitch"), "toggle_on");
    tap("GrownUpsClose");
    backKey();
    EXPECT_FALSE(shown("ExitPopBg")) << "the choice holds for this run";

    start();
    backKey();
    EXPECT_TRUE(shown("ExitPopBg")) << "and only for this run";

    // A store that can be written says nothing.
    data_ = root_ / "data";
    start();
    openPage();
    EXPECT_FALSE(shown("NotKeptNote"));
}

// A family's saved settings in a folder the player may read but not write
// (another user's): what was kept is read, a new choice holds for the run,
// and the page says it will not be kept. Run as that other user in a child,
// since root may write anywhere.
TEST_F(GrownUpsPage, AReadOnlyStoreIsReadAndItsPageSaysTheChoicesAreNotKept) {
    start();
    engine_->store().setInt("StayInGame", 1);
    engine_.reset();
    std::filesystem::permissions(root_, std::filesystem::perms::all);
    std::filesystem::permissions(
        data_, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                   std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                   std::filesystem::perms::others_exec);
    Child child([&](const Child::Say& say) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 77;
        // The photos and the trace somewhere this user may write.
        root_ = std::filesystem::temp_directory_path() /
                ("frock-grownups-nobody-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_);
        start();
        openPage();
        say(std::string("stay ") + picture("StaySwitch"));
        say(std::string("note ") + (shown("NotKeptNote") ? "shown" : "hidden"));
        tap("StaySwitch");
        say(std::string("then ") + picture("StaySwitch"));
        engine_.reset();
        std::filesystem::remove_all(root_);
        return 0;
    });
    const Child::Result r = child.finish();
    if (r.status == 77) GTEST_SKIP() << "cannot become another user here";
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.said, "stay toggle_on\nnote shown\nthen toggle_off\n");
    start();
    EXPECT_EQ(engine_->store().getInt("StayInGame"), 1) << "the folder was left as it was";
}

TEST_F(GrownUpsPage, ShowsWhereThePhotosGoAndOpensThatFolder) {
    start();
    openPage();
    const std::filesystem::path folder = root_ / "My Pictures" / "Frockshop";
    EXPECT_EQ(find("PhotosFolderText")->text->text, folder.string());
    // No photo yet: the folder it will be in is not there, so the one
    // holding it opens.
    std::filesystem::create_directories(folder.parent_path());
    tap("PhotosFolderBtn");
    std::filesystem::create_directories(folder);
    tap("PhotosFolderBtn");
    std::vector<std::string> urls;
    for (const auto& u : traceEvents(trace(), "open_url")) urls.push_back(u["url"]);
    const std::string base = "file://" + root_.string() + "/My%20Pictures";
    EXPECT_EQ(urls, (std::vector<std::string>{base, base + "/Frockshop"}));
}

}  // namespace
