// Keys and a pad play the game as the finger does, for a child who cannot
// use a mouse: SDL's events reach a window on the dummy video driver, the
// ring is steered with the arrows (or a pad) by what it shows, and Enter,
// Space or A hold it down for as long as they are held.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "TestGame.h"
#include "platform/store/Store.h"
#include "scenes/machinerepair/MachineRepairing.h"
#include "tools/handleRotation.h"

using namespace frock;

namespace {

// The event only joins SDL's queue here, so the game knows nothing of it until a frame runs. The
// modifiers travel inside the event, which is how Alt+Enter can be sent without an Alt key ever
// going down.
void pushKey(Uint32 type, SDL_Keycode k, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

void pushMouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}

// A child steering the ring: it holds a way while the ring is still short of
// the point that way and lets go once it is there, watching only the ring.
class Steering {
  public:
    // Left, right, down, up: held or let go.
    using Hold = std::function<void(int way, bool down)>;
    // Keeps only a reference to the game, which must outlive the steering and need not be built
    // yet when this runs.
    Steering(TestGame& g, Hold hold) : g_(g), hold_(std::move(hold)) {}

    // Read afresh at each use, so the steering always goes by where the ring is now.
    const KeyFinger& ring() const { return g_.engine().input().keyFinger(); }
    // False if the ring never got there.
    bool to(Vec2 target, float near = 2.5f) {
        // Each frame compares the ring with the target and holds the ways still needed. With
        // `near` 2.5, a target at (100, 100) and the ring at (90, 101), d is (10, -1) and only
        // right is held. The axes are judged apart, so the ring may stop anywhere in a square
        // about the target. The 900 frames, fifteen seconds at sixty a second, keep a stuck ring
        // from hanging the test.
        for (int frame = 0; frame < 900; ++frame) {
            const Vec2 d = target - ring().position();
            const std::array<bool, 4> want{d.x<-near, d.x> near, d.y<-near, d.y> near};
            // Being near is not enough: a hidden ring may already lie at the target, and callers
            // go on to press with it.
            if (ring().shown() && want == std::array<bool, 4>{}) {
                setAll({});
                return true;
            }
            setAll(want);
            g_.frames(1);
        }
        // Out of time, the keys are still let go, so a failed try leaves no way held for whatever
        // the test does next.
        setAll({});
        return false;
    }
    // The point is turned into screen pixels once, before the ring sets off; a target that moves
    // meanwhile is not followed.
    bool to(Vec3 world) { return to(g_.screenOf(world)); }
    bool toObject(const std::string& name) {
        const Object* o = g_.find(name);
        // A name not in the scene gives false, as a ring that never arrives does, so the caller's
        // ASSERT_TRUE catches both. The object should be at rest, since its place is read once.
        return o && to(g_.engine().screenPointOf(*o));
    }

  private:
    // Tells the game only of changes, so a way wanted over many frames is one long hold and not a
    // string of taps.
    void setAll(const std::array<bool, 4>& want) {
        bool changed = false;
        for (int i = 0; i < 4; ++i)
            if (want[i] != held_[i]) {
                hold_(i, want[i]);
                held_[i] = want[i];
                changed = true;
            }
        // The last release is still waiting in the queue, so one frame lets the game take it
        // before the caller reads the ring or presses. If nothing was held, no frame is spent.
        if (changed && want == std::array<bool, 4>{}) g_.frames(1);
    }

