/*
 * Steps the engine at a fixed rate and turns queued commands into finger and key input. Each step
 * checks whether the run is over, lets the mode queue commands, runs those that need no frame,
 * then feeds the one active command and plays a frame. Modes call back through play, freshRun and
 * failRun, while the engine's scene-start observer restarts the watchdog's clock. finishRun closes
 * the trace and turns the error flags gathered on the way into the exit code.
 */
#include "platform/driver/Driver.h"

#include <malloc.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <iostream>
#include <thread>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/driver/FramePacer.h"
#include "platform/driver/PlayerRuns.h"
#include "platform/driver/RandomPlay.h"
#include "platform/driver/ScriptRun.h"
#include "platform/engine/Trace.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"

namespace frock::driver {

using nlohmann::json;

namespace {
// Game seconds per step, the same however long the step took in real time.
constexpr float kStep = 1.0f / 60.0f;

// Commands answering false run between frames, several in one step if they stand together; the
// others become the active command and hold back the queue until their frames are used up.
bool takesFrames(Command::Op op) {
    switch (op) {
        case Command::Op::Goto:
        case Command::Op::Shot:
        case Command::Op::State:
        case Command::Op::Inspect:
        case Command::Op::Quit:
            return false;
        default:
            return true;
    }
}

// A tap needs two frames, one to press and one to release. A drag or orbit gets at least one, so
// that one written with zero frames still moves the finger; other commands with a count of zero
// are dropped before they begin.
int frameCount(const Command& c) {
    switch (c.op) {
        case Command::Op::Tap:
            return 2;
        case Command::Op::Press:
        case Command::Op::Release:
        case Command::Op::Key:
            return 1;
        case Command::Op::Drag:
        case Command::Op::Orbit:
            return std::max(1, c.frames);
        default:
            return c.frames;
    }
}

// An empty value becomes null and a vector an array of three numbers; the rest convert as the JSON
// library does it.
json toJson(const StateValue& v) {
    return std::visit(
        [](const auto& x) -> json {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return nullptr;
            else if constexpr (std::is_same_v<T, Vec3>)
                return json::array({x.x, x.y, x.z});
            else
                return x;
        },
        v);
}

json point(Vec3 p) {
    return json::array({p.x, p.y, p.z});
}

// Finds one named field of a behaviour and the object it refers to.
class FieldReader : public Fields {
  public:
    FieldReader(std::string name, std::optional<int> index)
        : name_(std::move(name)), index_(index) {}
    // Visiting the pointer picks the read overload that fits the field's type. found_ is set by
    // the name alone, so a field that exists but refers to nothing still counts as found, with a
    // null object.
    void field(std::string_view name, FieldPtr ptr) override {
        if (name != name_) return;
        found_ = true;
        std::visit([&](auto* p) { read(*p); }, ptr);
    }
    bool found() const { return found_; }
    Object* object() const { return object_; }
    const std::string& problem() const { return problem_; }

  private:
    // Catches the field types that none of the overloads below fits more closely, such as plain
    // numbers.
    template <class T>
    void read(T&) {
        problem_ = "field " + name_ + " does not refer to an object";
    }
    void read(ObjectRef& r) { one(r.get()); }
    template <class T>
    void read(CompRef<T>& r) {
        one(r.object());
    }
    template <class T>
    void read(std::vector<T>& v) {
        // Which elements can give an object is settled at compile time: an ObjectRef through
        // get(), other types if they have an object() member. A vector of anything else only
        // records a problem.
        if constexpr (std::is_same_v<T, ObjectRef>) {
            pick(v, [](const ObjectRef& r) { return r.get(); });
        } else if constexpr (requires(const T& t) { t.object(); }) {
            pick(v, [](const T& r) { return r.object(); });
        } else {
            problem_ = "field " + name_ + " does not refer to objects";
        }
    }
    template <class V, class F>
    void pick(const V& v, F get) {
        if (!index_) {
            problem_ = "field " + name_ + " is an array: give an index";
            return;
        }
        // With 3 entries the valid indexes are 0 to 2, so 3 is refused here, as is -1.
        if (*index_ < 0 || static_cast<std::size_t>(*index_) >= v.size()) {
            problem_ = "index " + std::to_string(*index_) + " is outside " + name_ + " (" +
                       std::to_string(v.size()) + " entries)";
            return;
        }
        object_ = get(v[static_cast<std::size_t>(*index_)]);
        if (!object_) problem_ = name_ + "[" + std::to_string(*index_) + "] is empty";
    }
    void one(Object* o) {
        // An index on a single reference is refused, not ignored, and object_ stays null.
        if (index_) {
            problem_ = "field " + name_ + " is not an array";
            return;
        }
        object_ = o;
        if (!o) problem_ = "field " + name_ + " is empty";
    }

