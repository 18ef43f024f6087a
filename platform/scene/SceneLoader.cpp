/*
 * Builds a scene's world from its JSON text. SceneLoader reads the file, parses it and hands the
 * document to a Builder, which goes over the placed objects in several passes, each relying on
 * what the earlier ones made; JsonFields then fills the behaviours' fields through the same
 * Builder. Problems in the file travel as exceptions to loadText, which turns them into the
 * scene's error text and empties its world. Pictures come from a cache shared between threads that
 * holds them weakly, while the scene being built holds them strongly.
 */
#include "platform/scene/SceneLoader.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/audio/Audio.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Outline.h"
#include "platform/scene/Registry.h"
#include "platform/scene/SceneJson.h"
#include "platform/scene/ScenePlacements.h"
#include "platform/scene/World.h"

namespace frock {

using namespace scenefile;

namespace {

// Carries the state of one load: the placements, the objects made from them and the scene being
// filled. It writes straight into the output, so when a reader throws, a half-built world is left
// behind for loadText to clear. It serves a single document, since the object list is never
// emptied.
class Builder {
  public:
    Builder(const SceneLoader& loader, Audio* audio, LoadedScene& out)
        : loader_(loader), audio_(audio), out_(out) {}

    void build(const json& doc) {
        onlyKeys(doc, "(top)", {"camera", "objects"});
        if (doc.contains("camera")) camera(doc["camera"]);
        if (!doc.contains("objects") || !doc["objects"].is_array())
            fail("objects", "expected an array of objects");
        // Placement i and objects_[i] belong together from here on: makeObject appends one object
        // for each placement, in order, and the later passes use the same index for both.
        placed_ = placeObjects(doc["objects"]);
        const std::size_t n = placed_.list.size();
        // Objects first, so references in any order resolve.
        for (std::size_t i = 0; i < n; ++i) makeObject(i);
        // The order of the passes matters. Links need the objects to exist; labels need both the
        // links and the canvases; behaviour fields may name a component of an object later in the
        // file, so the components come first; clicks check that their target carries a behaviour,
        // so they come last.
        for (std::size_t i = 0; i < n; ++i) parent(i);
        for (std::size_t i = 0; i < n; ++i) components(i);
        for (std::size_t i = 0; i < n; ++i) label(i);
        for (std::size_t i = 0; i < n; ++i) behaviours(i);
        for (std::size_t i = 0; i < n; ++i) clicks(i);
    }

