// Every sentence, in every language the game ships, as the real renderer
// draws it: each line as its translator broke it inside its label's room
// (so the wrapping never breaks one, mid-word or not), the room inside its
// panel, over no other words or button, and never smaller than the English.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "AdTestSupport.h"
#include "platform/engine/Language.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Object.h"
#include "platform/store/Store.h"

using namespace frock;

namespace {

// Splits the build's comma-separated list, so "de,fr" gives two entries. Nothing is trimmed, so a
// space after a comma would stay in the name. An empty list gives an empty vector, which the
// fitting test refuses before it draws.
std::vector<std::string> shippedLanguages() {
    std::vector<std::string> out;
    std::stringstream list(FROCK_TEST_LANGUAGES);
    for (std::string lang; std::getline(list, lang, ',');) out.push_back(lang);
    return out;
}

// The language a desktop asks for, through the environment the game reads;
// English again when it goes.
class DesktopLanguage {
  public:
    // LC_ALL is copied into a string before setenv replaces it, since the pointer getenv gives
    // need not survive that. Both variables must be set before chooseLanguage, which goes by the
    // environment as it then stands.
    explicit DesktopLanguage(const std::string& lang) {
        if (const char* was = std::getenv("LC_ALL")) lcAll_ = was;
        setenv("LC_ALL", "C.UTF-8", 1);
        setenv("LANGUAGE", lang.c_str(), 1);
        chooseLanguage(FROCK_TEST_LOCALE);
    }
    // The environment is put right first and the language chosen afresh last; the other way round
    // the game would keep the language that is going.
    ~DesktopLanguage() {
        unsetenv("LANGUAGE");
        if (lcAll_)
            setenv("LC_ALL", lcAll_->c_str(), 1);
        else
            unsetenv("LC_ALL");
        chooseLanguage(FROCK_TEST_LOCALE);
    }
    // A copy would put the environment back a second time, perhaps while the first object still
    // needs its language.
    DesktopLanguage(const DesktopLanguage&) = delete;
    DesktopLanguage& operator=(const DesktopLanguage&) = delete;