    TestGame& g_;
    Hold hold_;
    // What was last sent through `hold_`, in the order left, right, down, up. Keys pushed by other
    // means are not noted here; between calls to `to` all four are false.
    std::array<bool, 4> held_{};
};

// The order must match the `way` numbers that Steering hands out.
constexpr SDL_Keycode kArrows[4] = {SDLK_LEFT, SDLK_RIGHT, SDLK_DOWN, SDLK_UP};

// A window game and a child at its keyboard.
struct KeyGame {
    // A scratch game draws from an assets folder of its own, so the two pointer pictures are
    // copied there. The copy throws if that folder is not there or already holds them.
    explicit KeyGame(bool scratch = false) : g(scratch, false, TestGame::Mode::window) {
        if (!scratch) return;
        for (const char* art : {"key_pointer.svg", "key_pointer_down.svg"})
            std::filesystem::copy_file(std::filesystem::path(FROCK_TEST_ASSETS) / "art" / art,
                                       g.dir() / "assets" / "art" / art);
    }
    // Declared before `g` and so built before it: Steering's constructor may store the reference
    // but must not call the game through it.
    Steering arrows{
        g, [](int way, bool down) { pushKey(down ? SDL_KEYDOWN : SDL_KEYUP, kArrows[way]); }};
    void down(SDL_Keycode k = SDLK_RETURN) {
        pushKey(SDL_KEYDOWN, k);
        g.frames(1);
    }
    void up(SDL_Keycode k = SDLK_RETURN) {
        pushKey(SDL_KEYUP, k);
        g.frames(1);
    }
    // A tap two frames long, one with the key down and one with it up again.
    void press(SDL_Keycode k = SDLK_RETURN) {
        down(k);
        up(k);
    }
    const KeyFinger& ring() { return g.engine().input().keyFinger(); }
    bool fingerDown() { return g.engine().input().fingerDown(); }

