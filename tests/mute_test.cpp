// The menu's mute: music and sounds both silent, however the menu's popup
// steps their volumes, and still silent when the game is started again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "AdTestSupport.h"
#include "platform/audio/Audio.h"
#include "platform/store/Store.h"

using namespace frock;

namespace {

// The phone: one data folder for every start of the game in a test.
class Mute : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::remove_all(data_);
        std::filesystem::create_directories(data_);
    }
    void TearDown() override {
        engine_.reset();
        Registry::instance().resetStatics();
        std::filesystem::remove_all(data_.parent_path());
    }
    // Starts the game (again) and opens the menu, its buttons rolled in.
    Engine& start(bool consented = true) {
        engine_.reset();
        Registry::instance().resetStatics();
        EngineOptions o;
        o.assets = FROCK_TEST_ASSETS;
        o.dataDir = data_;
        o.headless = true;
        o.network = false;
        engine_ = std::make_unique<Engine>(o);
        // The advertising question answered, so its panel lies over nothing.
        engine_->store().setInt("ConsentSet", 0);
        if (consented) engine_->store().setInt("Consent", 1);
        engine_->openScene("1.MainScene");
        seconds(consented ? 1.7 : 1.2);
        return *engine_;
    }
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) engine_->frame(1.0f / 60.0f);
    }
    Object* find(const char* name) { return engine_->world().find(name); }
    void tap(const char* name) {
        Object* o = find(name);
        ASSERT_NE(o, nullptr) << name;
        const Vec2 p = engine_->screenPointOf(*o);
        engine_->input().push(Input::Kind::Press, p);
        seconds(1.0 / 60);
        engine_->input().push(Input::Kind::Release, p);
        seconds(1.0 / 60);
    }
    std::string picture() { return find("MuteBtn")->image->picture->name; }
    float heard(const char* name) { return engine_->audio().audibleVolume(*find(name)); }

    std::filesystem::path data_ = std::filesystem::temp_directory_path() /
                                  ("frock-mute-" + std::to_string(::getpid())) / "data";
    std::unique_ptr<Engine> engine_;
};

TEST_F(Mute, RemainsAcrossAStartOfTheGameAndASecondTapGivesTheSoundBack) {
    start();
    EXPECT_EQ(picture(), "menu_sound");
    EXPECT_GT(heard("BGMusic"), 0);
    tap("MuteBtn");
    EXPECT_EQ(heard("BGMusic"), 0);
    EXPECT_EQ(heard("SoundManager"), 0) << "the clicks too";
    EXPECT_EQ(picture(), "menu_muted");

    start();
    EXPECT_EQ(engine_->store().getInt("Muted"), 1);
    EXPECT_EQ(heard("BGMusic"), 0) << "the new start is silent from its first frame";
    EXPECT_EQ(picture(), "menu_muted");
    tap("PlayBtn");
    seconds(4);
    ASSERT_EQ(engine_->activeSceneName(), "2.LevelSelectionScene");
    EXPECT_EQ(heard("BGMusic"), 0) << "the music carried on into the next scene is silent too";
    tap("BackBtn");
    seconds(4);
    ASSERT_EQ(engine_->activeSceneName(), "1.MainScene");
    seconds(1.7);
    tap("MuteBtn");
    EXPECT_GT(heard("BGMusic"), 0);
    EXPECT_EQ(picture(), "menu_sound");

    start();
    EXPECT_GT(heard("BGMusic"), 0);
    EXPECT_EQ(engine_->store().getInt("Muted"), 0);
}

TEST_F(Mute, ThePopupsVolumeStepsDoNotUndoIt) {
    start();
    tap("MuteBtn");
    // With no consent stored the popup comes up again: it mutes the menu's
    // sources and sets their volumes back when accepted.
    engine_->store().setInt("Consent", 0);
    start(false);
    ASSERT_NE(find("PopUpAcceptBtn"), nullptr);
    tap("PopUpAcceptBtn");
    seconds(2);
    EXPECT_GT(find("SoundManager")->sound->volume, 0) << "the popup gave the volume back";
    for (Object* o : engine_->audio().activeSources(engine_->world()))
        EXPECT_EQ(engine_->audio().audibleVolume(*o), 0) << o->name();
    EXPECT_EQ(picture(), "menu_muted");
}

TEST_F(Mute, AStoredValueOtherThanOnePlays) {
    for (int stored : {0, 2, -1}) {
        start();
        engine_->store().setInt("Muted", stored);
        start();
        EXPECT_GT(heard("BGMusic"), 0) << stored;
    }
}

// The menu's corner buttons, the mute and the gallery, go and come back with
// the menu's other buttons whenever a popup or a dialog lies over the menu.
TEST_F(Mute, TheCornerButtonsHideAndComeBackWithTheMenusOtherButtons) {
    const char* corner[] = {"MuteBtn", "GalleryButton"};
    auto expectShown = [&](bool on, const char* when) {
        for (const char* b : corner) EXPECT_EQ(find(b) != nullptr, on) << b << " " << when;
    };
    start(false);  // the first start's popup
    expectShown(false, "while the popup decides");
    ASSERT_NE(find("PopUpAcceptBtn"), nullptr);
    tap("PopUpAcceptBtn");
    expectShown(true, "once it is accepted");
    engine_->input().setBackHeld(true);
    seconds(1.0 / 60);
    engine_->input().setBackHeld(false);
    seconds(1.0 / 60);
    ASSERT_TRUE(find("ExitPopBg"));
    expectShown(false, "under the exit dialog");
    tap("ExitNoBtn");
    expectShown(true, "after its no");
    tap("PrivacyBtn");
    tap("PrivacyAgainBtn");  // the popup again, from the privacy page
    expectShown(false, "under the popup asked again");
    tap("PopUpAcceptBtn");
    expectShown(true, "once it is accepted again");
}

}  // namespace
