/*
 * Steps the sound code by hand through plays, stops, switches and removals, and checks what still
 * sounds. A global environment writes the clips to a temporary folder before any test runs, and
 * the tests read them from there. Stage joins an Audio to a World, counts the starts its observer
 * hears, and moves time in fixed frames, so nothing waits on a real clock. The table tests set up
 * one source, run the row's action, then compare the playing state. Many tests run both with and
 * without a device, since the two must agree.
 */
#include "platform/audio/Audio.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/scene/Object.h"
#include "platform/scene/World.h"

namespace fs = std::filesystem;
using frock::Audio;
using frock::Object;
using frock::World;

namespace {

// Five frames of kFrame: cases that wait 0.2 s find the tone still playing, and those that wait
// 0.3 s find it over.
constexpr double kToneSeconds = 0.25;
constexpr double kLongSeconds = 1.0;
constexpr float kFrame = 0.05f;

// A 440 Hz sine as mono 16-bit PCM, the RIFF header laid out by hand.
std::string sineWav(double seconds, std::uint32_t rate) {
    // Rounds rather than truncates: 0.25 s at 22050 is 5512.5, which becomes 5513 frames, a
    // fraction of a millisecond over the nominal length.
    const auto frames = static_cast<std::uint32_t>(std::lround(seconds * rate));
    std::string out;
    // Writes the low byte first, as RIFF wants, whatever the machine's own byte order: put(16, 4)
    // gives 10 00 00 00 in hex.
    auto put = [&out](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    out += "RIFF";
    // The RIFF size counts what follows this field: 4 bytes for WAVE, 24 for the format chunk, 8
    // for the data header, then two per frame.
    put(36 + frames * 2, 4);
    out += "WAVEfmt ";
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(rate, 4);
    // Bytes per second, then bytes per frame, then bits per sample; the three must agree with mono
    // 16-bit samples.
    put(rate * 2, 4);
    put(2, 2);
    put(16, 2);
    out += "data";
    put(frames * 2, 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        // The product starts from a double, so the unsigned frame counter is never multiplied as
        // an integer and cannot wrap.
        const double s = std::sin(2 * M_PI * 440 * i / rate);
        // Going through int16_t first keeps the sign bits of negative samples: -8000 becomes
        // 0xE0C0 and is written as C0 E0.
        put(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(8000 * s))), 2);
    }
    return out;
}