    TestGame g;
};

TEST(KeyFinger, FromSlowForPlacingToAcrossTheViewInAboutASecondAndAHalfAndNeverOutside) {
    KeyGame k(true);
    k.g.writeScene("Empty", R"({"objects":[]})");
    k.g.open("Empty");
    const float w = 600, h = 400;
    EXPECT_FALSE(k.ring().shown()) << "no ring until a key is used";

    // The first key only brings the ring up, which is why the same key is pressed again below
    // before any movement is measured.
    k.press(SDLK_RIGHT);
    ASSERT_TRUE(k.ring().shown());
    const Vec2 middle{w / 2, h / 2};
    EXPECT_EQ(k.ring().position(), middle) << "it comes up in the middle, not moved yet";
    k.press(SDLK_RIGHT);
    const float nudge = k.ring().position().x - middle.x;
    EXPECT_GT(nudge, 0);
    // Half a hundredth of the width: the tap must move the ring by less than 3 pixels of 600.
    EXPECT_LT(nudge, 0.005f * w) << "a tap places finely";
    EXPECT_EQ(k.g.engine().input().pointer(), k.ring().position()) << "the game's finger follows";

    // Held against each edge, and then across the whole view to the other.
    struct Case {
        SDL_Keycode back, across;
        float from, to;
        bool alongX;
    } cases[] = {{SDLK_LEFT, SDLK_RIGHT, 0, w, true}, {SDLK_DOWN, SDLK_UP, 0, h, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alongX ? "left to right" : "bottom to top");
        const auto along = [&] { return c.alongX ? k.ring().position().x : k.ring().position().y; };
        // Two seconds are more than enough from anywhere in the view, so the timed crossing starts
        // exactly on the edge.
        k.down(c.back);
        k.g.seconds(2);
        k.up(c.back);
        ASSERT_EQ(along(), c.from);
        // Pushed without the frame that `down` would run, so the count below takes in the very
        // first frame of the hold.
        pushKey(SDL_KEYDOWN, c.across);
        int frames = 0;
        while (along() < c.to && frames < 300) {
            k.g.frames(1);
            ++frames;
        }
        k.g.seconds(0.5);
        EXPECT_EQ(along(), c.to) << "held on, it stays at the edge";
        k.up(c.across);
        const float widths = c.alongX ? 1.0f : h / w;
        // Across, 1.5 seconds are expected, so 81 to 99 frames pass. Upwards the way is 400/600 of
        // the width, giving 1.0 + 0.1 = 1.1 seconds, or 57 to 75 frames.
        EXPECT_NEAR(frames / 60.0, 1.5 * widths + (c.alongX ? 0 : 0.1), 0.15);
    }
}

TEST(KeyFinger, EnterSpaceAndTheKeypadsEnterHoldTheFingerDownWhileHeldAndAltEnterIsFullScreen) {
    KeyGame k(true);
    k.g.writeScene("Empty", R"({"objects":[]})");
    k.g.open("Empty");
    // Spends the press that only shows the ring, so that in the cases below each key is judged by
    // what it does with the ring already up.
    k.down();
    EXPECT_TRUE(k.ring().shown());
    k.g.frames(3);
    EXPECT_FALSE(k.fingerDown()) << "the press that brings the ring up presses nothing";
    k.up();

    struct Case {
        const char* what;
        SDL_Keycode key;
        Uint16 mod;
        bool presses;
    } cases[] = {{"Enter", SDLK_RETURN, KMOD_NONE, true},
                 {"Space", SDLK_SPACE, KMOD_NONE, true},
                 {"the keypad's Enter", SDLK_KP_ENTER, KMOD_NONE, true},
                 {"Alt+Enter", SDLK_RETURN, KMOD_LALT, false},
                 {"Escape", SDLK_ESCAPE, KMOD_NONE, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pushKey(SDL_KEYDOWN, c.key, c.mod);
        k.g.frames(1);
        EXPECT_EQ(k.fingerDown(), c.presses);
        EXPECT_EQ(k.ring().pressing(), c.presses);
        k.g.frames(20);
        EXPECT_EQ(k.fingerDown(), c.presses) << "held while held";
        k.up(c.key);
        EXPECT_FALSE(k.fingerDown());
        if (c.mod & KMOD_ALT) {
            EXPECT_NE(k.g.engine().camera().screenWidth(), 600) << "full screen, not a press";
            // The second Alt+Enter puts the window back to 600 wide, so the next case starts as
            // the others did.
            pushKey(SDL_KEYDOWN, c.key, c.mod);
            k.g.frames(1);
            EXPECT_EQ(k.g.engine().camera().screenWidth(), 600);
        }
    }
}

TEST(KeyFinger, TheMouseHidesTheRingEndingItsPressAndTheKeysTakeUpWhereTheMouseLeftOff) {
    KeyGame k(true);
    k.g.writeScene("Empty", R"({"objects":[]})");
    k.g.open("Empty");
    ASSERT_TRUE(k.arrows.to(Vec2{100, 100}));
    k.down();
    ASSERT_TRUE(k.fingerDown());
    pushMouseMotion(450, 100);  // window pixels, y down: (450, 300) in the game
    k.g.frames(1);
    EXPECT_FALSE(k.ring().shown());
    EXPECT_FALSE(k.fingerDown()) << "the key's press ends with the ring";
    // The pointer lies at the pixel's middle: 450 + 0.5 across, and 400 - (100 + 0.5) = 299.5 once
    // y is turned to run up.
    EXPECT_EQ(k.g.engine().input().pointer(), (Vec2{450.5f, 299.5f}));
    k.g.frames(10);
    EXPECT_FALSE(k.fingerDown()) << "Enter still held presses nothing for the mouse";
    k.up();
    // With the ring hidden, this key again only shows it, so the position can be compared exactly
    // with where the mouse was.
    k.press(SDLK_UP);
    EXPECT_TRUE(k.ring().shown());
    EXPECT_EQ(k.ring().position(), (Vec2{450.5f, 299.5f}));
}

// Pixels of the ring's orange inside a square about `at` (game pixels, y up).
int ringPixels(TestGame& g, const std::string& shot, Vec2 at, int half) {
    // A shot that could not be had gives -1, which fails both the checks for 0 and those for a
    // least count.
    const Pixels s = g.screen(shot);
    if (s.empty()) return -1;
    int n = 0;
    // Picture rows run down while `at` runs up, so y is flipped: at 200 in a shot 400 high with
    // `half` 40, rows 160 to 239 are counted. The loops' bounds are clipped to the picture, so a
    // square over its edge reads nothing outside.
    const int cx = static_cast<int>(at.x), cy = s.height() - static_cast<int>(at.y);
    for (int y = std::max(0, cy - half); y < std::min(s.height(), cy + half); ++y)
        for (int x = std::max(0, cx - half); x < std::min(s.width(), cx + half); ++x) {
            const Uint8* p = s.at(x, y);
            n += std::abs(p[0] - 0xf9) < 16 && std::abs(p[1] - 0x9b) < 16 &&
                 std::abs(p[2] - 0x3f) < 16;
        }
    return n;
}

TEST(KeyFinger, TheRingIsDrawnOverThePopupOnTopOfEverythingOnlyWhileItShows) {
    KeyGame k;  // the first start: the privacy popup over the dimmed menu
    k.g.open("1.MainScene");
    k.g.seconds(2);
    const Vec2 middle{300, 200};
    // Shows that the popup has none of this orange here, so what is counted later can only be the
    // ring's.
    EXPECT_EQ(ringPixels(k.g, "before", middle, 40), 0);
    k.press(SDLK_LEFT);
    ASSERT_TRUE(k.arrows.to(middle, 1));
    const int shown = ringPixels(k.g, "shown", k.ring().position(), 40);
    EXPECT_GT(shown, 250) << "a big ring, over the popup's panel";
    k.down();
    EXPECT_GT(ringPixels(k.g, "pressed", k.ring().position(), 40), 150) << "pressed, still seen";
    k.up();
    pushMouseMotion(20, 20);
    k.g.frames(1);
    EXPECT_EQ(ringPixels(k.g, "hidden", middle, 40), 0);
}

TEST(KeyFinger, TheMenusPlayButtonPressedWithKeysAlone) {
    KeyGame k;
    // Set before the scene opens, so the menu comes up as a returning player's, without the
    // privacy popup over its buttons.
    k.g.engine().store().setInt("Consent", 1);
    k.g.engine().store().setInt("ConsentSet", 0);
    k.g.open("1.MainScene");
    k.g.seconds(1.6);
    ASSERT_TRUE(k.arrows.toObject("PlayBtn"));
    // A tap quicker than a frame, down and up in one, is a press all the same.
    pushKey(SDL_KEYDOWN, SDLK_RETURN);
    // Both events are taken in the same frame, so the finger is already up when it ends; that the
    // press counted shows only in the scene load further down.
    pushKey(SDL_KEYUP, SDLK_RETURN);
    k.g.frames(1);
    EXPECT_FALSE(k.fingerDown());
    k.g.seconds(1.1);
    const auto loads = traceEvents(k.g.trace(), "load_scene");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0]["number"], 1);
}