    // Walks the path one name at a time: the first part is sought among the scene's objects, later
    // parts among the children of the object just found. The first match is kept with no second
    // try, so with two objects named "A", "A/B" looks only under the earlier one. It returns an
    // object or throws, never null.
    Object* resolve(const std::string& ref, const std::string& where) const {
        // "Parent/Child" picks a child by name; a plain name the first
        // object so named in file order.
        Object* found = nullptr;
        std::size_t start = 0;
        // For "Menu/Play" the first turn cuts "Menu" and moves start to 5; the second finds no
        // slash, takes "Play" and ends. With <= an empty reference or a trailing slash still
        // yields an empty part, which is looked up like any other name.
        while (start <= ref.size()) {
            const std::size_t slash = ref.find('/', start);
            const std::string part =
                ref.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            Object* next = nullptr;
            if (!found) {
                for (Object* o : objects_)
                    if (o->name() == part) {
                        next = o;
                        break;
                    }
            } else {
                for (Object* c : found->children())
                    if (c->name() == part) {
                        next = c;
                        break;
                    }
            }
            if (!next) {
                // Only the first part can name a template's model. The model itself is not placed,
                // so the message points to the template, where a plain "no object" would puzzle
                // whoever wrote the file.
                auto model = found ? placed_.models.end() : placed_.models.find(part);
                if (model != placed_.models.end())
                    fail(where, "\"" + part + "\" is the model of the template at " +
                                    model->second + ", which places only its copies");
                fail(where, "no object named \"" + ref + "\" in this scene");
            }
            found = next;
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        return found;
    }

    PictureRef picture(const json& j, const std::string& where) {
        const std::string name = string(j, where);
        std::string error;
        PictureRef p = loader_.picture(name, &error);
        if (!p) fail(where, error);
        // The loader's cache holds pictures weakly, so this list is what keeps one alive with its
        // scene, even if the component using it is given another picture later.
        out_.pictures.push_back(p);
        return p;
    }

    // A sound missing or unreadable is told once, naming where it was
    // looked for, and its object plays on silently with the scene around it.
    void clip(const std::string& name) {
        // A loader may be built without audio; the clip's name is then kept on the sound source
        // and nothing is preloaded.
        if (audio_) audio_->preload(name);
    }

  private:
    const Placement& placed(std::size_t i) const { return placed_.list[i]; }
    const json& entry(std::size_t i) const { return *placed_.list[i].entry; }

    void camera(const json& c) {
        onlyKeys(c, "camera", {"size", "position", "background"});
        Camera& camera = out_.world.camera();
        if (c.contains("size")) {
            camera.size = number(c["size"], "camera.size");
            if (camera.size <= 0) fail("camera.size", "must be above 0");
        }
        if (c.contains("position")) camera.position = point(c["position"], "camera.position");
        if (c.contains("background"))
            camera.background = colour(c["background"], "camera.background");
    }

    // Makes the object with its own state only: name, tag, shown state and local transform. The
    // key check here covers the whole entry, so later passes may look up their keys knowing that
    // the entry is an object. References and components wait until the other objects exist.
    void makeObject(std::size_t i) {
        const Placement& p = placed(i);
        const json& j = *p.entry;
        const std::string& where = p.where;
        onlyKeys(
            j, where,
            {"name",      "tag",      "active",    "parent", "position", "rotation",   "mirror",
             "scale",     "sprite",   "image",     "text",   "button",   "canvas",     "sound",
             "particles", "animator", "colliders", "pick",   "body",     "behaviours", "template"});
        Object* o = &out_.world.create(p.name);
        objects_.push_back(o);
        if (j.contains("tag")) o->setTag(string(j["tag"], where + ".tag"));
        if (j.contains("active")) o->setActive(boolean(j["active"], where + ".active"));
        // A position set by the placement wins over the one in the entry, since several copies can
        // share one entry and yet stand in different places.
        if (p.position)
            o->setLocalPosition(*p.position);
        else if (j.contains("position"))
            o->setLocalPosition(point(j["position"], where + ".position"));
        if (j.contains("rotation")) o->setLocalRotation(number(j["rotation"], where + ".rotation"));
        if (j.contains("mirror")) o->setMirrored(boolean(j["mirror"], where + ".mirror"));
        if (j.contains("scale")) o->setLocalScale(size2(j["scale"], where + ".scale"));
    }

    void parent(std::size_t i) {
        const json& j = entry(i);
        if (!j.contains("parent")) return;
        const std::string where = placed(i).where + ".parent";
        Object* p = resolve(string(j["parent"], where), where);
        Object* self = objects_[i];
        // Copies share their entry and with it the same "parent" text. Tested before the general
        // ancestor check, so that a template naming one of its own copies gets a message about
        // copies.
        if (placed(i).copy && copyOf(p, placed(i).entryIndex))
            fail(where, "a template's copies cannot hang under one of themselves");
        // Climbs from the intended parent to the root before linking. If A already hangs under B,
        // giving B the parent A climbs A, then B, and is refused. As links are checked one by one,
        // the chain climbed here has no loop and the walk ends.
        for (Object* a = p; a; a = a->parent())
            if (a == self) fail(where, "an object cannot be its own parent or ancestor");
        // Positions in the file are local to the parent.
        self->setParent(p, false);
    }

    // Whether an object of the scene is one of the copies of an entry.
    bool copyOf(const Object* o, std::size_t entryIndex) const {
        // Goes by the object's address, not its name, as names may repeat; the index found gives
        // the placement, whose entryIndex tells which entry it came from.
        for (std::size_t k = 0; k < objects_.size(); ++k)
            if (objects_[k] == o) return placed(k).copy && placed(k).entryIndex == entryIndex;
        return false;
    }

    // A label is laid out and drawn by its canvas; anywhere else it would
    // never be seen.
    void label(std::size_t i) {
        // A canvas may sit on an object listed later in the file, so this is asked only after the
        // component pass has gone through the whole list.
        const Object& o = *objects_[i];
        if (o.text && !o.inCanvas())
            fail(placed(i).where + ".text", "a text label shows only on a canvas: give \"" +
                                                o.name() + "\" a parent under one");
    }

    // Creates a component for each key present and leaves the others null. The image is read
    // before the button because a button without a size of its own borrows the image's.
    void components(std::size_t i) {
        const json& j = entry(i);
        Object& o = *objects_[i];
        const std::string& w = placed(i).where;
        if (j.contains("sprite")) sprite(o, j["sprite"], w + ".sprite");
        if (j.contains("image")) image(o, j["image"], w + ".image");
        if (j.contains("text")) text(o, j["text"], w + ".text");
        if (j.contains("button")) button(o, j["button"], w + ".button");
        if (j.contains("canvas")) {
            // Checked first because it also proves the value is an object, which the keyed lookup
            // below needs; an empty object is enough to make a canvas with its defaults.
            onlyKeys(j["canvas"], w + ".canvas", {"scale"});
            o.canvas = std::make_unique<Canvas>();
            if (j["canvas"].contains("scale"))
                o.canvas->scaleFactor = number(j["canvas"]["scale"], w + ".canvas.scale");
        }
        if (j.contains("sound")) sound(o, j["sound"], w + ".sound");
        if (j.contains("particles")) particles(o, j["particles"], w + ".particles");
        if (j.contains("animator")) animator(o, j["animator"], w + ".animator");
        if (j.contains("colliders")) {
            const json& cs = j["colliders"];
            if (!cs.is_array()) fail(w + ".colliders", "expected an array");
            for (std::size_t k = 0; k < cs.size(); ++k)
                collider(o, cs[k], w + ".colliders[" + std::to_string(k) + "]");
        }
        if (j.contains("pick")) {
            const std::string pw = w + ".pick";
            onlyKeys(j["pick"], pw, {"size", "offset", "enabled"});
            o.pick = std::make_unique<PickBox>();
            const json& p = j["pick"];
            if (p.contains("size")) o.pick->size = size2(p["size"], pw + ".size");
            if (p.contains("offset")) o.pick->offset = size2(p["offset"], pw + ".offset");
            if (p.contains("enabled")) o.pick->enabled = boolean(p["enabled"], pw + ".enabled");
        }
        if (j.contains("body")) body(o, j["body"], w + ".body");
    }

    void sprite(Object& o, const json& j, const std::string& w) {
        onlyKeys(j, w, {"picture", "size", "colour", "order", "overInterface"});
        auto s = std::make_unique<Sprite>();
        if (j.contains("picture")) {
            s->picture = picture(j["picture"], w + ".picture");
            // The picture's natural size is only a starting value, so an explicit "size" must be
            // read after it. A picture of 2 by 1 units with "size": 3 ends up 3 by 3.
            s->size = s->picture->naturalSize;
        }
        if (j.contains("size")) s->size = size2(j["size"], w + ".size");
        if (j.contains("colour")) s->colour = colour(j["colour"], w + ".colour");
        if (j.contains("order")) s->order = integer(j["order"], w + ".order");
        if (j.contains("overInterface"))
            s->overInterface = boolean(j["overInterface"], w + ".overInterface");
        o.sprite = std::move(s);
    }

    void image(Object& o, const json& j, const std::string& w) {
        onlyKeys(j, w, {"picture", "size", "colour", "fill", "fillMethod", "order", "stopsFinger"});
        auto im = std::make_unique<Image>();
        if (j.contains("stopsFinger"))
            im->stopsFinger = boolean(j["stopsFinger"], w + ".stopsFinger");
        if (j.contains("picture")) {
            im->picture = picture(j["picture"], w + ".picture");
            im->size = im->picture->naturalSize;
        }
        if (j.contains("size")) im->size = size2(j["size"], w + ".size");
        if (j.contains("colour")) im->colour = colour(j["colour"], w + ".colour");
        if (j.contains("fill")) im->setFill(number(j["fill"], w + ".fill"));
        if (j.contains("order")) im->order = integer(j["order"], w + ".order");
        if (j.contains("fillMethod")) {
            static const std::map<std::string, FillMethod> methods{
                {"none", FillMethod::None},
                {"horizontal", FillMethod::Horizontal},
                {"horizontalRight", FillMethod::HorizontalRight},
                {"vertical", FillMethod::Vertical},
                {"verticalTop", FillMethod::VerticalTop},
                {"radial", FillMethod::Radial}};
            const std::string m = string(j["fillMethod"], w + ".fillMethod");
            // Searched with find so that an unknown name is reported with its path; the absence of
            // the key altogether leaves the component's default method.
            auto it = methods.find(m);
            if (it == methods.end()) fail(w + ".fillMethod", "unknown fill method \"" + m + "\"");
            im->method = it->second;
        }
        o.image = std::move(im);
    }

    void text(Object& o, const json& j, const std::string& w) {
        onlyKeys(j, w, {"text", "size", "colour", "align", "box", "order"});
        auto t = std::make_unique<Text>();
        if (j.contains("text")) t->text = string(j["text"], w + ".text");
        if (j.contains("size")) t->size = number(j["size"], w + ".size");
        if (j.contains("colour")) t->colour = colour(j["colour"], w + ".colour");
        if (j.contains("box")) t->box = size2(j["box"], w + ".box");
        if (j.contains("order")) t->order = integer(j["order"], w + ".order");
        if (j.contains("align")) {
            const std::string a = string(j["align"], w + ".align");
            if (a == "left")
                t->align = Align::Left;
            else if (a == "centre" || a == "center")
                t->align = Align::Centre;
            else if (a == "right")
                t->align = Align::Right;
            else
                fail(w + ".align", "expected left, centre or right");
        }
        o.text = std::move(t);
    }

    // Makes the button itself and accepts the key "onClick" without reading it. The clicks pass
    // does that later, when the behaviours they call are in place.
    void button(Object& o, const json& j, const std::string& w) {
        onlyKeys(j, w, {"size", "round", "interactable", "onClick"});
        auto b = std::make_unique<Button>();
        if (j.contains("size"))
            b->size = size2(j["size"], w + ".size");
        else if (o.image)
            b->size = o.image->size;
        if (j.contains("round")) b->round = boolean(j["round"], w + ".round");
        if (j.contains("interactable"))
            b->interactable = boolean(j["interactable"], w + ".interactable");
        o.button = std::move(b);
    }

    // Resolves each click fully at load time: the target object, the behaviour on it and the
    // registered operation. A wrong name therefore stops the load with its path and does not wait
    // for a press. The button read here was made by the component pass from the same key.
    void clicks(std::size_t i) {
        const json& j = entry(i);
        if (!j.contains("button") || !j["button"].contains("onClick")) return;
        const std::string w = placed(i).where + ".button.onClick";
        const json& list = j["button"]["onClick"];
        if (!list.is_array()) fail(w, "expected an array of clicks");
        Object& o = *objects_[i];
        for (std::size_t k = 0; k < list.size(); ++k) {
            const std::string cw = w + "[" + std::to_string(k) + "]";
            const json& c = list[k];
            onlyKeys(c, cw, {"object", "call", "arg"});
            Click click;
            // A missing key is replaced by null, which the string reader refuses with the path, so
            // "object" and "call" are required without a separate test.
            click.object = string(c.value("object", json()), cw + ".object");
            const std::string call = string(c.value("call", json()), cw + ".call");
            // Split at the first dot: "LoadingScene.LoadScene" has it at 12 and gives the
            // behaviour "LoadingScene" and the operation "LoadScene".
            const auto dot = call.find('.');
            if (dot == std::string::npos) fail(cw + ".call", "expected \"Class.Operation\"");
            click.behaviour = call.substr(0, dot);
            click.operation = call.substr(dot + 1);
            Object* target = resolve(click.object, cw + ".object");
            click.target = ObjectRef(target);
            if (!target->find(click.behaviour))
                fail(cw + ".object", "\"" + click.object + "\" carries no " + click.behaviour);
            // Two separate questions: the target carrying the behaviour was settled above, while
            // the operations that buttons may call are listed with the class in the registry.
            const BehaviourType* type = Registry::instance().find(click.behaviour);
            const Operation* op = type ? type->operation(click.operation) : nullptr;
            if (!op) fail(cw + ".call", click.behaviour + " has no operation " + click.operation);
            if (c.contains("arg")) click.arg = integer(c["arg"], cw + ".arg");
            // Both mismatches are refused: an argument given to an operation that takes none, and
            // one left out where an int is wanted. An explicit 0 counts as given.
            if (op->takesInt != click.arg.has_value())
                fail(cw + ".arg",
                     op->takesInt ? call + " takes an int argument" : call + " takes no argument");
            o.button->onClick.push_back(std::move(click));
        }
    }

    void sound(Object& o, const json& j, const std::string& w) {
        onlyKeys(j, w, {"clip", "volume", "loop", "playOnEnable", "enabled", "music"});
        auto s = std::make_unique<SoundSource>();
        if (j.contains("clip")) {
            s->clip = string(j["clip"], w + ".clip");
            clip(s->clip);
        }
        if (j.contains("volume")) s->volume = number(j["volume"], w + ".volume");
        if (j.contains("loop")) s->loop = boolean(j["loop"], w + ".loop");
        if (j.contains("playOnEnable"))
            s->playOnEnable = boolean(j["playOnEnable"], w + ".playOnEnable");
        if (j.contains("music")) s->music = boolean(j["music"], w + ".music");
        o.sound = std::move(s);
        // Noted here and applied by loadText once the whole build has succeeded. The pointer stays
        // good until then because the world being built owns the object, and its sound was set on
        // the line before.
        if (j.contains("enabled"))
            initialSoundEnabled_.push_back({&o, boolean(j["enabled"], w + ".enabled")});
    }

    void particles(Object& o, const json& j, const std::string& w) {
        onlyKeys(j, w,
                 {"picture", "count", "lifetime", "speed", "size", "gravity", "colour", "order"});
        auto p = std::make_unique<ParticleEffect>();
        if (j.contains("picture")) p->picture = picture(j["picture"], w + ".picture");
        if (j.contains("count")) p->count = integer(j["count"], w + ".count");
        // Tested whether or not the file gives a count, and before the cast to size_t below, where
        // a negative count would become an enormous one.
        if (p->count < 0 || p->count > 500) fail(w + ".count", "from 0 to 500 particles");
        if (j.contains("lifetime")) p->lifetime = number(j["lifetime"], w + ".lifetime");
        if (j.contains("speed")) p->speed = number(j["speed"], w + ".speed");
        if (j.contains("size")) p->size = number(j["size"], w + ".size");
        if (j.contains("gravity")) p->gravity = number(j["gravity"], w + ".gravity");
        if (j.contains("colour")) p->colour = colour(j["colour"], w + ".colour");
        if (j.contains("order")) p->order = integer(j["order"], w + ".order");
        // Room for a full burst is set aside now, so adding up to count particles does not
        // reallocate the list.
        p->live.reserve(static_cast<std::size_t>(p->count));
        o.particles = std::move(p);
    }

    void animator(Object& o, const json& j, const std::string& w) {
        onlyKeys(j, w, {"frames", "fps", "spin", "enabled"});
        auto a = std::make_unique<Animator>();
        if (j.contains("frames")) {
            const json& f = j["frames"];
            if (!f.is_array()) fail(w + ".frames", "expected an array of picture names");
            // The frames keep the order of the file. Each is fetched through picture, so a missing
            // one stops the load and names its index.
            for (std::size_t k = 0; k < f.size(); ++k)
                a->frames.push_back(picture(f[k], w + ".frames[" + std::to_string(k) + "]"));
        }
        if (j.contains("fps")) a->fps = number(j["fps"], w + ".fps");
        if (j.contains("spin")) a->spin = number(j["spin"], w + ".spin");
        if (j.contains("enabled")) a->enabled = boolean(j["enabled"], w + ".enabled");
        o.animator = std::move(a);
    }

    void collider(Object& o, const json& j, const std::string& w) {
        onlyKeys(j, w,
                 {"type", "size", "radius", "points", "offset", "trigger", "enabled",
                  "surfaceSpeed", "surfaceDrive"});
        Collider c;
        // A collider without "type" is a box; a "type" that is present but not a string is still
        // refused by the reader.
        const std::string type = string(j.value("type", json("box")), w + ".type");
        if (type == "box")
            c.shape = ShapeKind::Box;
        else if (type == "circle")
            c.shape = ShapeKind::Circle;
        else if (type == "capsule")
            c.shape = ShapeKind::Capsule;
        else if (type == "polygon")
            c.shape = ShapeKind::Polygon;
        else
            fail(w + ".type", "expected box, circle, capsule or polygon");
        // The outline is judged from its points alone, so it can be read before the offset, which
        // moves the shape as a whole. Points on another shape are refused, as they would have no
        // effect.
        if (c.shape == ShapeKind::Polygon)
            polygon(c, j, w);
        else if (j.contains("points"))
            fail(w + ".points", "only a polygon has points");
        if (j.contains("size")) c.size = size2(j["size"], w + ".size");
        if (j.contains("radius")) c.radius = number(j["radius"], w + ".radius");
        if (j.contains("offset")) c.offset = size2(j["offset"], w + ".offset");
        if (j.contains("trigger")) c.trigger = boolean(j["trigger"], w + ".trigger");
        if (j.contains("enabled")) c.enabled = boolean(j["enabled"], w + ".enabled");
        if (j.contains("surfaceSpeed"))
            c.surfaceSpeed = number(j["surfaceSpeed"], w + ".surfaceSpeed");
        if (j.contains("surfaceDrive"))
            c.surfaceDriveOn = boolean(j["surfaceDrive"], w + ".surfaceDrive");
        o.addCollider(c);
    }

    // A convex outline of 3 to 8 points that encloses some area, in either
    // turning sense: what the physics can build and the finger can find.
    void polygon(Collider& c, const json& j, const std::string& w) {
        if (!j.contains("points")) fail(w + ".points", "a polygon needs its points");
        const json& p = j["points"];
        // The count is checked before any point is stored, because the points go into an array of
        // fixed room, kMostPoints.
        if (!p.is_array() || p.size() < 3 || p.size() > Collider::kMostPoints)
            fail(w + ".points", "expected 3 to 8 points [x, y]");
        c.pointCount = static_cast<int>(p.size());
        for (std::size_t k = 0; k < p.size(); ++k)
            c.points[k] = size2(p[k], w + ".points[" + std::to_string(k) + "]");
        // Needs pointCount and the points already set. The unit square (0,0), (1,0), (1,1), (0,1)
        // has a double area of 2, and -2 when listed the other way round; both pass. Three points
        // on one line give 0 and are refused.
        if (!convexOutline(c)) fail(w + ".points", "expected a convex outline enclosing an area");
    }

    void body(Object& o, const json& j, const std::string& w) {
        onlyKeys(j, w, {"type", "gravityScale", "freezePosition", "freezeRotation"});
        auto b = std::make_unique<Body>();
        // A body without "type" is dynamic; the settings not named in the file keep the
        // component's defaults.
        const std::string type = string(j.value("type", json("dynamic")), w + ".type");
        if (type == "dynamic")
            b->kind = BodyKind::Dynamic;
        else if (type == "kinematic")
            b->kind = BodyKind::Kinematic;
        else if (type == "static")
            b->kind = BodyKind::Static;
        else
            fail(w + ".type", "expected dynamic, kinematic or static");
        if (j.contains("gravityScale"))
            b->gravityScale = number(j["gravityScale"], w + ".gravityScale");
        if (j.contains("freezePosition"))
            b->freezePosition = boolean(j["freezePosition"], w + ".freezePosition");
        if (j.contains("freezeRotation"))
            b->freezeRotation = boolean(j["freezeRotation"], w + ".freezeRotation");
        o.body = std::move(b);
    }

    void behaviours(std::size_t i);

    const SceneLoader& loader_;
    Audio* audio_;
    LoadedScene& out_;
    Placements placed_;
    std::vector<Object*> objects_;  // the file's objects, in its order

  public:
    // Sound sources whose entry has an "enabled" key, with its value. Sources without the key are
    // not listed and keep their default.
    std::vector<std::pair<Object*, bool>> initialSoundEnabled_;
};

// Fills a behaviour's fields from its "fields" object in the scene file.
class JsonFields : public Fields {
  public:
    // Keeps references to the builder, the owner and the JSON, so it must not outlive them; it is
    // made for one behaviour and dropped once that behaviour's fields are read.
    JsonFields(Builder& b, const Object& owner, const json& fields, std::string where)
        : b_(b), owner_(owner), fields_(fields), where_(std::move(where)) {}

