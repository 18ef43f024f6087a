// Scene files: templates that place one model object at many points, the
// camera field, and label colours; each bad entry stops the load with one
// error naming the file and the entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestGame.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/World.h"

using namespace frock;

namespace {

// Gives scene files a field of each kind tested here: one object, a list of objects and the
// camera. Tests write the fields in JSON, open the scene and read the members back to see what
// each name was resolved to.
class Marker : public Behaviour {
  public:
    ObjectRef partner;
    std::vector<ObjectRef> dots;
    CameraRef cam;
    // The strings are the keys a scene file uses under "fields", so renaming one here breaks the
    // JSON in the tests.
    void bind(Fields& f) override {
        f("partner", partner);
        f("dots", dots);
        f("cam", cam);
    }
    static const Registered registration;
};
// The initialiser of this static runs registerBehaviour before any test opens a scene. The files
// use the registered text, "SceneFileMarker", while the C++ code looks the behaviour up by type
// with get<Marker>().
const Registered Marker::registration = registerBehaviour<Marker>("SceneFileMarker");

class SceneFileTest : public ::testing::Test {
  protected:
    // A load that fails must leave the scene before it running, so there has to be one: Good, with
    // its object Stay, is what the bad-template test finds again after each error.
    void SetUp() override {
        game.writeScene("Good", R"j({"objects":[{"name":"Stay"}]})j");
        game.open("Good");
    }
    // Opens a scene from text; the error it gave, empty when it opened.
    std::string open(const std::string& objects, const std::string& camera = "") {
        // objects is the inside of the array, without its brackets. camera goes in front of it as
        // a whole entry and must bring its own trailing comma, as in "camera":{"size":3.2}, or the
        // file is not valid JSON. Each call overwrites the same S.json, which is why the error
        // checks look for that name.
        game.writeScene("S", "{" + camera + R"j("objects":[)j" + objects + "]}");
        game.open("S");
        return game.engine().lastSceneError();
    }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        game.world().forEach([&](Object& o) { out.push_back(o.name()); });
        return out;
    }
    TestGame game{true};
};

// A model with a bit of everything: its copies must each carry all of it.
const std::string kDot =
    R"j({"name":"Dot","tag":"Dot","sprite":{"picture":"dot","colour":[9,8,7,6]},
    "colliders":[{"type":"circle","radius":0.4}],
    "behaviours":[{"class":"SceneFileMarker","fields":{"partner":"Anchor"}}],)j";