// The repair's first nut with the arrows and Enter: the wrench's button, the
// wrench carried onto its nut, and the nut turned off round and round.
TEST(KeyFinger, TheWrenchIsTakenToItsNutAndTurnedWithKeysAlone) {
    KeyGame k;
    k.g.open("7.MiniGame");
    ASSERT_EQ(k.g.engine().lastSceneError(), "");
    auto* repair = k.g.find("Workshop")->get<MachineRepairing>();
    ASSERT_TRUE(k.arrows.toObject("BtnWrench"));
    k.press();
    k.g.frames(2);
    ASSERT_EQ(k.g.alpha("Wrench"), 255);

    ASSERT_TRUE(k.arrows.toObject("Wrench"));
    // Enter stays down while the arrows steer, which drags the wrench along with the ring; letting
    // go over the nut is what seats it.
    k.down();
    ASSERT_TRUE(k.arrows.to(k.g.find("ln1")->position()));
    k.up();
    k.g.seconds(0.6);
    Object* wrench = k.g.find("Wrench");
    ASSERT_NE(wrench->get<handleRotation>(), nullptr) << "the wrench sits on its nut";

    const Vec3 pivot = wrench->position();
    // A point on a circle of 0.9 world units about the wrench: 180 degrees is straight left of the
    // pivot, 90 straight above.
    const auto round = [&](float deg) {
        const float rad = deg * 3.14159265f / 180;
        return Vec3{pivot.x + 0.9f * std::cos(rad), pivot.y + 0.9f * std::sin(rad), 0};
    };
    ASSERT_TRUE(k.arrows.to(round(180)));
    k.down();
    // Seventy steps of 5 degrees go clockwise from 180 down to -170, 350 degrees in all. The ring
    // moves in straight lines, so the small steps keep its path close to the circle.
    for (int step = 1; step <= 70; ++step)
        ASSERT_TRUE(k.arrows.to(round(180 - 5.0f * step)))
            << step << " " << k.ring().position().x << "," << k.ring().position().y << " to "
            << k.g.screenOf(round(180 - 5.0f * step)).x << ","
            << k.g.screenOf(round(180 - 5.0f * step)).y;
    k.up();
    k.g.frames(2);
    EXPECT_EQ(k.g.alpha("ln1"), 0) << "the nut came off";
    EXPECT_EQ(repair->nutsOff(), 1);
}