    std::string name_;
    std::optional<int> index_;
    bool found_ = false;
    Object* object_ = nullptr;
    std::string problem_;
};
}  // namespace

// The watchdog counts from the driver's start: one driving an engine that has
// run a while already is not stuck from its first frame.
Driver::Driver(Engine& engine, Hooks hooks)
    : engine_(engine), hooks_(std::move(hooks)), lastSceneChange_(engine.time().unscaledTime()) {
    // The lambda keeps this driver's address, so the driver must stay where it is for as long as
    // the observer is set.
    engine_.setSceneStartObserver([this](const std::string& n) { sceneStarted(n); });
}

Driver::~Driver() {
    // Replaces the observer with an empty one, since the engine may outlive the driver and would
    // otherwise call into a destroyed object.
    engine_.setSceneStartObserver({});
}

void Driver::setScript(Script s) {
    mode_ = std::make_unique<ScriptRun>(std::move(s));
    engine_.watchEmptyHandles();
}

// A count of zero or less leaves the mode as it was, so the run may stay with the player at the
// window.
void Driver::setAutoplay(int runs, std::uint64_t seed) {
    if (runs <= 0) return;
    mode_ = std::make_unique<PlayerRuns>(runs, seed);
    engine_.watchEmptyHandles();
}

void Driver::setMonkey(int sessions, int events, std::uint64_t seed) {
    if (sessions <= 0) return;
    mode_ = std::make_unique<RandomPlay>(sessions, events, seed, hooks_.gotoNumbers);
    engine_.watchEmptyHandles();
}

// The clock and the count move before the mode is told, so a mode that reads sceneChanges() from
// its own handler finds this scene already counted.
void Driver::sceneStarted(const std::string& name) {
    lastSceneChange_ = engine_.time().unscaledTime();
    ++sceneChanges_;
    if (watch_) watch_->sceneIs(name);
    if (mode_) mode_->sceneStarted(name);
}

#ifdef __EMSCRIPTEN__
// The browser calls each frame at its display's pace; the page's own thread
// never waits. The game steps as many of its fixed steps as the real time
// since the last frame holds, so a 120 Hz display does not play it twice as
// fast. The run goes on after main() has returned, the engine and the
// driver with it (the main loop keeps main's stack).
int Driver::run() {
    // The 0 leaves the pace to the browser's animation frames, and the 1 asks Emscripten to
    // simulate an endless loop, so control does not carry on to the return below.
    emscripten_set_main_loop_arg(
        [](void* self) {
            auto& d = *static_cast<Driver*>(self);
            const double began = emscripten_get_now();
            const int n = d.browserSteps_.at(began / 1000.0);
            // No fixed step is due in this callback, so nothing is played and the page is told of
            // no frame.
            if (n == 0) return;
            bool goesOn = true;
            // Stops at the step that ends the run, even if more steps were due in this callback.
            for (int i = 0; goesOn && i < n; ++i) goesOn = d.step();
            // The page keeps the frames' times and scenes (web/pre.js).
            EM_ASM(
                {
                    if (Module.frockshopFramed) Module.frockshopFramed($0, UTF8ToString($1), $2);
                },
                emscripten_get_now() - began, d.engine_.activeSceneName().c_str(), n);
            if (goesOn) return;
            // Cancelled before finishRun is called, so no later callback steps a run whose trace
            // is already closed.
            emscripten_cancel_main_loop();
            EM_ASM(
                {
                    if (Module.frockshopEnded) Module.frockshopEnded($0);
                },
                d.finishRun());
        },
        this, 0, 1);
    return 0;
}
#else
int Driver::run() {
    // Keeps to 60 frames a second when the display does not.
    FramePacer pacer(FramePacer::Clock::now());
    // The wait follows each step that goes on; a headless run skips it and steps as fast as it
    // can.
    while (step())
        if (!engine_.options().headless)
            std::this_thread::sleep_until(pacer.next(FramePacer::Clock::now()));
    return finishRun();
}
#endif

int Driver::finishRun() {
    // Read once, so the message, the trace event and the exit code agree even if another signal
    // comes meanwhile.
    const int signal = stopSignal();
    if (signal != 0) {
        std::cerr << "frockshop: stopped by signal " << signal << '\n';
        engine_.trace().event("stopped", {{"signal", signal}});
    }
    engine_.reportEmptyHandles();
    engine_.trace().event("quit");
    engine_.trace().flush();
    if (watch_) watch_->runFinished();
    // The shell's convention for a process ended by a signal: signal 15 gives 143. It takes
    // precedence over the plain failure code below.
    if (signal != 0) return 128 + signal;
    return (scriptErrors_ > 0 || stalled_ || failed_ || engine_.trace().failed()) ? 1 : 0;
}

// Only a driven run can stall; one left to the player at the window may stay in a scene for as
// long as it likes.
bool Driver::watchdog() {
    if (!driven() || engine_.time().unscaledTime() - lastSceneChange_ < kWatchdogSeconds)
        return false;
    const std::string text = "no scene change for " +
                             std::to_string(static_cast<int>(kWatchdogSeconds)) + " s in " +
                             engine_.activeSceneName() + ": the run is stuck";
    engine_.trace().event("error", {{"text", text}});
    std::cerr << "frockshop: " << text << '\n';
    stalled_ = true;
    // What the player was looking at, for whoever reads the error.
    const auto& shots = engine_.options().screenshotDir;
    if (std::filesystem::is_directory(shots)) engine_.screenshot(shots / "stuck.png");
    return true;
}

// Replaces the whole queue and drops the active command even halfway through. A tap cut off after
// its press leaves the finger down, which feed puts right by lifting it before the next press.
void Driver::play(const std::vector<Command>& commands) {
    queue_.assign(commands.begin(), commands.end());
    active_.reset();
}

// Restarts the watchdog's count without adding to sceneChanges_, as no scene has started.
void Driver::watchFromNow() {
    lastSceneChange_ = engine_.time().unscaledTime();
}

namespace {
// Memory now, in KiB (Linux), or -1: all that is resident, its part that is
// not file pages (the heap and other anonymous maps), and what the heap has
// handed out and not had back. The file pages resident depend on the page
// cache and on what else runs; the resident heap on how the allocator's
// arenas fragment as threads meet; a leak shows in what is handed out.
struct Memory {
    long all = -1, anonymous = -1, inUse = -1;
};
Memory memoryKiB() {
    Memory m;
    std::ifstream statm("/proc/self/statm");
    // The first three numbers of statm are total size, resident and shared, all in pages. If they
    // can't be read, the two figures drawn from them stay -1.
    long pages = 0, resident = 0, shared = 0;
    if (statm >> pages >> resident >> shared) {
        // With pages of 4096 bytes this is 4, so 1000 resident pages are reported as 4000 KiB.
        const long kib = ::sysconf(_SC_PAGESIZE) / 1024;
        m.all = resident * kib;
        m.anonymous = (resident - shared) * kib;
    }
#ifdef __EMSCRIPTEN__
    // The page's allocator counts in the older, narrower form.
    const struct mallinfo heap = ::mallinfo();
#else
    const struct mallinfo2 heap = ::mallinfo2();
#endif
    // Large blocks are mapped on their own and are not part of uordblks, so hblkhd is added to
    // cover them.
    m.inUse = static_cast<long>((heap.uordblks + heap.hblkhd) / 1024);
    return m;
}
}  // namespace

void Driver::freshRun() {
    // Each run starts as the first did, so memory must too: a soak test
    // reads this across many runs.
    const Memory m = memoryKiB();
    engine_.trace().event("fresh_run",
                          {{"rss_kib", m.all}, {"anon_kib", m.anonymous}, {"heap_kib", m.inUse}});
    // Commands planned for the old world go first, so none of them is played in the new one.
    queue_.clear();
    active_.reset();
    // Statics and world are both reset before the first scene opens, so that it starts without
    // anything left from the last run.
    Registry::instance().resetStatics();
    engine_.resetWorld();
    engine_.openScene(hooks_.firstScene);
    watchFromNow();
}

// Returns false because that is the answer with which between and goesOn end the run: a mode can
// return this call's result directly. The flag makes the exit code 1.
bool Driver::failRun(const std::string& text) {
    engine_.trace().event("error", {{"text", text}});
    std::cerr << "frockshop: " << text << '\n';
    failed_ = true;
    return false;
}

bool Driver::step() {
    // Told before any of the exits below, so the watch hears of the last step too.
    if (watch_) watch_->stepped(driven());
    // A mode may say that the game's own quit does not end its run; without a mode it does.
    const bool quitEnds = !mode_ || mode_->endsOnQuit();
    if (done_ || (quitEnds && engine_.app().quitRequested()) || stopSignal() != 0) return false;
    if (watchdog()) return false;
    // Half a step of tolerance absorbs rounding in the summed frame times: with a limit of 1
    // second, a clock at 0.9999 ends the run here instead of after one more frame.
    if (maxTime_ && engine_.time().unscaledTime() + kStep / 2 >= *maxTime_) return false;

    // The mode may queue commands here, so it is asked before they run; goesOn is asked
    // afterwards, when busy() no longer counts commands that needed no frame.
    if (mode_ && !mode_->between(*this)) return false;
    if (!runBetweenFrames()) return false;
    if (mode_ && !mode_->goesOn(*this)) return false;

    feed();
    engine_.frame(kStep);
    // Counted after the engine's frame. A tap presses at frame 0 and releases at frame 1, then the
    // count reaches 2 and the command is done.
    if (active_ && ++active_->frame >= frameCount(active_->cmd)) active_.reset();
    // Lets go of the back key that a key command held for its single frame.
    if (active_ == std::nullopt) engine_.input().setBackHeld(false);
    return true;
}

bool Driver::runBetweenFrames() {
    // Ends when a command becomes active or the queue is empty. A command whose target can't be
    // found never becomes active, so the next one is taken within the same step.
    while (!active_ && !queue_.empty()) {
        Command c = queue_.front();
        queue_.pop_front();
        if (takesFrames(c.op)) {
            if (frameCount(c) > 0) begin(std::move(c));
            continue;
        }
        switch (c.op) {
            case Command::Op::Goto:
                if (hooks_.gotoScene) hooks_.gotoScene(c.number);
                break;
            case Command::Op::Shot:
                if (!engine_.screenshot(engine_.options().screenshotDir / (c.word + ".png")))
                    error(c, "could not take the screenshot " + quote(c.word));
                break;
            case Command::Op::State:
                stateEvent();
                break;
            case Command::Op::Inspect:
                inspectEvent(c);
                break;
            case Command::Op::Quit:
                // done_ keeps later calls of step from going on, and returning false skips this
                // step's frame; commands still queued behind the quit are not run.
                done_ = true;
                return false;
            default:
                break;
        }
    }
    return true;
}

// Works out the start and target once, before the first frame, so a target object that moves
// during the command is not followed. On an error it returns with active_ still empty, which skips
// the command.
void Driver::begin(Command c) {
    Active a;
    a.cmd = std::move(c);
    const Command& cmd = a.cmd;
    Input& in = engine_.input();
    a.from = in.pointer();
    // With a reference, x and y are an offset from the object it names.
    const Vec2 offset = cmd.ref ? Vec2{cmd.x, cmd.y} : Vec2{};
    switch (cmd.op) {
        case Command::Op::Tap:
        case Command::Op::Press:
        case Command::Op::Drag: {
            std::optional<Vec2> p;
            // With a point given, x and y are world coordinates instead. A drag to a reference
            // ignores the offset and aims at the object itself.
            if (cmd.hasPoint)
                p = worldToScreen({cmd.x, cmd.y, 0});
            else if (cmd.ref)
                p = screenPointOf(*cmd.ref, cmd.op == Command::Op::Drag ? Vec2{} : offset);
            if (!p) {
                error(cmd, "no object found for " + quote(cmd.ref ? cmd.ref->text : "?"));
                return;
            }
            a.target = *p;
            break;
        }
        case Command::Op::Orbit: {
            Object* o = cmd.ref ? resolve(*cmd.ref) : nullptr;
            if (!o) {
                error(cmd, "no object found for " + quote(cmd.ref ? cmd.ref->text : "?"));
                return;
            }
            a.centre = o->position();
            // The circle passes through the finger's present place, so the motion starts without a
            // jump. With the centre at (0, 0) and the finger at (3, 4), the radius is 5 and the
            // start angle about 53 degrees, kept in radians.
            const Vec3 f = screenToWorld(in.pointer());
            a.radius = std::hypot(f.x - a.centre.x, f.y - a.centre.y);
            a.startAngle = std::atan2(f.y - a.centre.y, f.x - a.centre.x);
            break;
        }
        default:
            break;
    }
    active_ = std::move(a);
}

void Driver::feed() {
    if (!active_) return;
    Active& a = *active_;
    Input& in = engine_.input();
    const int n = frameCount(a.cmd);
    // Counts from 1 so that the last frame reaches the end: a drag of 4 frames stands at a
    // quarter, a half, three quarters and then the target.
    const int k = a.frame + 1;
    // One finger: one still down lifts before it presses again, as a real
    // finger must, so the tool it held gets its release.
    const auto press = [&] {
        if (in.fingerDown()) in.push(Input::Kind::Release, in.pointer());
        in.push(Input::Kind::Press, a.target);
    };
    switch (a.cmd.op) {
        case Command::Op::Tap:
            if (a.frame == 0)
                press();
            else
                in.push(Input::Kind::Release, a.target);
            break;
        case Command::Op::Press:
            press();
            break;
        case Command::Op::Release:
            in.push(Input::Kind::Release, in.pointer());
            break;
        case Command::Op::Key:
            in.setBackHeld(true);
            break;
        case Command::Op::Drag: {
            // The last frame takes the target itself, so rounding in the interpolation can't leave
            // the finger just beside it.
            const Vec2 p = k >= n ? a.target : a.from + (a.target - a.from) * (float(k) / float(n));
            in.push(Input::Kind::Move, p);
            // The pointer is also set directly, with the finger's state passed on unchanged, so a
            // drag made without a press does not become one.
            in.setPointer(p, in.fingerDown());
            break;
        }
        case Command::Op::Orbit: {
            // Turning 90 degrees in 3 frames adds 30, 60 and then 90 to the start angle. The point
            // is worked out in the world and converted each frame, so the camera's current view is
            // used.
            const float ang = a.startAngle + radians(a.cmd.degrees) * (float(k) / float(n));
            const Vec3 w{a.centre.x + a.radius * std::cos(ang),
                         a.centre.y + a.radius * std::sin(ang), 0};
            const Vec2 p = worldToScreen(w);
            in.push(Input::Kind::Move, p);
            in.setPointer(p, in.fingerDown());
            break;
        }
        default:
            break;
    }
}

Vec2 Driver::worldToScreen(Vec3 w) const {
    return engine_.camera().worldToScreen(w);
}
Vec3 Driver::screenToWorld(Vec2 s) const {
    return engine_.camera().screenToWorld(s);
}

// Gives null when nothing matches. Where several objects match a behaviour, field or button, the
// first that forEach visits is taken.
Object* Driver::resolve(const Ref& ref) const {
    World& w = engine_.world();
    switch (ref.kind) {
        case Ref::Kind::Name:
            return w.find(ref.name);
        case Ref::Kind::Tag: {
            auto all = w.withTag(ref.name, true);
            // A tag needs an index even when just one object carries it; a missing or outlying
            // index finds nothing.
            if (!ref.index || *ref.index < 0 || static_cast<std::size_t>(*ref.index) >= all.size())
                return nullptr;
            return all[static_cast<std::size_t>(*ref.index)];
        }
        case Ref::Kind::Behaviour: {
            Object* found = nullptr;
            w.forEach([&](Object& o) {
                if (!found && o.active() && o.find(ref.name)) found = &o;
            });
            return found;
        }
        case Ref::Kind::Field: {
            Object* found = nullptr;
            w.forEach([&](Object& o) {
                if (found) return;
                Behaviour* b = o.find(ref.name);
                if (!b) return;
                // Inactive objects are searched too. If the field is there but empty, found stays
                // null and the search goes on to the next object with this behaviour.
                FieldReader reader(ref.member, ref.index);
                b->bind(reader);
                if (reader.found()) found = reader.object();
            });
            return found;
        }
        case Ref::Kind::Button: {
            Object* found = nullptr;
            w.forEach([&](Object& o) {
                // The button must be active and in a canvas, but whether it is interactable is not
                // asked, so a disabled one is still found.
                if (found || !o.active() || !o.button || !o.inCanvas()) return;
                for (const Click& c : o.button->onClick)
                    if (c.behaviour == ref.name && c.operation == ref.member && c.arg == ref.arg)
                        found = &o;
            });
            return found;
        }
    }
    return nullptr;
}

std::optional<Vec2> Driver::screenPointOf(const Ref& ref, Vec2 offset) const {
    Object* o = resolve(ref);
    if (!o) return std::nullopt;
    return engine_.screenPointOf(*o, offset);
}

void Driver::stateEvent() {
    json values = json::object();
    // Gathers the registered statics into one object keyed by name; two with the same name would
    // leave only the later value.
    for (const StaticField* s : Registry::instance().statics()) values[s->name] = toJson(s->read());
    engine_.trace().event("state", {{"values", values}});
}

void Driver::inspectEvent(const Command& c) {
    json out = {{"ref", c.ref ? c.ref->text : ""}};
    Object* o = c.ref ? resolve(*c.ref) : nullptr;
    out["found"] = o != nullptr;
    if (!o) {
        // Every key is still written, as null, so an inspect event has the same shape whether or
        // not the object was found.
        for (const char* k : {"active", "position", "local_position", "rotation", "alpha",
                              "interactable", "fill", "text", "sprite"})
            out[k] = nullptr;
        // A probe, not a step: asking whether something is there is how a
        // script checks that it is gone, so this is no failure of the line.
        engine_.trace().event("inspect", out);
        return;
    }
    out["active"] = o->active();
    out["position"] = point(o->position());
    out["local_position"] = point(o->localPosition());
    out["rotation"] = o->rotation();
    json alpha = nullptr, sprite = nullptr;
    // Alpha comes from the first of sprite, image and text that the object has, on the 0-255
    // scale. A text has no picture, so its sprite name stays null.
    if (o->sprite) {
        alpha = o->sprite->colour.a;
        if (o->sprite->picture) sprite = o->sprite->picture->name;
    } else if (o->image) {
        alpha = o->image->colour.a;
        if (o->image->picture) sprite = o->image->picture->name;
    } else if (o->text) {
        alpha = o->text->colour.a;
    }
    out["alpha"] = alpha;
    out["sprite"] = sprite;
    // Null means there is no button at all, which differs from a button that is false for
    // interactable.
    out["interactable"] = o->button ? json(o->button->interactable) : json(nullptr);
    out["fill"] = o->image ? json(o->image->fill()) : json(nullptr);
    out["text"] = o->text ? json(o->text->text) : json(nullptr);
    engine_.trace().event("inspect", out);
}

void Driver::error(const Command& c, const std::string& what) {
    if (!mode_ || !mode_->missFails()) {
        // The built-in player aimed at something that went while it played
        // (a child's dialog came up, a button hid): it looks again when its
        // scene does not move on, and the watchdog ends a run it cannot
        // finish, so a miss is no failure of the run.
        engine_.trace().event("player_miss", {{"text", what}});
        return;
    }
    // The run carries on after a failed line, so one run can report several; a count above zero
    // makes the exit code 1.
    ++scriptErrors_;
    const std::string text = "script line " + std::to_string(c.line) + ": " + what;
    engine_.trace().event("error", {{"text", text}});
    std::cerr << text << '\n';
}

}  // namespace frock::driver