// kDot ends in a comma inside an open object, so each case adds an optional parent, the template
// and the closing brace. The copies are then checked one by one for the model's tag, sprite,
// collider and behaviour.
TEST_F(SceneFileTest, TemplateCopiesCarryTheModelAndStandInFileOrder) {
    // copies and at run in parallel, one name and one world position for each template point. A
    // point of two numbers has z 0. Without names or a pattern the copies count from 1 after the
    // model's name, "Dot (1)"; with "first":0 the pattern "Spot {n} of 3" starts at "Spot 0 of 3".
    struct Case {
        std::string templ;
        std::string parent;  // "" or the entry's parent
        std::vector<std::string> copies;
        std::vector<Vec3> at;  // world positions
    } cases[] = {
        {R"j({"positions":[[0,0],[1,2],[3,-1,0.5]]})j",
         "",
         {"Dot (1)", "Dot (2)", "Dot (3)"},
         {{0, 0, 0}, {1, 2, 0}, {3, -1, 0.5f}}},
        {R"j({"names":["Nose","Tail"],"positions":[[1,1],[2,2]]})j",
         "",
         {"Nose", "Tail"},
         {{1, 1, 0}, {2, 2, 0}}},
        {R"j({"name":"Spot {n} of 3","first":0,"positions":[[1,0],[0,1]]})j",
         "",
         {"Spot 0 of 3", "Spot 1 of 3"},
         {{1, 0, 0}, {0, 1, 0}}},
        // Under a parent the points are local to it.
        {R"j({"positions":[[1,0],[0,1]]})j",
         "Anchor",
         {"Dot (1)", "Dot (2)"},
         {{3, 1, 0}, {2, 2, 0}}},
        {R"j({"positions":[[5,5]]})j", "", {"Dot (1)"}, {{5, 5, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templ);
        const std::string parent = c.parent.empty() ? "" : R"j("parent":")j" + c.parent + "\",";
        // Anchor comes after the template in the file, so the copies' parent and partner both name
        // an object that is read later. It stands at [2,1], so under it the local point [1,0]
        // lands at world (3,1) and [0,1] at (2,2).
        ASSERT_EQ(open(R"j({"name":"Before"},)j" + kDot + parent + R"j("template":)j" + c.templ +
                       R"j(},{"name":"Anchor","position":[2,1]})j"),
                  "");
        std::vector<std::string> order{"Before"};
        order.insert(order.end(), c.copies.begin(), c.copies.end());
        order.push_back("Anchor");
        EXPECT_EQ(names(), order) << "the model is no object; copies stand where it is written";
        EXPECT_EQ(game.find("Dot"), nullptr);
        // The model carries the tag too, so an equal count shows that it was not added as an
        // object beside its copies. The size is asserted because the loop below indexes tagged
        // with k.
        const auto tagged = game.world().withTag("Dot");
        ASSERT_EQ(tagged.size(), c.copies.size());
        // Holds the behaviour of the copy before, so a Marker shared by neighbouring copies is
        // caught. The first copy is compared with null, which its own null check has already ruled
        // out.
        const Marker* previous = nullptr;
        for (std::size_t k = 0; k < c.copies.size(); ++k) {
            Object* o = game.find(c.copies[k]);
            ASSERT_NE(o, nullptr) << c.copies[k];
            EXPECT_EQ(tagged[k], o);
            EXPECT_NEAR(o->position().x, c.at[k].x, 1e-5);
            EXPECT_NEAR(o->position().y, c.at[k].y, 1e-5);
            EXPECT_NEAR(o->position().z, c.at[k].z, 1e-5);
            ASSERT_TRUE(o->sprite && o->sprite->picture);
            EXPECT_EQ(o->sprite->colour, (Colour{9, 8, 7, 6}));
            ASSERT_EQ(o->colliders.size(), 1u);
            EXPECT_EQ(o->collider()->shape, ShapeKind::Circle);
            EXPECT_FLOAT_EQ(o->collider()->radius, 0.4f);
            const Marker* m = o->get<Marker>();
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(m->partner.get(), game.find("Anchor"));
            EXPECT_NE(m, previous) << "every copy has a behaviour of its own";
            previous = m;
        }
    }
}

// Names resolve in either direction: Counter and Ring point back at copies of an earlier template,
// kDot's partner points forward to Anchor, and a copy of one template may name a copy of another.
TEST_F(SceneFileTest, CopiesAreFoundByNameFromOtherEntriesAndFromEachOther) {
    ASSERT_EQ(open(kDot + R"j("template":{"positions":[[0,0],[1,0],[2,0]]}},
        {"name":"Anchor"},
        {"name":"Counter","behaviours":[{"class":"SceneFileMarker",
          "fields":{"dots":["Dot (3)","Dot (1)"],"partner":"Dot (2)"}}]},
        {"name":"Ring","parent":"Dot (2)","position":[0,1]},
        {"name":"Chain","tag":"Dot","template":{"positions":[[0,-1]]},
         "behaviours":[{"class":"SceneFileMarker","fields":{"partner":"Dot (3)"}}]})j"),
              "");
    const Marker* counter = game.find("Counter")->get<Marker>();
    ASSERT_EQ(counter->dots.size(), 2u);
    EXPECT_EQ(counter->dots[0].get(), game.find("Dot (3)"));
    EXPECT_EQ(counter->dots[1].get(), game.find("Dot (1)"));
    EXPECT_EQ(counter->partner.get(), game.find("Dot (2)"));
    EXPECT_EQ(game.find("Ring")->parent(), game.find("Dot (2)"));
    // Ring is at [0,1] under Dot (2), which stands at [1,0], so its world x is 0 + 1 = 1.
    EXPECT_NEAR(game.find("Ring")->position().x, 1, 1e-5);
    EXPECT_EQ(game.find("Chain (1)")->get<Marker>()->partner.get(), game.find("Dot (3)"));
    // Three Dot copies and the single Chain copy, whose model has the same tag, make four.
    EXPECT_EQ(game.world().withTag("Dot").size(), 4u);
}

// The load must report the fault by its path in the file and leave the running scene alone.
// Indexes in a path count entries of the file, not objects made: with two copies from objects[1],
// the entry after it is still objects[2].
TEST_F(SceneFileTest, BadTemplatesNameTheEntryAndTheSceneStays) {
    // The template stands at objects[1], after the object its fields name.
    const std::string dot = R"j({"name":"Anchor"},)j" + kDot + R"j("template":)j";
    struct Case {
        std::string objects;
        const char* error;
    } cases[] = {
        {dot + R"j({"positions":[]}})j",
         "objects[1].template.positions: a template needs at least one position"},
        {dot + R"j({}})j", "objects[1].template: a template needs positions"},
        {dot + R"j({"positions":{"x":1}}})j",
         "objects[1].template.positions: expected an array of points"},
        {dot + R"j([[0,0]]})j", "objects[1].template: expected an object"},
        {dot + R"j({"positions":[[0,0],"up"]}})j",
         "objects[1].template.positions[1]: expected [x, y] or [x, y, z], got \"up\""},
        {dot + R"j({"positions":[[0,0],[1]]}})j",
         "objects[1].template.positions[1]: expected [x, y]"},
        {dot + R"j({"positions":[[0,"a"]]}})j",
         "objects[1].template.positions[0][1]: expected a number"},
        {dot + R"j({"positions":[[0,0]],"count":3}})j", "objects[1].template.count: unknown key"},
        {dot + R"j({"names":["A","A"],"positions":[[0,0],[1,1]]}})j",
         "objects[1].template.names[1]: \"A\" is also the name of another of its copies"},
        {dot + R"j({"name":"Dot","positions":[[0,0],[1,1]]}})j",
         "objects[1].template.name: a name pattern needs {n}"},
        {dot + R"j({"names":["A"],"positions":[[0,0],[1,1]]}})j",
         "objects[1].template.names: 1 names for 2 positions"},
        {dot + R"j({"names":["A"],"name":"B {n}","positions":[[0,0]]}})j", "not both"},
        {dot + R"j({"names":[3],"positions":[[0,0]]}})j",
         "objects[1].template.names[0]: expected a string"},
        {dot + R"j({"positions":[[0,0]],"first":1.5}})j",
         "objects[1].template.first: expected a whole number"},
        {R"j({"name":"Dot","position":[1,1],"template":{"positions":[[0,0]]}})j",
         "objects[0].position: a template places its copies at template.positions"},
        // A copy's name is the only way to find it, so no other object shares it.
        {R"j({"name":"Dot (2)"},)j" + dot + R"j({"positions":[[0,0],[1,1]]}})j",
         "objects[2].template.name: \"Dot (2)\" is also the name of objects[0]"},
        {dot + R"j({"positions":[[0,0],[1,1]]}},{"name":"Dot (2)"})j",
         "objects[1].template.name: \"Dot (2)\" is also the name of objects[2]"},
        {dot + R"j({"positions":[[0,0]]}},
            {"name":"D","template":{"names":["Dot (1)"],"positions":[[0,0]]}})j",
         "objects[2].template.names[0]: \"Dot (1)\" is also the name of a copy of objects[1]"},
        // The model is no object of the scene, not even for itself.
        {dot + R"j({"positions":[[0,0]]}},{"name":"Far","parent":"Dot"})j",
         "objects[2].parent: \"Dot\" is the model of the template at objects[1], which places "
         "only its copies"},
        {dot + R"j({"positions":[[0,0]]}},{"name":"Far","behaviours":[
            {"class":"SceneFileMarker","fields":{"dots":["Dot (1)","Dot"]}}]})j",
         "objects[2].behaviours[0].fields.dots[1]: \"Dot\" is the model of the template"},
        {R"j({"name":"Anchor"},{"name":"Dot","template":{"positions":[[0,0]]},
            "behaviours":[{"class":"SceneFileMarker","fields":{"partner":"Dot"}}]})j",
         "objects[1].behaviours[0].fields.partner: \"Dot\" is the model of the template at "
         "objects[1]"},
        {R"j({"name":"Dot","parent":"Dot (2)","template":{"positions":[[0,0],[1,1]]}})j",
         "objects[0].parent: a template's copies cannot hang under one of themselves"},
        {R"j({"name":"Dot","parent":"Dot/Dot (1)","template":{"positions":[[0,0]]}})j",
         "objects[0].parent: \"Dot\" is the model of the template"},
        // A fault of the model is reported once, at its entry.
        {R"j({"name":"Anchor"},
            {"name":"Dot","sprite":{"picture":"nope"},"template":{"positions":[[0,0],[1,1]]}})j",
         "objects[1].sprite.picture: no picture named \"nope\""},
        {R"j({"name":"Anchor"},{"template":{"positions":[[0,0]]}})j",
         "objects[1]: an object needs a name"},
        {R"j({"name":"Anchor"},[1,2])j", "objects[1]: expected an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objects);
        const std::string err = open(c.objects);
        EXPECT_NE(err.find("S.json: "), std::string::npos) << err;
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
        EXPECT_EQ(game.engine().activeSceneName(), "Good");
        EXPECT_NE(game.find("Stay"), nullptr);
    }
}

