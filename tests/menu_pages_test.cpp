// What a child and a grown-up meet on the main menu's pages and dialogs:
// the grown-ups' line stays with what it belongs to, nothing beneath a page
// takes a press, what the game says it keeps is so, and every picture to
// press is whole in sight, with a hand showing the first step.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "AdTestSupport.h"
#include "PackagingFiles.h"
#include "platform/audio/Audio.h"
#include "platform/store/Store.h"

using namespace frock;

namespace {

const std::string kStore = "appstream://" + metainfoId();
const std::string kWebsite = "https://frockshop.github.io/privacy";

int urlsOpened(TestGame& g, const std::string& url) {
    int n = 0;
    for (const auto& u : traceEvents(g.trace(), "open_url")) n += u["url"] == url;
    return n;
}

// A returning player's menu, the buttons rolled in; the advertising question
// answered or still waiting for a grown-up.
void openMenu(TestGame& g, bool answered = true) {
    g.engine().store().setInt("Consent", 1);
    if (answered) g.engine().store().setInt("ConsentSet", 0);
    g.open("1.MainScene");
    g.seconds(3.2);
}

struct Box {
    float left, bottom, right, top;
    bool inside(const Box& o) const {
        return left >= o.left && right <= o.right && bottom >= o.bottom && top <= o.top;
    }
    bool meets(const Box& o) const {
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
};

// Where a widget's picture or a label's box lies, in canvas units.
Box boxOf(const Object& o) {
    Vec2 size{0, 0};
    if (o.image) size = o.image->size;
    if (o.text) size = o.text->box;
    const Vec2 c = o.position().xy();
    return {c.x - size.x / 2, c.y - size.y / 2, c.x + size.x / 2, c.y + size.y / 2};
}

bool under(const Object& o, const Object& ancestor) {
    for (const Object* p = o.parent(); p; p = p->parent())
        if (p == &ancestor) return true;
    return false;
}

// The grown-ups' line of each gate, where it must stand, and what must not
// be under it.
TEST(GrownUpsLine, StandsInsideWhatItBelongsToOverNoTextOrButton) {
    struct Case {
        const char* button;
        const char* line;
        const char* within;  // the dialog or page; the view when empty
        bool answered;
        std::function<void(TestGame&)> reach;
    } cases[] = {
        {"RateBtn", "RateHint", "", true, [](TestGame&) {}},
        {"WebsiteBtn", "WebsiteHint", "", true, [](TestGame&) {}},
        {"PrivacyWebBtn", "PrivacyWebHint", "PrivacyPage", true,
         [](TestGame& g) { g.tap("PrivacyBtn"); }},
        {"ConsentAcceptBtn", "ConsentHint", "ConsentPanel", false, [](TestGame&) {}},
        {"ConsentDeclineBtn", "ConsentHint", "ConsentPanel", false, [](TestGame&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        TestGame g;
        openMenu(g, c.answered);
        c.reach(g);
        g.press(c.button);
        g.seconds(1);
        ASSERT_TRUE(shown(g, c.line)) << "the line shows during the hold";
        const Object& line = *g.find(c.line);
        const Box at = boxOf(line);
        const Box within =
            *c.within ? boxOf(*g.find(c.within)) : Box{-4.5f, -2.9f, 4.5f, 2.45f};  // clear of
        EXPECT_TRUE(at.inside(within)) << "the line lies past its edge";  // edges and banner
        EXPECT_LT(std::fabs(line.rotation()), 0.5f) << "upright";
        g.world().forEach([&](Object& o) {
            if (&o == &line || !o.active() || under(o, line)) return;
            const bool label = o.text && o.text->colour.a > 0;
            const bool button = o.button && o.image;
            if ((label || button) && o.canvasAbove() && boxOf(o).meets(at))
                ADD_FAILURE() << "the line lies over " << o.name();
        });
        g.release();
    }
}

// The line goes with the dialog or page it was shown on, and does not stand
// over one that opens after.
TEST(GrownUpsLine, GoesWhenItsPageClosesOrADialogCoversItsButton) {
    struct Case {
        const char* what;
        const char* button;
        const char* line;
        std::function<void(TestGame&)> reach, then;
    } cases[] = {
        {"the star, then the back key's exit dialog", "RateBtn", "RateHint", [](TestGame&) {},
         [](TestGame& g) { g.backKey(); }},
        {"the globe, then the privacy page", "WebsiteBtn", "WebsiteHint", [](TestGame&) {},
         [](TestGame& g) { g.tap("PrivacyBtn"); }},
        {"the page's globe, then the page closed", "PrivacyWebBtn", "PrivacyWebHint",
         [](TestGame& g) { g.tap("PrivacyBtn"); }, [](TestGame& g) { g.tap("PrivacyCloseBtn"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame g;
        openMenu(g);
        c.reach(g);
        g.tap(c.button);
        ASSERT_TRUE(shown(g, c.line)) << "a tap leaves the line to read";
        c.then(g);
        g.frames(2);
        EXPECT_FALSE(shown(g, c.line));
    }
}

// Nothing under the privacy page takes a press: not the globe beside it, not
// the greyed star below it, however long a finger holds them.
TEST(PrivacyPage, NothingBeneathItTakesAPressOrAHold) {
    for (const char* under : {"WebsiteBtn", "RateBtn", "MuteBtn", "GalleryButton"}) {
        SCOPED_TRACE(under);
        TestGame g;
        openMenu(g);
        const Vec2 at = g.engine().screenPointOf(*g.find(under));
        const float gain = g.engine().audio().masterGain();
        g.tap("PrivacyBtn");
        ASSERT_TRUE(shown(g, "PrivacyPage"));
        g.pressAt(at);
        g.seconds(3.5);
        g.release();
        g.seconds(0.5);
        EXPECT_EQ(urlsOpened(g, kWebsite) + urlsOpened(g, kStore), 0);
        EXPECT_EQ(g.engine().audio().masterGain(), gain);
        EXPECT_FALSE(shown(g, "GalleryPage"));
        EXPECT_TRUE(shown(g, "PrivacyPage"));
    }
}

// The first start's popup asks the reader to read the privacy promise: its
// lock opens the page over it, and closing the page comes back to it.
TEST(PrivacyPage, OpensFromTheFirstStartsPopupAndCloses) {
    TestGame g;
    g.open("1.MainScene");
    g.seconds(1.5);
    ASSERT_TRUE(shown(g, "PrivacyPopUp"));
    g.tap("PopUpReadBtn");
    ASSERT_TRUE(shown(g, "PrivacyPage"));
    g.tap("PrivacyCloseBtn");
    EXPECT_FALSE(shown(g, "PrivacyPage"));
    EXPECT_TRUE(shown(g, "PrivacyPopUp"));
    g.tap("PopUpAcceptBtn");
    EXPECT_EQ(g.engine().store().getInt("Consent"), 1);
}

// However the privacy questions were gone through, and however often the
// page asked them again, the tick gives back the whole menu and its play
// button leads on.
TEST(PrivacyPage, AfterAnyWayThroughThePopupTheTickGivesBackTheMenu) {
    struct Case {
        const char* way;
        bool firstStart;  // the popup is up by itself; else the menu's lock opens the page
        std::vector<std::string> taps;
    } cases[] = {
        {"the tick at once", true, {}},
        {"the page read and closed", true, {"PopUpReadBtn", "PrivacyCloseBtn"}},
        {"the page asking again", true, {"PopUpReadBtn", "PrivacyAgainBtn"}},
        {"the page asking again twice",
         true,
         {"PopUpReadBtn", "PrivacyAgainBtn", "PopUpReadBtn", "PrivacyAgainBtn"}},
        {"the menu's page asking again", false, {"PrivacyBtn", "PrivacyAgainBtn"}},
        {"the menu's page asking again twice",
         false,
         {"PrivacyBtn", "PrivacyAgainBtn", "PopUpReadBtn", "PrivacyAgainBtn"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        TestGame g;
        g.engine().store().setInt("ConsentSet", 0);
        if (c.firstStart) {
            g.open("1.MainScene");
            g.seconds(1.5);
        } else {
            openMenu(g);
        }
        for (const std::string& b : c.taps) g.tap(b);
        ASSERT_TRUE(shown(g, "PrivacyPopUp"));
        g.tap("PopUpAcceptBtn");
        g.seconds(1.6);
        for (const char* b :
             {"PlayBtn", "RateBtn", "PrivacyBtn", "MuteBtn", "GalleryButton", "WebsiteBtn"})
            EXPECT_TRUE(shown(g, b)) << b;
        g.tap("PlayBtn");
        g.seconds(3.5);
        EXPECT_EQ(g.engine().activeSceneName(), "2.LevelSelectionScene");
    }
}

// The back key before the first start's popup comes, or while the
// advertising question waits, must not leave the exit dialog over the
// question: the grown-up's hold on its tick would land on the dialog's yes
// and end the game.
TEST(ExitDialog, GivesWayToTheGrownUpsQuestions) {
    struct Case {
        const char* when;
        double backAt;  // seconds after the menu opens
    } cases[] = {{"before the popup comes", 0.5}, {"while the question waits", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        TestGame g;
        g.open("1.MainScene");
        if (c.backAt > 0) {
            g.seconds(c.backAt);
            g.backKey();
        }
        g.seconds(1.5);
        g.tap("PopUpAcceptBtn");
        ASSERT_TRUE(shown(g, "ConsentPanel"));
        if (c.backAt < 0) g.backKey();
        g.seconds(0.2);
        EXPECT_FALSE(shown(g, "ExitPopBg"));
        g.press("ConsentAcceptBtn");
        g.seconds(3.2);
        g.release();
        EXPECT_FALSE(g.engine().app().quitRequested());
        EXPECT_FALSE(shown(g, "ConsentPanel"));
        g.seconds(1.6);
        g.tap("PlayBtn");
        g.seconds(3.5);
        EXPECT_EQ(g.engine().activeSceneName(), "2.LevelSelectionScene");
    }
}

// What the page says the game keeps is what it keeps: each thing kept is
// named, and no sentence says something kept is not.
TEST(PrivacyPage, NamesEverythingTheGameKeeps) {
    TestGame g;
    openMenu(g, false);
    std::string text;
    g.world().forEach([&](Object& o) {
        if (o.name() == "PrivacyPageText" && o.text) text = o.text->text;
    });
    ASSERT_FALSE(text.empty());
    struct Kept {
        const char* what;
        const char* named;
    } kept[] = {{"the privacy answers (Consent, ConsentSet)", "privacy questions"},
                {"the sound switched off (Muted)", "sound"},
                {"the dressing room's photos", "photos"},
                {"where the photos go", "Pictures"}};
    for (const Kept& k : kept)
        EXPECT_NE(text.find(k.named), std::string::npos) << k.what << " is not named";
    for (const char* untrue : {"no photos", "keeps no", "only your answers"})
        EXPECT_EQ(text.find(untrue), std::string::npos) << "says \"" << untrue << "\"";
}

// The page says where the settings are: the folder the store really lives
// in this run, as a full path.
TEST(PrivacyPage, ShowsTheFolderTheSettingsAreKeptIn) {
    TestGame g;
    openMenu(g);
    g.tap("PrivacyBtn");
    ASSERT_TRUE(shown(g, "PrivacyPage"));
    const Object* folder = g.find("PrivacyStoreFolder");
    ASSERT_TRUE(folder && folder->text);
    EXPECT_EQ(folder->text->text, g.engine().store().file().parent_path().string());
    EXPECT_EQ(std::filesystem::path(folder->text->text), g.dir() / "data");
    const Object* sentence = g.find("PrivacyStoreText");
    ASSERT_TRUE(sentence && sentence->text);
    EXPECT_NE(sentence->text->text.find("folder"), std::string::npos);
}

// How much of a round picture is covered by shown pictures drawn in front of
// it, or lies outside the view, sampled on a grid.
float hiddenShare(TestGame& g, const Object& o) {
    const Box b = boxOf(o);
    int inside = 0, hidden = 0;
    std::vector<const Object*> front;
    g.world().forEach([&](Object& w) {
        if (&w == &o || !w.active() || !w.image || !w.canvasAbove() || w.image->colour.a == 0)
            return;
        if (w.image->order > o.image->order && boxOf(w).meets(b)) front.push_back(&w);
    });
    for (int i = 0; i < 40; ++i)
        for (int j = 0; j < 40; ++j) {
            const float x = b.left + (b.right - b.left) * (i + 0.5f) / 40;
            const float y = b.bottom + (b.top - b.bottom) * (j + 0.5f) / 40;
            const Vec2 c = o.position().xy();
            const float rx = (b.right - b.left) / 2, ry = (b.top - b.bottom) / 2;
            if (std::pow((x - c.x) / rx, 2) + std::pow((y - c.y) / ry, 2) > 1) continue;
            ++inside;
            bool covered = std::fabs(x) > 4.8f || std::fabs(y) > 3.2f;
            for (const Object* w : front) {
                const Box f = boxOf(*w);
                const Vec2 fc = w->position().xy();
                const float fx = (f.right - f.left) / 2, fy = (f.top - f.bottom) / 2;
                if (w->button && w->button->round
                        ? std::pow((x - fc.x) / fx, 2) + std::pow((y - fc.y) / fy, 2) <= 1
                        : x >= f.left && x <= f.right && y >= f.bottom && y <= f.top)
                    covered = true;
            }
            hidden += covered;
        }
    return inside ? static_cast<float>(hidden) / inside : 1;
}

// Where they roll to, the rate button is whole and the play button nearly
// so; every other button of the menu is whole inside the view.
TEST(MenuButtons, EachPictureToPressIsWholeInSight) {
    TestGame g;
    openMenu(g);
    struct Case {
        const char* button;
        float mayHide;
    } cases[] = {{"RateBtn", 0},    {"PlayBtn", 0.2f}, {"PrivacyBtn", 0},
                 {"WebsiteBtn", 0}, {"MuteBtn", 0},    {"GalleryButton", 0}};
    for (const Case& c : cases) {
        ASSERT_TRUE(shown(g, c.button)) << c.button;
        EXPECT_LE(hiddenShare(g, *g.find(c.button)), c.mayHide) << c.button;
    }
    // The ring round the held star is in sight too.
    g.press("RateBtn");
    g.seconds(1);
    // The star itself covers the ring's middle, half of it: nothing more.
    EXPECT_LE(hiddenShare(g, *g.find("RateRing")), 0.55f);
    g.release();
}

// A pre-reader is shown where to press at every step: the hand's fingertip
// at the popup's tick, at the play button, at the animals.
TEST(FirstSteps, AHandShowsWhereToPress) {
    auto tipNear = [](TestGame& g, const char* target) {
        const Object* t = g.find(target);
        if (!t) return false;
        const Vec2 c = t->position().xy();
        const float r = (t->image ? std::max(t->image->size.x, t->image->size.y) : 1) / 2;
        bool found = false;
        g.world().forEach([&](Object& h) {
            if (!h.active() || !h.image || h.image->colour.a == 0 || !h.image->picture) return;
            if (h.image->picture->name != "hint_hand") return;
            // The fingertip sits at the picture's top left, turned with it.
            const float a = h.rotation() * 3.14159265f / 180;
            const Vec2 tip0{-0.345f * h.image->size.x, 0.348f * h.image->size.y};
            const Vec2 tip = h.position().xy() + Vec2{tip0.x * std::cos(a) - tip0.y * std::sin(a),
                                                      tip0.x * std::sin(a) + tip0.y * std::cos(a)};
            const Vec2 d = tip - c;
            if (std::sqrt(d.x * d.x + d.y * d.y) <= r + 0.4f) found = true;
        });
        return found;
    };
    TestGame g;
    g.open("1.MainScene");
    g.seconds(1.5);
    EXPECT_TRUE(tipNear(g, "PopUpAcceptBtn")) << "the first start's tick";
    g.tap("PopUpAcceptBtn");
    g.engine().store().setInt("ConsentSet", 0);
    g.seconds(2);
    g.open("1.MainScene");
    g.seconds(3.2);
    EXPECT_TRUE(tipNear(g, "PlayBtn")) << "the play button";
    g.tap("PlayBtn");
    g.seconds(3.5);
    ASSERT_EQ(g.engine().activeSceneName(), "2.LevelSelectionScene");
    g.seconds(1);
    bool anAnimal = false;
    for (const char* a : {"Animal0", "Animal1", "Animal2", "Animal3", "Animal4"})
        anAnimal = anAnimal || tipNear(g, a);
    EXPECT_TRUE(anAnimal) << "an animal to choose";
}

}  // namespace