  private:
    // Empty means LC_ALL was not set at all, which differs from set to an empty string; the
    // destructor then unsets it.
    std::optional<std::string> lcAll_;
};

struct Rect {
    float left, top, right, bottom;  // view pixels from the top-left
    // `slack` widens the outer rectangle on all four sides: with 1.5, a left edge at 98.6 still
    // counts as inside one at 100, and 98.4 does not.
    bool inside(const Rect& o, float slack) const {
        return left >= o.left - slack && right <= o.right + slack && top >= o.top - slack &&
               bottom <= o.bottom + slack;
    }
    // The comparisons are strict, so rectangles that only share an edge do not meet: one ending at
    // x = 10 and one starting there are neighbours, not an overlap.
    bool meets(const Rect& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};

std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "[" << r.left << ", " << r.top << " .. " << r.right << ", " << r.bottom << "]";
}

// Where a widget's picture (or a label's box) lies on a view of `camera`.
Rect rectOf(const Object& o, const Camera& camera, Vec2 size) {
    const float k = o.canvasAbove() ? o.canvasAbove()->scaleFactor : 1;
    const Vec2 c = camera.canvasToScreen(o.position().xy(), k);
    const float ppu = camera.canvasPixelsPerUnit(k);
    // Half the width and height, to be laid out from the centre. A mirrored widget has a negative
    // scale, and without fabs its left and right would change places and break every comparison of
    // edges.
    const Vec2 s{std::fabs(o.scale().x) * size.x * ppu / 2,
                 std::fabs(o.scale().y) * size.y * ppu / 2};
    // The camera's y grows upward and Rect's downward, hence the flip. With a view 800 high, a
    // centre at y = 600 and a half height of 50, top is 150 and bottom 250.
    const auto h = static_cast<float>(camera.screenHeight());
    return {c.x - s.x, h - c.y - s.y, c.x + s.x, h - c.y + s.y};
}

// The picture a label is laid out on: its nearest ancestor with one (none: the view).
const Object* panelOf(const Object& label) {
    // The walk starts at the parent, so a picture on the object itself does not count. A label on
    // a pictured button therefore has that button as its panel. Two objects with no pictured
    // ancestor both give null and compare as lying on the same panel, the view.
    for (const Object* p = label.parent(); p; p = p->parent())
        if (p->image) return p;
    return nullptr;
}

// An object is not under itself; only a true ancestor counts. wordsShown uses this to let a
// button's own label lie over it.
bool under(const Object& o, const Object& ancestor) {
    for (const Object* p = o.parent(); p; p = p->parent())
        if (p == &ancestor) return true;
    return false;
}

// What one label looked like, copied out as values because the game and renderer it came from are
// gone when languages are compared. `english` is the text the object holds, `words` what tr made
// of it. `at` is where the words were drawn, `room` the label's box, and `panel` the picture
// around it or the whole view.
struct Shown {
    std::string label, english, words;
    Rect at, room, panel;
    float letterPx;
};

// `name` becomes part of the test's name, so it must be letters and digits only; `what` is for the
// failure messages. `reach` gets a freshly made game and must leave it at the moment to be drawn.
struct View {
    std::string name, what;
    std::function<void(TestGame&)> reach;
};

// A returning player's menu, the buttons rolled in.
void openMenu(TestGame& g, bool answered) {
    // The store is filled before the scene is opened, so the scene starts with these values. The
    // two consent views pass false and so start with nothing written under ConsentSet.
    g.engine().store().setInt("Consent", 1);
    if (answered) g.engine().store().setInt("ConsentSet", 0);
    g.open("1.MainScene");
    g.seconds(3.2);
}

// Holds a gate's button long enough for its grown-ups' line to show.
void holdLine(TestGame& g, const char* button) {
    // The button is not released here: the view is drawn with the finger still down.
    g.press(button);
    g.seconds(1);
}

// The test cases are registered by index before main runs. A static inside the function is built
// on first use, so it is ready by then, and references into it stay good to the end of the run.
const std::vector<View>& views() {
    static const std::vector<View> all = {
        {"FirstStartPopup", "the first start's popup",
         [](TestGame& g) {
             g.open("1.MainScene");
             g.seconds(1.5);
         }},
        {"PrivacyPage", "the privacy page, its link held",
         [](TestGame& g) {
             openMenu(g, true);
             g.tap("PrivacyBtn");
             holdLine(g, "PrivacyWebBtn");
         }},
        {"ConsentPanel", "the consent panel, its accept held",
         [](TestGame& g) {
             openMenu(g, false);
             holdLine(g, "ConsentAcceptBtn");
         }},
        {"ConsentPrivacyText", "the consent panel's privacy text",
         [](TestGame& g) {
             openMenu(g, false);
             g.tap("ConsentPrivacyBtn");
         }},
        {"ExitDialog", "the exit dialog",
         [](TestGame& g) {
             openMenu(g, true);
             g.backKey();
         }},
        {"RateLine", "the rate button's line",
         [](TestGame& g) {
             openMenu(g, true);
             holdLine(g, "RateBtn");
         }},
        {"WebsiteLine", "the website button's line",
         [](TestGame& g) {
             openMenu(g, true);
             holdLine(g, "WebsiteBtn");
         }},
        {"GrownUpsPage", "the grown-ups' page, its choices not kept",
         [](TestGame& g) {
             openMenu(g, true);
             g.press("GrownUpsBtn");
             // Held for longer than holdLine does: one second shows only the button's line, this
             // opens the page.
             g.seconds(3.2);
             g.release();
             // A failed ASSERT leaves only this lambda. The failure is recorded, but wordsShown
             // goes on and draws whatever is there.
             ASSERT_TRUE(shown(g, "GrownUpsClose"));
             g.tap("StaySwitch");
             // A store that keeps nothing more: the page's note says so.
             g.engine().store().close();
             g.frames(1);
             ASSERT_TRUE(shown(g, "NotKeptNote"));
         }},
        {"GrownUpsLine", "the grown-ups' button's line",
         [](TestGame& g) {
             openMenu(g, true);
             holdLine(g, "GrownUpsBtn");
         }},
        {"AnimalSelection", "the animal selection",
         [](TestGame& g) {
             g.open("2.LevelSelectionScene");
             g.seconds(2);
         }},
        {"LoadingScreen", "the loading screen",
         [](TestGame& g) {
             g.open("LoadingScene");
             g.seconds(0.8);
         }},
        {"PhotoSign", "the dressing room, a photo that cannot be saved",
         [](TestGame& g) {
             // A file where the photos' folder should be: nothing can go there.
             std::filesystem::create_directories(g.dir());
             std::ofstream(g.dir() / "Pictures") << "not a folder";
             g.open("6.DressingScene");
             g.seconds(4);
             g.tap("CameraBtn");
             // Waits a frame at a time and stops as soon as the sign shows, 600 frames at most, so
             // that the sign is caught while it is up and a missing one cannot hang the test.
             for (int i = 0; i < 600 && !shown(g, "PhotoSign"); ++i) g.frames(1);
             ASSERT_TRUE(shown(g, "PhotoSign"));
         }},
    };
    return all;
}

// What one view shows of its words in one language, drawn off-screen.
std::vector<Shown> wordsShown(const std::string& lang, const View& view) {
    // Declared before the game so that it is destroyed after it: the language holds for the game's
    // whole life, and for the tr call below. For English nothing is set.
    std::optional<DesktopLanguage> desktop;
    if (lang != "en") desktop.emplace(lang);
    TestGame g;
    view.reach(g);
    auto renderer = Renderer::createOffscreen(1200, 800);
    EXPECT_NE(renderer, nullptr);
    if (!renderer) return {};
    renderer->recordDrawn(true);
    renderer->draw(g.world(), g.engine().camera(), g.engine().gui());
    // A copy, set to the size the renderer drew at, so that rectOf answers in the same pixels as
    // the recorded rectangles. The game's own camera is left alone.
    Camera camera = g.engine().camera();
    camera.setScreen(renderer->viewWidth(), renderer->viewHeight());
    const Rect whole{0, 0, static_cast<float>(renderer->viewWidth()),
                     static_cast<float>(renderer->viewHeight())};

    std::vector<Shown> out;
    for (const Renderer::Drawn& d : renderer->drawn()) {
        if (!d.text || !d.label) continue;
        const Object& o = *d.label;
        const Object* panel = panelOf(o);
        Shown s{o.name(),
                o.text->text,
                tr(o.text->text.c_str()),
                {d.left, d.top, d.right, d.bottom},
                rectOf(o, camera, o.text->box),
                panel ? rectOf(*panel, camera, panel->image->size) : whole,
                d.letterPx};
        out.push_back(s);
    }
    // Words over words, or over a button that is not the label's own, of
    // one panel (a dialog over another hides what lies under it).
    for (const Renderer::Drawn& d : renderer->drawn()) {
        if (!d.text || !d.label) continue;
        const Rect at{d.left, d.top, d.right, d.bottom};
        // Each pair is looked at from both sides, so two labels that run into each other are
        // reported twice, once under each name.
        for (const Renderer::Drawn& e : renderer->drawn())
            if (&e != &d && e.text && e.label && panelOf(*e.label) == panelOf(*d.label) &&
                at.meets({e.left, e.top, e.right, e.bottom}))
                ADD_FAILURE() << lang << ", " << view.what << ": " << d.label->name()
                              << " runs into " << e.label->name();
        // Buttons that are inactive, have no picture or a fully transparent one, or lie outside a
        // canvas are passed over, as are the label's own button and those on another panel. The
        // return only moves on to the next object.
        g.world().forEach([&](Object& b) {
            if (!b.active() || !b.button || !b.image || !b.canvasAbove() ||
                b.image->colour.a == 0 || under(*d.label, b) || panelOf(b) != panelOf(*d.label))
                return;
            if (at.meets(rectOf(b, camera, b.image->size)))
                ADD_FAILURE() << lang << ", " << view.what << ": " << d.label->name() << " at "
                              << at << " runs over the button " << b.name() << " at "
                              << rectOf(b, camera, b.image->size);
        });
    }
    return out;
}

// One view a case, so the views are drawn side by side.
class TranslationsFit : public ::testing::TestWithParam<std::size_t> {};

// Draws one view in English and then in each shipped language, and matches the labels by object
// name. English sets the number of labels and the least letter size, so it must draw some words
// for the rest to mean anything.
TEST_P(TranslationsFit, EverySentenceFitsItsPanelInEveryLanguage) {
    const std::vector<std::string> languages = shippedLanguages();
    ASSERT_FALSE(languages.empty());
    {
        const View& view = views()[GetParam()];
        SCOPED_TRACE(view.what);
        const std::vector<Shown> english = wordsShown("en", view);
        ASSERT_FALSE(english.empty()) << "no words drawn";
        // Points into `english`, which must stay unchanged while the map is in use; the list below
        // holds its own copy.
        std::map<std::string, const Shown*> englishOf;
        for (const Shown& s : english) englishOf[s.label] = &s;

        // English goes through the same loop, so its words and rooms are held to the same limits;
        // the comparison of letter sizes is then with itself.
        std::vector<std::pair<std::string, std::vector<Shown>>> all{{"en", english}};
        for (const std::string& lang : languages) all.emplace_back(lang, wordsShown(lang, view));
        for (const auto& [lang, shownWords] : all) {
            SCOPED_TRACE(lang);
            EXPECT_EQ(shownWords.size(), english.size()) << "not the same labels as in English";
            for (const Shown& s : shownWords) {
                SCOPED_TRACE(s.label);
                const auto e = englishOf.find(s.label);
                // Without an English label of that name there is nothing to compare with, so the
                // test for this view ends here, while the checks around it only record a failure
                // and go on.
                ASSERT_NE(e, englishOf.end());
                const Shown& en = *e->second;
                if (lang != "en") {
                    EXPECT_NE(s.words, en.words) << "shown untranslated";
                }
                EXPECT_TRUE(s.at.inside(s.room, 1.5f))
                    << "\"" << s.words << "\" at " << s.at << " outside its room " << s.room;
                EXPECT_TRUE(s.room.inside(s.panel, 0.5f))
                    << "the room " << s.room << " outside its panel " << s.panel;
                EXPECT_GE(s.letterPx, en.letterPx) << "smaller than the English";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Views, TranslationsFit, ::testing::Range(std::size_t{0}, views().size()),
                         [](const auto& info) { return views()[info.param].name; });

// The desktop's language, from the variables a desktop sets, in gettext's
// order, whether or not the system has that locale installed; what the
// game writes for a grown-up to read in its logs stays English.
TEST(Translations, FollowTheDesktopsLanguage) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> env;
        const char* shown;
    } cases[] = {
        {"LANGUAGE over the locale",
         {{"LANG", "C.UTF-8"}, {"LANGUAGE", "de"}},
         "Den Laden verlassen?"},
        {"the first of a LANGUAGE list the game has",
         {{"LANG", "C.UTF-8"}, {"LANGUAGE", "sv:pl:fr"}},
         "Wyjść ze sklepu?"},
        {"LC_ALL over LC_MESSAGES and LANG",
         {{"LC_ALL", "fr_FR.UTF-8"}, {"LC_MESSAGES", "de_DE.UTF-8"}, {"LANG", "es_ES.UTF-8"}},
         "Quitter la boutique\u00a0?"},
        {"LC_MESSAGES over LANG",
         {{"LC_MESSAGES", "nl_NL.UTF-8"}, {"LANG", "es_ES.UTF-8"}},
         "De winkel verlaten?"},
        {"LANG alone, a country's variant", {{"LANG", "pt_BR.UTF-8"}}, "Sair da loja?"},
        {"LANG alone, the language's other country",
         {{"LANG", "it_CH.UTF-8"}},
         "Vuoi uscire dal negozio?"},
        {"a language the game does not have", {{"LANG", "sv_SE.UTF-8"}}, "Leave the shop?"},
        {"the plain C locale", {{"LANG", "C"}}, "Leave the shop?"},
    };
    const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::map<std::string, std::optional<std::string>> saved;
    for (const char* n : names)
        saved[n] = std::getenv(n) ? std::optional<std::string>(std::getenv(n)) : std::nullopt;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All four are cleared for every case, since a leftover would win: the LC_ALL of the third
        // case would outrank the LC_MESSAGES of the fourth.
        for (const char* n : names) unsetenv(n);
        for (const auto& [name, value] : c.env) setenv(name, value, 1);
        chooseLanguage(FROCK_TEST_LOCALE);
        EXPECT_STREQ(tr("Leave the shop?"), c.shown);
        // The system's messages and the decimal point follow the process's locale. These two
        // checks show that choosing a language leaves both alone: under a German number format the
        // value below would read "0,5".
        EXPECT_STREQ(std::strerror(ENOTDIR), "Not a directory") << "a diagnostic translated";
        char number[16];
        std::snprintf(number, sizeof number, "%.1f", 0.5);
        EXPECT_STREQ(number, "0.5") << "numbers written for files";
    }
    // A variable that was not set before is unset again, not left empty, and the language is then
    // chosen from the restored environment for the tests that follow in this process.
    for (const auto& [name, value] : saved)
        value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    chooseLanguage(FROCK_TEST_LOCALE);
}

}  // namespace