    // Called with a field's name and a typed pointer to it. The pointer's type picks the read
    // overload, so the class decides what the JSON value must be and the file cannot change it.
    void field(std::string_view name, FieldPtr ptr) override {
        const std::string key(name);
        // Recorded even when the file does not set the field, so the set holds the names the class
        // asked for, to be compared with the file's keys afterwards.
        bound_.insert(key);
        if (!fields_.contains(key)) return;  // keeps the class's default
        const json& v = fields_[key];
        const std::string w = where_ + "." + key;
        std::visit([&](auto* p) { read(*p, v, w); }, ptr);
    }

    // To be called after the behaviour has bound its fields: a key in the file that was never
    // asked for is then a misspelling or a field the class does not have. Called earlier, it would
    // refuse valid keys.
    void checkAllBound() const {
        for (const auto& [k, _] : fields_.items())
            if (!bound_.count(k)) fail(where_ + "." + k, "no such field");
    }

  private:
    void read(bool& x, const json& v, const std::string& w) { x = boolean(v, w); }
    void read(int& x, const json& v, const std::string& w) { x = integer(v, w); }
    void read(float& x, const json& v, const std::string& w) { x = number(v, w); }
    void read(std::string& x, const json& v, const std::string& w) { x = string(v, w); }
    void read(Vec3& x, const json& v, const std::string& w) { x = point(v, w); }
    void read(CameraRef& x, const json& v, const std::string& w) {
        if (v.is_null()) {
            x = CameraRef();
            return;
        }
        if (v != "camera")
            fail(w, "expected \"camera\" (the main camera) or null, got " + excerpt(v));
        // The file can name only the main camera, so no lookup is needed; the handle is made from
        // the object that carries the behaviour.
        x = CameraRef(owner_);
    }
    void read(PictureRef& x, const json& v, const std::string& w) {
        x = v.is_null() ? nullptr : b_.picture(v, w);
    }
    void read(ObjectRef& x, const json& v, const std::string& w) {
        // Null gives an empty handle on purpose, whereas a name that matches nothing ends the
        // load. A path such as "Parent/Child" works here because the parents are already linked.
        x = v.is_null() ? ObjectRef() : ObjectRef(b_.resolve(string(v, w), w));
    }
    template <class T>
    void read(CompRef<T>& x, const json& v, const std::string& w) {
        if (v.is_null()) {
            x = CompRef<T>();
            return;
        }
        Object* o = b_.resolve(string(v, w), w);
        // The handle itself would accept an object without the component and then quietly do
        // nothing, so the lack is reported here. This relies on the component pass having finished
        // for the whole scene.
        if (!o->template component<T>())
            fail(w, "\"" + v.get<std::string>() + "\" has no " + componentName<T>());
        x = CompRef<T>(ObjectRef(o));
    }
    template <class T>
    void read(std::vector<T>& x, const json& v, const std::string& w) {
        if (!v.is_array()) fail(w, "expected an array, got " + excerpt(v));
        // The file's array replaces the class's default list and is not added to it. Clearing
        // before resizing makes each element start from its type's default, with nothing left over
        // from the old list.
        x.clear();
        x.resize(v.size());
        // Calls the overload for the element type, so arrays of handles follow the same rules as
        // single ones: a null entry stays in its place as an empty handle, and the indices of the
        // others do not shift.
        for (std::size_t i = 0; i < v.size(); ++i)
            read(x[i], v[i], w + "[" + std::to_string(i) + "]");
    }