TEST_F(SceneFileTest, ACameraFieldNamesTheMainCameraWhoseSizeTheSceneSets) {
    ASSERT_EQ(open(R"j({"name":"Cutter","behaviours":[
                   {"class":"SceneFileMarker","fields":{"cam":"camera"}}]},
                 {"name":"Idle","behaviours":[{"class":"SceneFileMarker"}]},
                 {"name":"Off","behaviours":[{"class":"SceneFileMarker","fields":{"cam":null}}]})j",
                   R"j("camera":{"size":3.2},)j"),
              "");
    // Both are references, not copies. cam belongs to the Marker of this scene's Cutter, so it is
    // used only until the next scene is opened, while main is read after that as well.
    Camera& main = game.engine().camera();
    const CameraRef& cam = game.find("Cutter")->get<Marker>()->cam;
    ASSERT_TRUE(cam);
    EXPECT_FLOAT_EQ(cam.size(), 3.2f);
    cam.setSize(2);
    EXPECT_FLOAT_EQ(main.size, 2);
    cam.setSize(3.2f);
    EXPECT_FLOAT_EQ(main.size, 3.2f);
    // A size that would show nothing is no size.
    for (float bad : {0.0f, -1.0f}) {
        cam.setSize(bad);
        EXPECT_FLOAT_EQ(main.size, 3.2f) << bad;
    }
    // Left out or null: the field is empty and its steps do nothing.
    for (const char* name : {"Idle", "Off"}) {
        // Idle has no cam entry and Off has a null one, and both must behave alike: the reference
        // tests false, its size reads 0, and setSize(9) leaves the main camera at 3.2.
        const CameraRef& none = game.find(name)->get<Marker>()->cam;
        EXPECT_FALSE(none) << name;
        none.setSize(9);
        EXPECT_FLOAT_EQ(none.size(), 0) << name;
        EXPECT_FLOAT_EQ(main.size, 3.2f) << name;
    }
    // The next scene frames itself afresh from its own file.
    cam.setSize(2);
    // Plain has no camera entry, yet the size must come back as 3.2 and not stay at the 2 just set
    // through cam.
    EXPECT_EQ(open(R"j({"name":"Plain"})j"), "");
    EXPECT_FLOAT_EQ(main.size, 3.2f);

    // Each value is pasted in as raw JSON, so the first keeps its quotes. Another string, a
    // number, and the right word inside an array are all refused; null is not listed because it
    // means an empty field.
    for (const char* bad : {R"j("Main Camera")j", "3", R"j(["camera"])j"}) {
        const std::string err =
            open(R"j({"name":"Cutter","behaviours":[{"class":"SceneFileMarker","fields":{"cam":)j" +
                 std::string(bad) + "}}]}");
        EXPECT_NE(err.find("S.json: objects[0].behaviours[0].fields.cam: expected \"camera\""),
                  std::string::npos)
            << err;
    }
}

