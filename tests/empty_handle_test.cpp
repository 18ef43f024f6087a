// Handles: a verb for another kind of component does not compile, and in a
// driven run each verb that lands on an empty handle is counted in the
// trace, so a scene field left empty or a misspelt name shows up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestGame.h"
#include "platform/driver/Driver.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"

using namespace frock;

namespace {

template <class H>
concept Plays = requires(const H& h) {
    h.play();
};
template <class H>
concept PlaysOnce = requires(const H& h) {
    h.playOneShot("clip");
};
template <class H>
concept Stops = requires(const H& h) {
    h.stop();
};
template <class H>
concept Switches = requires(const H& h) {
    h.setEnabled(true);
};
template <class H>
concept Fills = requires(const H& h) {
    h.setFill(0.5f);
};
template <class H>
concept Gates = requires(const H& h) {
    h.setInteractable(true);
    h.interactable();
};

static_assert(Plays<SoundRef> && Plays<EffectRef>);
static_assert(!Plays<ButtonRef> && !Plays<ImageRef> && !Plays<AnimatorRef> && !Plays<SpriteRef>);
static_assert(PlaysOnce<SoundRef> && Stops<SoundRef>);
static_assert(!PlaysOnce<EffectRef> && !Stops<EffectRef> && !Stops<AnimatorRef>);
static_assert(Switches<SoundRef> && Switches<AnimatorRef>);
static_assert(!Switches<ButtonRef> && !Switches<EffectRef> && !Switches<ImageRef>);
static_assert(Fills<ImageRef> && !Fills<SpriteRef> && !Fills<TextRef>);
static_assert(Gates<ButtonRef> && !Gates<ImageRef> && !Gates<SoundRef>);

// Every frame: hides its target and the object it looks up by name, shows
// its dots and greys its button.
class Probe : public Behaviour {
  public:
    ObjectRef target;
    std::vector<ObjectRef> dots;
    std::string lookFor;
    ButtonRef button;
    int updates = 0;
    void bind(Fields& f) override {
        f("target", target);
        f("dots", dots);
        f("lookFor", lookFor);
        f("button", button);
    }
    void update() override {
        ++updates;
        target.hide();
        for (const ObjectRef& d : dots) d.show();
        game().find(lookFor).hide();
        button.setInteractable(false);
    }
    static const Registered registration;
};
const Registered Probe::registration = registerBehaviour<Probe>("EmptyHandleProbe");

void writeProbeScene(TestGame& game, const std::string& fields) {
    game.writeScene("Probe", R"j({"objects":[
      {"name":"Shelf"}, {"name":"Canvas","canvas":{}},
      {"name":"Knob","parent":"Canvas","image":{"picture":"dot"},"button":{}},
      {"name":"Probe","behaviours":[{"class":"EmptyHandleProbe","fields":)j" +
                                 fields + "}]}]}");
    game.open("Probe");
    EXPECT_EQ(game.engine().lastSceneError(), "");
}

int updates(TestGame& game) {
    return game.find("Probe")->get<Probe>()->updates;
}

// Plays the scene for half a second in a driven run; the trace's
// empty-handle events, and in `frames` the probe's updates in that run.
std::vector<nlohmann::json> playDriven(TestGame& game, const std::string& fields, int& frames) {
    writeProbeScene(game, fields);
    const int before = updates(game);
    auto parsed = driver::parseScript("wait 0.5\n");
    driver::Driver d(game.engine(), {"Probe", {}});
    d.setScript(std::get<driver::Script>(parsed));
    d.run();
    frames = updates(game) - before;
    return traceEvents(game.trace(), "empty_handle");
}

TEST(EmptyHandles, EachVerbOnAnEmptyHandleIsToldOnceAndCountedAtTheEnd) {
    const std::string good =
        R"j("target":"Shelf","dots":["Shelf","Knob"],"lookFor":"Shelf","button":"Knob")j";
    struct Case {
        const char* what;
        std::string fields;
        std::string field, verb;  // the one event expected; none when verb is ""
    } cases[] = {
        {"all spelt right", "{" + good + "}", "", ""},
        {"a field left out", R"j({"dots":["Shelf"],"lookFor":"Shelf","button":"Knob"})j", "target",
         "hide"},
        {"a misspelt name looked up",
         R"j({"target":"Shelf","dots":["Shelf"],"lookFor":"Shelff","button":"Knob"})j", "", "hide"},
        {"an element left empty",
         R"j({"target":"Shelf","dots":["Shelf",null],"lookFor":"Shelf","button":"Knob"})j",
         "dots[1]", "show"},
        {"a component field left empty",
         R"j({"target":"Shelf","dots":["Shelf"],"lookFor":"Shelf","button":null})j", "button",
         "setInteractable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame game{true};
        int frames = 0;
        const auto events = playDriven(game, c.fields, frames);
        if (c.verb.empty()) {
            EXPECT_TRUE(events.empty()) << events.front().dump();
            continue;
        }
        // Told when first seen, then counted once at the end of the run.
        ASSERT_EQ(events.size(), 2u);
        for (const auto& e : events) {
            EXPECT_EQ(e.value("behaviour", ""), "EmptyHandleProbe") << e.dump();
            EXPECT_EQ(e.value("object", ""), "Probe") << e.dump();
            EXPECT_EQ(e.value("field", "?"), c.field) << e.dump();
            EXPECT_EQ(e.value("verb", ""), c.verb) << e.dump();
        }
        EXPECT_FALSE(events[0].contains("count"));
        EXPECT_EQ(events[1].value("count", 0), frames);
        EXPECT_GE(frames, 29);
    }
}

// A run nobody drives (a child at the window) keeps no count.
TEST(EmptyHandles, AnUndrivenRunCountsNothing) {
    TestGame game{true};
    writeProbeScene(game, R"j({"lookFor":"Nobody"})j");
    game.seconds(0.5);
    game.engine().reportEmptyHandles();
    EXPECT_TRUE(traceEvents(game.trace(), "empty_handle").empty());
    EXPECT_GE(updates(game), 29);
}

}  // namespace