void writeFile(const fs::path& path, const std::string& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete when the function returns.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Empty until the environment's SetUp fills it in, so it may be used from inside tests but not
// from static initialisers.
fs::path& soundDir() {
    static fs::path dir;
    return dir;
}

// The clips every test plays: a short tone at a rate the mixer must convert, a long one at
// the mixer's own rate, and a file that only starts like a WAV.
class SoundFolder : public ::testing::Environment {
  public:
    void SetUp() override {
        // Has to be in place before the first Audio opens a device; the final test changes it for
        // a moment and must put it back.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        soundDir() = fs::temp_directory_path() / ("frock-audio-" + std::to_string(::getpid()));
        fs::remove_all(soundDir());
        // Creates the sound folder too, and in it a directory with a clip's file name, which
        // hasClip must not take for a clip.
        fs::create_directories(soundDir() / "folder.wav");
        writeFile(soundDir() / "tone.wav", sineWav(kToneSeconds, 22050));
        writeFile(soundDir() / "long.wav", sineWav(kLongSeconds, 44100));
        // Thirty bytes end halfway through the bytes-per-second field, so the file opens with
        // valid RIFF and WAVE marks but has no complete format chunk and no samples.
        writeFile(soundDir() / "broken.wav", sineWav(kToneSeconds, 22050).substr(0, 30));
    }
    void TearDown() override {
        // The error_code overload does not throw, so a folder that cannot be deleted does not fail
        // the run.
        std::error_code ec;
        fs::remove_all(soundDir(), ec);
    }
};

// The variable exists so that the call runs during static initialisation, ahead of RUN_ALL_TESTS.
// GoogleTest takes ownership of the environment and deletes it.
const auto* const kSoundFolder = ::testing::AddGlobalTestEnvironment(new SoundFolder);

int occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    // Moves on by one character after a match, so overlapping matches count too: "aa" occurs twice
    // in "aaa".
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// A world with sound sources on it, wired as the engine wires it.
class Stage {
  public:
    // Both callbacks capture this, so a Stage has to stay where it was built and must not be
    // copied or moved.
    explicit Stage(bool device) : audio(soundDir(), device) {
        world.setOnDestroy([this](Object& o) { audio.forget(o); });
        audio.setPlayObserver([this](const Object& o) { ++started[o.name()]; });
    }

    // Only prepares the source; nothing plays until a test calls play or runs a frame with
    // playOnEnable set. Loop and the other settings keep their defaults.
    Object& source(const std::string& name, const std::string& clip = "tone") {
        Object& o = world.create(name);
        o.sound = std::make_unique<frock::SoundSource>();
        o.sound->clip = clip;
        return o;
    }

    // Frames of 50 ms; no time at all still runs one frame.
    void advance(double seconds) {
        // A frame of zero length lets update notice hidden, shown or removed objects without
        // moving any clip forward.
        if (seconds <= 0) return audio.update(world, 0);
        // Rounding matters because 0.05f is slightly more than 0.05: 0.1 / kFrame is just under 2,
        // and truncation would run one frame instead of two. A time under half a frame, such as
        // 0.02, runs none.
        for (long i = std::lround(seconds / kFrame); i > 0; --i) audio.update(world, kFrame);
    }

    // How long the clip plays on a fresh source, to the millisecond.
    double measure(const std::string& clip) {
        // The updates below step the whole world, so other sources on the stage move on as well
        // while this one is measured.
        Object& o = source("measured-" + clip, clip);
        audio.play(o);
        int ms = 0;
        // Counts one-millisecond updates until the source falls silent. A clip that never starts
        // measures 0, and the cap ends the loop at 10 s for one that does not stop.
        while (audio.isPlaying(o) && ms < 10000) {
            audio.update(world, 0.001f);
            ++ms;
        }
        // Removed and flushed at once, so that the next measurement does not find this source
        // still in the world.
        o.remove();
        world.flushRemovals();
        return ms / 1000.0;
    }

    // Declared before the world and therefore destroyed after it, so a destroy callback fired
    // while the world goes down still finds a live Audio.
    Audio audio;
    World world;
    std::map<std::string, int> started;
};

// One row of the table: the settings given to the source before anything happens, the steps to
// take, and whether it should be playing right after them.
struct PlayCase {
    const char* name;
    bool loop;
    bool playOnEnable;
    std::function<void(Stage&, Object&)> act;
    bool playing;
};

struct VolumeCase {
    float given;
    float kept;
};

// The source's clip is the 0.25 s tone unless a row changes it. Names end up in the test names, so
// they must be unique and made of letters, digits or underscores.
const PlayCase kPlayCases[] = {
    {"PlaysThroughItsClip", false, false,
     [](Stage& s, Object& o) {
         s.audio.play(o);
         s.advance(0.2);
     },
     true},
    {"IsSilentOnceItsClipHasPassed", false, false,
     [](Stage& s, Object& o) {
         s.audio.play(o);
         s.advance(0.3);
     },
     false},
    {"LoopPlaysOnPastItsClip", true, false,
     [](Stage& s, Object& o) {
         s.audio.play(o);
         // Eight times the length of the tone, so only looping can explain a source that still
         // plays.
         s.advance(2.0);
     },
     true},
    {"StopSilencesAtOnce", false, false,
     [](Stage& s, Object& o) {
         s.audio.play(o);
         s.audio.stop(o);
     },
     false},
    {"StopEndsALoop", true, false,
     [](Stage& s, Object& o) {
         s.audio.play(o);
         s.advance(0.5);
         s.audio.stop(o);
     },
     false},
    {"PlayAgainStartsFromTheBeginning", false, false,
     [](Stage& s, Object& o) {
         s.audio.play(o);
         s.advance(0.2);
         // 0.4 s pass in all, more than the tone lasts; it still plays only if this call set it
         // back to the start.
         s.audio.play(o);
         s.advance(0.2);
     },
     true},
    {"ReplayedWithAShorterClipEndsWithIt", false, false,
     [](Stage& s, Object& o) {
         o.sound->clip = "long";
         s.audio.play(o);
         s.advance(0.1);
         // The second play must take the new clip's length: the tone ends at 0.35 s and the check
         // comes at 0.4 s, while the long clip's length would carry it to 1.1 s.
         o.sound->clip = "tone";
         s.audio.play(o);
         s.advance(0.3);
     },
     false},
    {"LoopTurnedOffFinishesItsPass", true, false,
     [](Stage& s, Object& o) {
         s.audio.play(o);
         s.advance(0.3);
         // Switched off at 0.3 s, in the second pass. That pass runs to 0.5 s, so the source still
         // plays at 0.4 s here and is silent at 0.6 s in the next case.
         o.sound->loop = false;
         s.advance(0.1);
     },
     true},
    {"LoopTurnedOffThenEnds", true, false,
     [](Stage& s, Object& o) {
         s.audio.play(o);
         s.advance(0.3);
         o.sound->loop = false;
         s.advance(0.3);
     },
     false},
    {"DisabledSourceIgnoresPlay", false, false,
     [](Stage& s, Object& o) {
         s.audio.setEnabled(o, false);
         s.audio.play(o);
     },
     false},
    {"SwitchingOffSilences", true, false,
     [](Stage& s, Object& o) {
         s.audio.play(o);
         s.audio.setEnabled(o, false);
     },
     false},
    {"SwitchingOnPlaysWhenSetTo", false, true,
     [](Stage& s, Object& o) {
         s.audio.setEnabled(o, false);
         // No frame follows, so setEnabled itself has to start the clip rather than leave it to
         // the next update.
         s.audio.setEnabled(o, true);
     },
     true},
    {"SwitchingOnStaysSilentOtherwise", false, false,
     [](Stage& s, Object& o) {
         s.audio.setEnabled(o, false);
         s.audio.setEnabled(o, true);
         // Gives update a chance to start the source, which it must not do without playOnEnable.
         s.advance(0);
     },
     false},
    {"SwitchingOnWhatIsOnDoesNotRestart", false, true,
     [](Stage& s, Object& o) {
         s.audio.setEnabled(o, false);
         s.audio.setEnabled(o, true);
         s.advance(0.2);
         // At 0.3 s the tone is over if this call did nothing; a restart at 0.2 s would keep it
         // playing until 0.45 s.
         s.audio.setEnabled(o, true);
         s.advance(0.1);
     },
     false},
    {"PlayOnEnableStartsWithItsScene", false, true, [](Stage& s, Object&) { s.advance(0); }, true},
    {"PlayOnEnableStartsWhenShownAgain", false, true,
     [](Stage& s, Object& o) {
         s.advance(0.3);
         o.setActive(false);
         // The hidden state needs a frame of its own. Hidden and shown again between two updates,
         // the object would look unchanged to the second one.
         s.advance(0);
         o.setActive(true);
         s.advance(0);
     },
     true},
    {"PlayOnEnableWaitsWhileSwitchedOff", false, true,
     [](Stage& s, Object& o) {
         o.sound->setInitiallyEnabled(false);
         s.advance(0);
     },
     false},
    {"HiddenObjectFallsSilent", true, false,
     [](Stage& s, Object& o) {
         s.audio.play(o);
         o.setActive(false);
         s.advance(0);
     },
     false},
    {"ObjectUnderAHiddenParentFallsSilent", true, false,
     [](Stage& s, Object& o) {
         Object& parent = s.world.create("parent");
         o.setParent(&parent);
         s.audio.play(o);
         parent.setActive(false);
         s.advance(0);
     },
     false},
    {"RemovedObjectFallsSilent", true, false,
     [](Stage& s, Object& o) {
         s.audio.play(o);
         o.remove();
         // remove only marks the object; it stays valid until flushRemovals, which the test body
         // calls after its checks.
         s.advance(0);
     },
     false},
    {"HiddenObjectIgnoresPlay", false, false,
     [](Stage& s, Object& o) {
         o.setActive(false);
         s.audio.play(o);
     },
     false},
    {"OneShotKeepsASilentSourcePlaying", false, false,
     [](Stage& s, Object& o) {
         // The source's own clip is never started here, so the one-shot alone has to make it count
         // as playing.
         s.audio.playOneShot(o, "long");
         s.advance(0.5);
     },
     true},
    {"OneShotOutlastingTheClipKeepsItPlaying", false, false,
     [](Stage& s, Object& o) {
         s.audio.play(o);
         s.audio.playOneShot(o, "long");
         s.advance(0.5);
     },
     true},
    {"ShortOneShotDoesNotCutALongOneShort", false, false,
     [](Stage& s, Object& o) {
         s.audio.playOneShot(o, "long");
         // The source must last as long as its longest one-shot: the tone is over at 0.25 s, but
         // the long one runs to 1 s.
         s.audio.playOneShot(o, "tone");
         s.advance(0.5);
     },
     true},
    {"OneShotOfItsOwnClipEndsWithIt", false, false,
     [](Stage& s, Object& o) {
         // Without a clip name the one-shot takes the source's own clip, here the tone.
         s.audio.playOneShot(o);
         s.advance(0.3);
     },
     false},
    {"StopEndsOneShotsToo", false, false,
     [](Stage& s, Object& o) {
         s.audio.playOneShot(o, "long");
         s.audio.stop(o);
     },
     false},
    {"DisabledSourceIgnoresOneShots", false, false,
     [](Stage& s, Object& o) {
         s.audio.setEnabled(o, false);
         s.audio.playOneShot(o, "long");
     },
     false},
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside the type;
// otherwise a failing case is printed as raw bytes.
void PrintTo(const PlayCase& c, std::ostream* os) {
    *os << c.name;
}

void PrintTo(const VolumeCase& c, std::ostream* os) {
    *os << c.given;
}

// Each case runs without a device and on SDL's dummy device, where the mixer really plays.
class PlayState : public ::testing::TestWithParam<std::tuple<PlayCase, bool>> {};

TEST_P(PlayState, FollowsWhatWasDone) {
    const auto& [c, device] = GetParam();
    Stage stage(device);
    Object& o = stage.source("source");
    o.sound->loop = c.loop;
    o.sound->playOnEnable = c.playOnEnable;
    c.act(stage, o);
    EXPECT_EQ(stage.audio.isPlaying(o), c.playing);
    // The component reports its state separately from Audio, and the two must not drift apart.
    EXPECT_EQ(o.sound->playing(), c.playing);
    stage.world.flushRemovals();
}

INSTANTIATE_TEST_SUITE_P(Audio, PlayState,
                         ::testing::Combine(::testing::ValuesIn(kPlayCases), ::testing::Bool()),
                         [](const auto& info) {
                             // Gives names such as StopEndsALoop_Device, so a failure shows which
                             // of the two runs broke.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_Device" : "_Silent");
                         });

TEST(AudioObserver, HearsEachStartFromSilenceOnce) {
    Stage stage(false);
    Object& effect = stage.source("effect");
    Object& music = stage.source("music");
    music.sound->loop = true;
    Object& scissors = stage.source("scissors");
    scissors.sound->playOnEnable = true;

    stage.audio.play(effect);
    stage.audio.play(effect);                 // restarted while playing
    stage.audio.playOneShot(effect, "long");  // over what it plays
    stage.audio.play(music);
    stage.advance(0.1);  // scissors start with the scene
    EXPECT_EQ(stage.started,
              (std::map<std::string, int>{{"effect", 1}, {"music", 1}, {"scissors", 1}}));

    stage.advance(3.0);  // effect and scissors run out; the music loops on
    // The effect has been silent since its long one-shot ended, so this one-shot is a start from
    // silence and raises its count to 2.
    stage.audio.playOneShot(effect);
    stage.audio.setEnabled(scissors, true);  // already on
    scissors.setActive(false);
    // Each change of visibility gets its own frame, so that update sees the scissors go and come
    // back and starts them a second time.
    stage.advance(0);
    scissors.setActive(true);
    stage.advance(0);
    EXPECT_EQ(stage.started,
              (std::map<std::string, int>{{"effect", 2}, {"music", 1}, {"scissors", 2}}));
}

TEST(AudioObserver, IgnoredCallsAreNotStarts) {
    Stage stage(false);
    Object& off = stage.source("off");
    stage.audio.setEnabled(off, false);
    Object& hidden = stage.source("hidden");
    hidden.setActive(false);
    Object& silent = stage.source("silent", "nothing");
    ::testing::internal::CaptureStderr();
    // The first two sources refuse both calls. The third fails only on its own missing clip and
    // then starts the tone, which is the single start expected.
    for (Object* o : {&off, &hidden, &silent}) {
        stage.audio.play(*o);
        stage.audio.playOneShot(*o, "tone");
    }
    stage.audio.playOneShot(silent, "nothing");
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(stage.started, (std::map<std::string, int>{{"silent", 1}}));
    EXPECT_TRUE(stage.audio.isPlaying(silent));  // the one-shot "tone" did play
}

class Volume : public ::testing::TestWithParam<std::tuple<VolumeCase, bool>> {};

TEST_P(Volume, StaysWithinSilenceAndFull) {
    const auto& [c, device] = GetParam();
    Stage stage(device);
    Object& o = stage.source("source");
    o.sound->loop = true;
    stage.audio.play(o);
    stage.audio.playOneShot(o, "long");
    // Set after both sounds have started, so the change reaches a source already playing. NaN has
    // its own case because it compares false with both limits and would slip through a plain
    // clamp. A volume of 0 still counts as playing.
    stage.audio.setVolume(o, c.given);
    EXPECT_FLOAT_EQ(o.sound->volume, c.kept);
    EXPECT_TRUE(stage.audio.isPlaying(o));
}

INSTANTIATE_TEST_SUITE_P(
    Audio, Volume,
    ::testing::Combine(::testing::Values(VolumeCase{0.4f, 0.4f}, VolumeCase{1.7f, 1.0f},
                                         VolumeCase{-0.3f, 0.0f},
                                         VolumeCase{std::numeric_limits<float>::infinity(), 1.0f},
                                         VolumeCase{std::numeric_limits<float>::quiet_NaN(), 0.0f}),
                       ::testing::Bool()));

TEST(AudioSources, ObjectsWithoutASoundAreLeftAlone) {
    Stage stage(true);
    Object& plain = stage.world.create("plain");
    stage.audio.play(plain);
    stage.audio.playOneShot(plain, "tone");
    stage.audio.setEnabled(plain, true);
    stage.audio.setVolume(plain, 0.5f);
    stage.audio.stop(plain);
    stage.advance(0.1);
    EXPECT_FALSE(stage.audio.isPlaying(plain));
    EXPECT_FALSE(plain.sound);
    EXPECT_TRUE(stage.audio.activeSources(stage.world).empty());
    EXPECT_TRUE(stage.started.empty());
}

TEST(AudioSources, ASoundTakenOffWhilePlayingIsDropped) {
    Stage stage(true);
    Object& o = stage.source("source");
    o.sound->loop = true;
    stage.audio.play(o);
    stage.audio.playOneShot(o, "long");
    // The component goes while its loop and one-shot are running. The frame after it lets update
    // drop them, so the new component on the same object does not inherit a playing state.
    o.sound.reset();
    stage.advance(0.1);
    o.sound = std::make_unique<frock::SoundSource>();
    o.sound->clip = "tone";
    stage.advance(0.1);
    EXPECT_FALSE(stage.audio.isPlaying(o));
    stage.audio.play(o);
    EXPECT_TRUE(stage.audio.isPlaying(o));
}

TEST(AudioSources, ActiveSourcesAreTheShownEnabledOnesInOrder) {
    Stage stage(false);
    Object& first = stage.source("first");
    stage.world.create("no sound");
    Object& off = stage.source("off");
    stage.audio.setEnabled(off, false);
    Object& hidden = stage.source("hidden");
    hidden.setActive(false);
    Object& parent = stage.world.create("hidden parent");
    parent.setActive(false);
    stage.source("under hidden parent").setParent(&parent);
    Object& kept = stage.source("kept");
    // A kept object is listed after the scene's own, so it comes behind "last" although it was
    // made earlier.
    stage.world.keep(kept);
    Object& last = stage.source("last");
    Object& gone = stage.source("gone");
    // Marked but not yet flushed, and already left out of the list.
    gone.remove();

    EXPECT_EQ(stage.audio.activeSources(stage.world), (std::vector<Object*>{&first, &last, &kept}));
    stage.world.flushRemovals();
}

TEST(AudioSources, RemovedPlayingObjectsAreForgotten) {
    Stage stage(true);
    // Sixty objects, each with a loop and a one-shot, come and go under repeated names. Anything
    // held on to after a removal would pile up before the fresh source plays.
    for (int round = 0; round < 3; ++round) {
        std::vector<Object*> made;
        for (int i = 0; i < 20; ++i) {
            Object& o = stage.source(std::string("s").append(std::to_string(i)));
            o.sound->loop = true;
            stage.audio.play(o);
            stage.audio.playOneShot(o, "long");
            made.push_back(&o);
        }
        for (Object* o : made) o->remove();
        stage.advance(0.05);
        stage.world.flushRemovals();
    }
    Object& fresh = stage.source("fresh");
    stage.audio.play(fresh);
    stage.advance(0.1);
    EXPECT_TRUE(stage.audio.isPlaying(fresh));
}

TEST(AudioClips, HasClipFindsOnlySoundFiles) {
    Audio audio(soundDir(), false);
    EXPECT_TRUE(audio.hasClip("tone"));
    EXPECT_TRUE(audio.hasClip("broken"));  // it is there, it just does not play
    EXPECT_FALSE(audio.hasClip("nothing"));
    EXPECT_FALSE(audio.hasClip(""));
    EXPECT_FALSE(audio.hasClip("folder"));
    // Leads out of the folder and back to the real tone.wav, so the refusal is about the path
    // leaving the folder and not about a missing file.
    const std::string outside = "../" + soundDir().filename().string() + "/tone";
    EXPECT_FALSE(audio.hasClip(outside));
}

class BadClip : public ::testing::TestWithParam<const char*> {};

TEST_P(BadClip, IsReportedOnceAndPlaysNothing) {
    const std::string clip = GetParam();
    Stage stage(true);
    Object& bad = stage.source("bad", clip);
    Object& good = stage.source("good");
    good.sound->loop = true;
    stage.audio.play(good);
    Object& replaced = stage.source("replaced");
    stage.audio.play(replaced);

    ::testing::internal::CaptureStderr();
    stage.audio.play(bad);
    stage.audio.play(bad);
    stage.audio.playOneShot(bad);
    stage.audio.playOneShot(good, clip);
    // The source is sounding the tone when its clip is swapped; play has to stop the tone even
    // though the new clip cannot start.
    replaced.sound->clip = clip;
    stage.audio.play(replaced);
    stage.advance(0.1);
    const std::string log = ::testing::internal::GetCapturedStderr();

    // Five attempts at the clip leave one message. The quotes in the search keep other uses of the
    // word from counting.
    EXPECT_EQ(occurrences(log, "\"" + clip + "\""), 1) << log;
    EXPECT_NE(log.find(soundDir().string()), std::string::npos) << log;
    EXPECT_FALSE(stage.audio.isPlaying(bad));
    EXPECT_TRUE(stage.audio.isPlaying(good));       // a bad one-shot leaves what plays alone
    EXPECT_FALSE(stage.audio.isPlaying(replaced));  // the old clip does not play on as the new
    EXPECT_EQ(stage.started, (std::map<std::string, int>{{"good", 1}, {"replaced", 1}}));
}

INSTANTIATE_TEST_SUITE_P(Audio, BadClip, ::testing::Values("nothing", "broken"));

TEST(AudioClips, PreloadingFromManyThreadsLoadsEachOnce) {
    Stage stage(false);
    ::testing::internal::CaptureStderr();
    std::vector<std::thread> workers;
    for (int t = 0; t < 8; ++t)
        workers.emplace_back([&stage] {
            for (const char* clip : {"tone", "nothing", "long", "broken"})
                stage.audio.preload(clip);
        });
    // All threads are joined before the log is read, so it holds what each of them wrote.
    for (auto& w : workers) w.join();
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(occurrences(log, "\"nothing\""), 1) << log;
    EXPECT_EQ(occurrences(log, "\"broken\""), 1) << log;
    // Measuring afterwards shows that the clips loaded by racing threads are whole; 0.002 allows
    // two steps of measure.
    EXPECT_NEAR(stage.measure("tone"), kToneSeconds, 0.002);
    EXPECT_NEAR(stage.measure("long"), kLongSeconds, 0.002);
}

// A headless run must know each clip's length exactly as a run with speakers does.
TEST(AudioClips, LengthsMatchWithAndWithoutADevice) {
    std::vector<std::string> clips = {"tone", "long"};
    const fs::path gameSounds = fs::path(FROCK_TEST_ASSETS) / "sounds";
    for (const char* ogg : {"click", "music_menu"})
        if (fs::exists(gameSounds / (std::string(ogg) + ".ogg"))) {
            fs::copy_file(gameSounds / (std::string(ogg) + ".ogg"),
                          soundDir() / (std::string(ogg) + ".ogg"),
                          fs::copy_options::overwrite_existing);
            clips.push_back(ogg);
        }
    Stage silent(false);
    Stage device(true);
    for (const std::string& clip : clips) {
        const double heard = device.measure(clip);
        EXPECT_GT(heard, 0) << clip;
        // Exact equality is fair here, since both sides are whole milliseconds divided by the same
        // number.
        EXPECT_EQ(silent.measure(clip), heard) << clip;
    }
    EXPECT_NEAR(silent.measure("tone"), kToneSeconds, 0.002);
    EXPECT_NEAR(silent.measure("long"), kLongSeconds, 0.002);
}

TEST(AudioClips, NoDeviceMeansSilentButSameLengths) {
    // Measured before the driver is changed, as the length to match.
    const double expected = Stage(false).measure("tone");
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ::testing::internal::CaptureStderr();
    Stage stage(true);
    const std::string log = ::testing::internal::GetCapturedStderr();
    // Put back as soon as the Stage is built, so that later tests in this process get the dummy
    // device again.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_NE(log.find("no sound device"), std::string::npos) << log;
    EXPECT_EQ(stage.measure("tone"), expected);
}

}  // namespace