// A colour of three parts gets alpha 255 and a label without the key is opaque white; an alpha of
// 0 in the file must be kept, not taken for a missing one.
TEST_F(SceneFileTest, LabelsTakeTheirColourAndAlphaFromTheFile) {
    struct Good {
        const char* colour;  // the text entry's colour key, or ""
        Colour expected;
    } good[] = {
        {R"j(,"colour":[0,0,0,255])j", {0, 0, 0, 255}},
        {R"j(,"colour":[255,255,255,0])j", {255, 255, 255, 0}},
        {R"j(,"colour":[10,20,30])j", {10, 20, 30, 255}},
        {"", {255, 255, 255, 255}},
    };
    // The colour text begins with its own comma because it is pasted straight after "text":"7";
    // the empty case adds nothing.
    for (const Good& c : good) {
        SCOPED_TRACE(c.colour);
        // The label stands before its canvas in the file.
        ASSERT_EQ(open(R"j({"name":"Label","parent":"Canvas","text":{"text":"7")j" +
                       std::string(c.colour) + R"j(}},{"name":"Canvas","canvas":{}})j"),
                  "");
        EXPECT_EQ(game.find("Label")->text->colour, c.expected);
        EXPECT_EQ(game.alpha("Label"), c.expected.a);
    }
    struct Bad {
        const char* text;
        const char* error;
    } bad[] = {
        {R"j({"text":"7","colour":[256,0,0]})j",
         "objects[1].text.colour[0]: colour parts run from 0 to 255"},
        {R"j({"text":"7","colour":[0,0,0,-1]})j",
         "objects[1].text.colour[3]: colour parts run from 0 to 255"},
        {R"j({"text":"7","colour":[0,0,0.5]})j",
         "objects[1].text.colour[2]: expected a whole number"},
        {R"j({"text":"7","colour":[0,0]})j",
         "objects[1].text.colour: expected [r, g, b] or [r, g, b, a]"},
        {R"j({"text":"7","colour":"black"})j", "objects[1].text.colour: expected [r, g, b]"},
        {R"j({"text":7})j", "objects[1].text.text: expected a string"},
    };
    // Canvas is written first and is the label's parent, so the label is objects[1] and its text
    // entry is the only thing wrong. The last index in a message is the colour part: 3 is alpha.
    for (const Bad& c : bad) {
        SCOPED_TRACE(c.text);
        const std::string err =
            open(R"j({"name":"Canvas","canvas":{}},{"name":"Label","parent":"Canvas","text":)j" +
                 std::string(c.text) + "}");
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
    }
    // A label is drawn only on a canvas; anywhere else it would never show.
    const std::string err = open(R"j({"name":"Loose","text":{"text":"7","colour":[0,0,0,255]}})j");
    EXPECT_NE(err.find("S.json: objects[0].text: a text label shows only on a canvas"),
              std::string::npos)
        << err;
}

}  // namespace

namespace {

// A sound that is not there and one that cannot be read go by one rule: the
// scene opens, the object plays on silently and the log names the sound and
// where it was looked for.
TEST_F(SceneFileTest, AMissingOrUnreadableSoundIsLoggedAndTheScenePlaysOn) {
    // broken has a file whose content is no sound, while missing gets no file at all, so the two
    // rounds reach the two ways of failing.
    game.writeFile("sounds/broken.wav", "RIFF, but nothing a sound is made of");
    for (const char* clip : {"missing", "broken"}) {
        SCOPED_TRACE(clip);
        ::testing::internal::CaptureStderr();
        const std::string error = open(std::string(R"j({"name":"Bell","sound":{"clip":")j") + clip +
                                       R"j("}},{"name":"After"})j");
        // Ends the capture that began before open; gtest allows only one stderr capture at a time,
        // so each round must close its own before the next begins.
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(error, "");
        EXPECT_EQ(names(), (std::vector<std::string>{"Bell", "After"}));
        EXPECT_NE(log.find(std::string("\"") + clip + "\""), std::string::npos) << log;
        EXPECT_NE(log.find((game.dir() / "assets" / "sounds").string()), std::string::npos) << log;
    }
}

}  // namespace