// SDL's virtual joystick stands in for a pad plugged in.
TEST(KeyFinger, APadsStickAndDPadSteerTheRingAndItsAPressesAndBGoesBack) {
    // SDL drops a pad's input while no window of the game has the focus,
    // and the dummy driver's never has it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    KeyGame k;
    k.g.engine().store().setInt("Consent", 1);
    k.g.engine().store().setInt("ConsentSet", 0);
    k.g.open("1.MainScene");
    // The rest of the description stays zero. The axis and button counts span SDL's controller
    // enums, so those constants serve as the virtual pad's own indices below.
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Frockshop test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    k.g.frames(2);
    // SDL finds a controller by instance only once it has been opened as one. The test opened the
    // pad as a plain joystick, so a result here is the game's doing.
    ASSERT_NE(SDL_GameControllerFromInstanceID(SDL_JoystickInstanceID(pad)), nullptr)
        << "the game opened the pad as a controller";
    // This sets the virtual pad's state only; the game learns of it when SDL next updates its
    // joysticks, so a frame must follow.
    const auto button = [&](SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(pad, b, down ? 1 : 0);
    };

    struct Push {
        const char* what;
        Sint16 x, y;  // SDL's y runs down
        bool moves;
        // The resting case has to stay first, because it expects a ring not yet shown and the
        // pushes after it bring the ring up.
        Vec2 way;
    } pushes[] = {{"at rest, a little off its middle", 4000, -3000, false, {}},
                  {"right", 32767, 0, true, {1, 0}},
                  {"up", 0, -32768, true, {0, 1}},
                  {"left and down", -30000, 30000, true, {-1, -1}}};
    for (const Push& p : pushes) {
        SCOPED_TRACE(p.what);
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, p.x);
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, p.y);
        k.g.frames(1);  // the first push brings the ring up where it is
        const Vec2 from = k.ring().position();
        k.g.frames(19);
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
        k.g.frames(1);
        const Vec2 moved = k.ring().position() - from;
        if (!p.moves) {
            EXPECT_FALSE(k.ring().shown()) << "a stick at rest is not a push";
            continue;
        }
        // The dot product grows with movement the right way. The cross product below is 0 on a
        // true line: for left and down, a move of (-20, -20) gives 0, while (-20, -18) gives 2 and
        // fails.
        EXPECT_GT(moved.x * p.way.x + moved.y * p.way.y, 10);
        EXPECT_LT(std::fabs(moved.x * p.way.y - moved.y * p.way.x), 1) << "straight that way";
    }

    // The ways are listed in Steering's order of left, right, down, up, so the same steering
    // drives the pad as drives the arrows.
    Steering dpad(k.g, [&](int way, bool down) {
        constexpr SDL_GameControllerButton ways[4] = {
            SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
            SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_UP};
        button(ways[way], down);
    });
    k.g.seconds(1.6);
    ASSERT_TRUE(dpad.toObject("PlayBtn"));
    button(SDL_CONTROLLER_BUTTON_A, true);
    k.g.frames(5);
    EXPECT_TRUE(k.fingerDown()) << "held while A is";
    button(SDL_CONTROLLER_BUTTON_A, false);
    k.g.frames(1);
    EXPECT_FALSE(k.fingerDown());
    k.g.seconds(1.1);
    ASSERT_EQ(traceEvents(k.g.trace(), "load_scene").size(), 1u) << "the play button played";
    k.g.seconds(2);
    ASSERT_EQ(k.g.engine().activeSceneName(), "2.LevelSelectionScene");

    button(SDL_CONTROLLER_BUTTON_B, true);
    k.g.frames(1);
    EXPECT_TRUE(k.g.engine().input().backHeld()) << "B is the back key";
    button(SDL_CONTROLLER_BUTTON_B, false);
    k.g.frames(1);
    EXPECT_FALSE(k.g.engine().input().backHeld());

    // Pulled out with A held: nothing stays down.
    button(SDL_CONTROLLER_BUTTON_A, true);
    k.g.frames(2);
    EXPECT_TRUE(k.fingerDown());
    // A is never let go, so the finger can only come up through the pad's removal. `button` and
    // `dpad` both work through `pad` and must not be used from here on.
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
    k.g.frames(2);
    EXPECT_FALSE(k.fingerDown());
}

}  // namespace