    template <class T>
    static std::string componentName() {
        if constexpr (std::is_same_v<T, Sprite>)
            return "sprite";
        else if constexpr (std::is_same_v<T, Image>)
            return "image";
        else if constexpr (std::is_same_v<T, Text>)
            return "text";
        else if constexpr (std::is_same_v<T, Button>)
            return "button";
        else if constexpr (std::is_same_v<T, SoundSource>)
            return "sound";
        else if constexpr (std::is_same_v<T, ParticleEffect>)
            return "particles";
        else if constexpr (std::is_same_v<T, Animator>)
            return "animator";
        else
            return "component";
    }

    Builder& b_;
    const Object& owner_;
    const json& fields_;
    std::string where_;
    std::set<std::string> bound_;
};

// Defined outside the class because it needs JsonFields complete, which in turn uses Builder. For
// each list entry it creates the behaviour by class name, fills its fields and hands it to the
// object, so the object receives them in file order.
void Builder::behaviours(std::size_t i) {
    const json& j = entry(i);
    if (!j.contains("behaviours")) return;
    const std::string w = placed(i).where + ".behaviours";
    const json& list = j["behaviours"];
    if (!list.is_array()) fail(w, "expected an array");
    Object& o = *objects_[i];
    for (std::size_t k = 0; k < list.size(); ++k) {
        const std::string bw = w + "[" + std::to_string(k) + "]";
        // Within this loop the name means the list element and hides the method of the same name,
        // used above for the object's own entry.
        const json& entry = list[k];
        onlyKeys(entry, bw, {"class", "fields"});
        const std::string cls = string(entry.value("class", json()), bw + ".class");
        const BehaviourType* type = Registry::instance().find(cls);
        // A class registered only for its static members has an empty make function; it is treated
        // like an unknown name, before create is called.
        if (!type || !type->make) fail(bw + ".class", "unknown behaviour \"" + cls + "\"");
        auto b = type->create();
        // Static so that the reference below, and the one kept by the binder, has a lasting object
        // to refer to when "fields" is left out.
        static const json empty = json::object();
        const json& fields = entry.contains("fields") ? entry["fields"] : empty;
        if (!fields.is_object()) fail(bw + ".fields", "expected an object");
        JsonFields binder(*this, o, fields, bw + ".fields");
        // Fields are filled before the object takes the behaviour over. If a value is refused, the
        // behaviour is still owned by the local pointer and is freed as the exception passes.
        b->bind(binder);
        binder.checkAllBound();
        o.adoptBehaviour(std::move(b));
    }
}

}  // namespace

SceneLoader::SceneLoader(std::filesystem::path assets, Audio* audio)
    : assets_(std::move(assets)), audio_(audio) {}

// Returns the picture of that name, or null with the reason in error when the caller gave one. The
// lock is held for the two looks at the cache but not while the file is read, so a slow picture
// does not hold up other threads.
PictureRef SceneLoader::picture(const std::string& name, std::string* error) const {
    {
        // A slot whose picture is no longer held by anyone is still in the map but locks to null,
        // and the picture is then loaded again. Names reach the cache only after passing the check
        // below, so looking here first skips nothing.
        std::lock_guard lock(cacheMutex_);
        auto it = cache_.find(name);
        if (it != cache_.end())
            if (PictureRef p = it->second.lock()) return p;
    }
    // Names are plain: a picture cannot reach outside assets/art.
    if (name.empty() || name.find('/') != std::string::npos ||
        name.find('\\') != std::string::npos || name.find("..") != std::string::npos) {
        if (error) *error = scenefile::excerpt(name) + " is not a picture name";
        return nullptr;
    }
    const auto dir = assets_ / "art";
    // Asked without throwing: a name longer than the file system allows is
    // just a picture that is not there, while a folder that may not be
    // looked into says so.
    std::error_code ec;
    // A file counts as missing when the system says it is not there or its name is too long. On
    // another error, such as a refused folder, it does not: the path goes on to loadPicture, which
    // tries the file itself.
    const auto missing = [&](const std::filesystem::path& f) {
        return !std::filesystem::exists(f, ec) && (!ec || ec == std::errc::filename_too_long);
    };
    auto file = dir / (name + ".svg");
    // The SVG is preferred: for "star" the PNG is tried only when star.svg is missing, and the
    // second test then covers whichever path was chosen last.
    if (missing(file)) file = dir / (name + ".png");
    if (missing(file)) {
        if (error) *error = "no picture named " + scenefile::excerpt(name) + " in " + dir.string();
        return nullptr;
    }
    PictureRef p = loadPicture(file, name, error);
    if (!p) return nullptr;
    std::lock_guard lock(cacheMutex_);
    // Another thread may have read it meanwhile: one picture serves both.
    std::weak_ptr<const Picture>& slot = cache_[name];
    // The copy stored first wins and the one just loaded is dropped, so that users of the same
    // name share one picture and its renderer data.
    if (PictureRef there = slot.lock()) return there;
    slot = p;
    return p;
}

// Never returns null: a scene that cannot be read comes back with an empty world and its error
// text set, so the caller has to look at error before using it.
std::unique_ptr<LoadedScene> SceneLoader::load(const std::string& name) const {
    const auto file = assets_ / "scenes" / (name + ".json");
    const auto refuse = [&](const std::string& why) {
        auto s = std::make_unique<LoadedScene>();
        s->name = name;
        s->error = file.string() + ": " + why;
        return s;
    };
    // Passing an error code keeps status from throwing. Failures other than a missing file fall
    // through to the open below, which reports the system's reason.
    std::error_code ec;
    const auto kind = std::filesystem::status(file, ec).type();
    if (kind == std::filesystem::file_type::not_found) return refuse("no such scene file");
    // Told apart before opening, because on some systems a folder opens as a stream without
    // complaint and would then be reported as bad JSON.
    if (kind == std::filesystem::file_type::directory)
        return refuse("is a folder, not a scene file");
    std::ifstream in(file);
    // errno is read straight after the failed open, before another call can overwrite it.
    if (!in) return refuse(std::string("cannot be read (") + std::strerror(errno) + ")");
    std::stringstream text;
    text << in.rdbuf();
    return loadText(text.str(), file.string(), name);
}

// Does the work of load on text already in memory; file is used only to begin the error messages.
// Like load it returns a scene in every outcome the handlers cover, with error left empty on
// success.
std::unique_ptr<LoadedScene> SceneLoader::loadText(const std::string& text, const std::string& file,
                                                   const std::string& name) const {
    auto s = std::make_unique<LoadedScene>();
    s->name = name;
    try {
        // Scene files are a few levels deep; a file nested far deeper is
        // broken (or hostile), and is refused before it is built.
        constexpr int kDeepest = 64;
        // The callback sees each opening bracket as the parser reaches it, so fail throws out of
        // the parse before the deeper levels are built. Returning true keeps the value.
        const json doc = json::parse(text, [](int depth, json::parse_event_t event, json&) {
            if ((event == json::parse_event_t::object_start ||
                 event == json::parse_event_t::array_start) &&
                depth > kDeepest)
                fail("(file)", "nested more than " + std::to_string(kDeepest) + " levels deep");
            return true;
        });
        Builder b(*this, audio_, *s);
        b.build(doc);
        // Reached only when the whole build went through, and while the builder that holds the
        // list is still alive.
        for (auto [o, on] : b.initialSoundEnabled_) o->sound->setInitiallyEnabled(on);
    } catch (const json::parse_error& e) {
        // The handlers run from the narrow type to the wide one: parse_error is a json::exception,
        // which is a std::exception, so a wider one placed first would take its errors. SceneError
        // belongs to none of these and needs its own.
        s->error = file + ": not valid JSON: " + e.what();
    } catch (const SceneError& e) {
        // Reads as file, place, problem, for example "menu.json: camera.size: must be above 0".
        s->error = file + ": " + e.where + ": " + e.what;
    } catch (const json::exception& e) {
        s->error = file + ": " + e.what();
    } catch (const std::exception& e) {
        // Anything else a broken file sets off is still only a broken file.
        s->error = file + ": " + e.what();
    }
    // Nothing of a broken scene survives; its objects never reach the world.
    if (!s->error.empty()) s->world.clearAll();
    return s;
}

}  // namespace frock
