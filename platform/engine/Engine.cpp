#include "platform/engine/Engine.h"

#include <algorithm>
#include <cmath>

#include "platform/ads/TracingAds.h"
#include "platform/audio/Audio.h"
#include "platform/engine/EmptyHandleCounter.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"
#include "platform/scene/BackgroundLoader.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Outline.h"
#include "platform/scene/Registry.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/Store.h"
#include "platform/store/StoreMove.h"

namespace frock {

namespace {
// The engine constructed last; its destructor clears this, but leaves a newer engine's entry
// alone.
Engine* gCurrent = nullptr;

// The shapes the finger can land on, in the object's own space.
bool insideBox(Vec2 p, Vec2 centre, Vec2 size) {
    return std::fabs(p.x - centre.x) <= size.x * 0.5f && std::fabs(p.y - centre.y) <= size.y * 0.5f;
}

bool insideEllipse(Vec2 p, Vec2 centre, Vec2 size) {
    if (size.x <= 0 || size.y <= 0) return false;
    const float dx = (p.x - centre.x) / (size.x * 0.5f), dy = (p.y - centre.y) / (size.y * 0.5f);
    return dx * dx + dy * dy <= 1;
}

bool insideCollider(const Collider& c, Vec2 local) {
    switch (c.shape) {
        case ShapeKind::Box:
            return insideBox(local, c.offset, c.size);
        case ShapeKind::Circle: {
            const Vec2 d = local - c.offset;
            return d.x * d.x + d.y * d.y <= c.radius * c.radius;
        }
        case ShapeKind::Capsule: {
            // A box with round ends along its long side.
            const bool vertical = c.size.y >= c.size.x;
            const float r = (vertical ? c.size.x : c.size.y) * 0.5f;
            const float half = std::max(0.0f, (vertical ? c.size.y : c.size.x) * 0.5f - r);
            Vec2 d = local - c.offset;
            float along = vertical ? d.y : d.x;
            along = std::clamp(along, -half, half);
            const Vec2 nearest = vertical ? Vec2{0, along} : Vec2{along, 0};
            const Vec2 e = d - nearest;
            return e.x * e.x + e.y * e.y <= r * r;
        }
        case ShapeKind::Polygon:
            return insideOutline(c, local);
    }
    return false;
}
}  // namespace

Engine* Engine::current() {
    return gCurrent;
}

Engine::Engine(EngineOptions options)
    : options_(std::move(options)), world_(this), trace_(std::make_unique<Trace>()) {
    gCurrent = this;
    // A trace that cannot be opened says why itself; the caller decides
    // whether the run goes on without it.
    if (!options_.tracePath.empty()) trace_->open(options_.tracePath);
    trace_->setClock([this] { return std::pair{time_.unscaledTime(), time_.frame()}; });
    app_.setHeadless(options_.headless);
    app_.setVerbose(options_.verbose);
    app_.seed(options_.seed);
    app_.overrideNetwork(options_.network);
    // With no trace the line is not built at all: a log line costs no allocation.
    app_.setLogSink([this](const std::string& t) {
        if (trace_->enabled()) trace_->event("log", {{"text", t}});
    });
    app_.setUrlSink([this](const std::string& u) { trace_->event("open_url", {{"url", u}}); });

    if (!options_.formerDataDir.empty()) {
        const store::Moved moved = store::moveStoreOnce(options_.formerDataDir / "prefs.db",
                                                        options_.dataDir / "prefs.db");
        if (moved.problem) app_.warn(*moved.problem);
        if (moved.moved)
            app_.log("moved the settings from " + options_.formerDataDir.string() + " to " +
                     options_.dataDir.string());
    }
    store_ = std::make_unique<Store>(options_.dataDir / "prefs.db",
                                     [this](const std::string& t) { app_.warn(t); });
    store_->setWriteHook([this](const std::string& k, int v) {
        trace_->event("pref", {{"key", k}, {"value", v}});
    });

    audio_ = std::make_unique<Audio>(options_.assets / "sounds", options_.window);
    audio_->setPlayObserver([this](const Object& o) {
        trace_->event("sound", {{"object", o.name()}});
    });
    physics_ = std::make_unique<Physics>();
    fullscreen_ = options_.fullscreen.value_or(store_->getInt(kFullScreenKey) == 1);
    aheadW_ = options_.width;
    aheadH_ = options_.height;
    if (options_.window) {
        renderer_ = Renderer::createWindow(
            "Frockshop",
            WindowRequest{options_.width, options_.height, options_.fitDisplay, fullscreen_});
        if (renderer_) {
            aheadW_ = renderer_->viewWidth();
            aheadH_ = renderer_->viewHeight();
            renderer_->followKeyFinger(input_.keyFinger(), options_.assets / "art");
            renderer_->setIcon(options_.assets / "art" / "app_icon.svg");
        } else {
            app_.warn("no window could be opened; running without one");
        }
    }
    camera().setScreen(options_.width, options_.height);
    loader_ = std::make_unique<SceneLoader>(options_.assets, audio_.get());
    background_ = std::make_unique<BackgroundLoader>([this](const std::string& name) {
        auto scene = loader_->load(name);
        // A live game rasterises the scene's pictures here, so its first
        // frames only upload them; a headless run draws nothing.
        if (!options_.headless) prerasteriseScene(*scene, aheadW_, aheadH_);
        return scene;
    });
    setAdService(std::make_unique<NullAdService>());
    overlay_ = [this](Renderer& r) {
        adBackend_->draw(r, camera().screenWidth(), camera().screenHeight());
    };
    world_.setOnDestroy([this](Object& o) {
        audio_->forget(o);
        // A behaviour that never got to start must not be started after its
        // object has gone.
        pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                           [&o](Behaviour* b) { return &b->object() == &o; }),
                            pendingStart_.end());
    });
    // Found at each start, so what a game killed while saving a photo left
    // behind is cleared.
    context_.photos();
}

Engine::~Engine() {
    emptyHandles_.reset();
    background_.reset();
    // The scene's behaviours go while every service they might touch is here.
    world_.clearAll();
    scheduler_.clear();
    tweens_.clear();
    store_->close();
    trace_->flush();
    if (gCurrent == this) gCurrent = nullptr;
}

void Engine::watchEmptyHandles() {
    if (!emptyHandles_) emptyHandles_ = std::make_unique<EmptyHandleCounter>(world_, *trace_);
}

void Engine::reportEmptyHandles() {
    if (emptyHandles_) emptyHandles_->report();
}

void Engine::setAdService(std::unique_ptr<AdService> service) {
    ads_.reset();
    adBackend_ = std::move(service);
    ads_ = std::make_unique<TracingAds>(*adBackend_, *trace_);
    // An advert over the game holds its time, as a phone pauses the app it
    // hides: a scene opened under it starts its timers, how-to cards and
    // hints when the child can see them.
    time_.setHeld(false);
    adBackend_->setCoverListener([this](bool covers) {
        time_.setHeld(covers);
        trace_->event("game_time", {{"held", covers}});
    });
}

bool Engine::fullscreen() const {
    return renderer_ ? renderer_->fullscreen() : fullscreen_;
}

void Engine::setFullscreen(bool on) {
    if (renderer_) renderer_->setFullscreen(on);
    fullscreen_ = on;
    store_->setInt(kFullScreenKey, on ? 1 : 0);
}

void Engine::openScene(const std::string& name) {
    background_->cancel();
    // Before the first frame there is nothing to finish: the first scene is
    // there when frame 0 begins.
    if (time_.frame() < 0) {
        auto scene = loader_->load(name);
        // Made side by side before the window's first frame, which then only
        // uploads them.
        if (!options_.headless) prerasteriseScene(*scene, options_.width, options_.height);
        installScene(std::move(scene));
        return;
    }
    // A live game has the loading worker build it and rasterise its
    // pictures, and shows it the first frame it is ready: built here, a
    // full-view picture alone would hold that frame for twenty milliseconds
    // or more. A headless run still swaps it in at the next frame.
    if (!options_.headless) {
        openSceneInBackground(name);
        return;
    }
    immediate_ = name;
}

// Replaces a queued immediate scene. The frame is noted so that swapScene() takes the result in a
// later one: a request made in frame 10 is installed at the end of frame 11 at the earliest.
void Engine::openSceneInBackground(const std::string& name) {
    immediate_.reset();
    background_->request(name);
    backgroundFrame_ = time_.frame();
}

bool Engine::backgroundReady() const {
    return background_->ready();
}

// Empties the world without opening another scene. The press, the start queue and pending scene
// requests are dropped before the objects they may point to are cleared. The clock and the camera
// are left alone.
void Engine::resetWorld() {
    releasePress();
    pressedWidget_ = ObjectRef();
    pendingStart_.clear();
    immediate_.reset();
    background_->cancel();
    physics_->clear();
    scheduler_.clear();
    tweens_.clear();
    world_.clearAll();
    startedScene_.clear();
}

void Engine::attached(Behaviour& b) {
    b.installed_ = true;
    pendingStart_.push_back(&b);
    const RunningBehaviour running(&b);
    b.awake();
}

void Engine::detached(Behaviour& b) {
    anyDetached_ = true;
    forget(b);
}

void Engine::forget(const Behaviour& b) {
    scheduler_.cancel(b);
    tweens_.forgetBehaviour(b);
}

void Engine::startRoutine(Behaviour& owner, Routine r) {
    scheduler_.start(owner, std::move(r), time_.frame());
}

void Engine::frame(float unscaledDelta) {
    time_.beginFrame(unscaledDelta);
    if (renderer_) {
        const WindowEvents ev = renderer_->pollEvents(input_);
        if (ev.quit) app_.quit();
        if (ev.fullscreenToggled) setFullscreen(renderer_->fullscreen());
        input_.setBackHeld(ev.backHeld);
        camera().setScreen(renderer_->viewWidth(), renderer_->viewHeight());
        aheadW_ = renderer_->viewWidth();
        aheadH_ = renderer_->viewHeight();
    }
    // Moved by the real time that passed: a child steers it over a paused
    // game too, to the popup's tick or an advert's cross.
    KeyFinger& keys = input_.keyFinger();
    keys.step(unscaledDelta, static_cast<float>(camera().screenWidth()),
              static_cast<float>(camera().screenHeight()), input_);
    // One pointer on screen: the mouse's goes while the keys' shows.
    if (renderer_) renderer_->setCursorVisible(input_.cursorVisible() && !keys.shown());
    // A write the store's thread could not save is said on the main thread, like every line.
    store_->passOnNews();
    deliverPointer();
    startPending();
    updateBehaviours();
    animate();
    scheduler_.tick(time_.deltaTime(), time_.frame());
    tweens_.tick(time_.deltaTime());
    contacts_.clear();
    physics_->step(world_, time_.deltaTime(), contacts_);
    deliverContacts();
    audio_->update(world_, time_.unscaledDeltaTime());
    adBackend_->update(time_.unscaledDeltaTime());
    sweepDetached();
    world_.flushRemovals();
    draw();
    swapScene();
    if (frameObserver_) frameObserver_();
}

void Engine::deliverPointer() {
    input_.takeEvents(events_);
    // A shown advert answers the back key (as its cross) before the game sees it.
    if (input_.backPressed() && adBackend_->takeBackKey()) input_.takeBackPress();
    bool pressedNow = false, releasedNow = false;
    for (Input::Event& ev : events_) {
        // The finger never leaves the view: on a window that is not 3:2 the
        // bars beside the view are not part of the game, and a tool carried
        // there would never be seen again.
        ev.screen = {std::clamp(ev.screen.x, 0.0f, static_cast<float>(camera().screenWidth())),
                     std::clamp(ev.screen.y, 0.0f, static_cast<float>(camera().screenHeight()))};
        if (adBackend_->takePointer(ev, camera().screenWidth(), camera().screenHeight())) {
            // The game loses the finger: a press it was following ends here.
            if (ev.kind != Input::Kind::Move) input_.setPointer(ev.screen, false);
            continue;
        }
        switch (ev.kind) {
            case Input::Kind::Press: {
                input_.setPointer(ev.screen, true);
                pressedNow = true;
                releasePress();
                Object* o = pickAt(ev.screen);
                if (!o) break;
                if (o->inCanvas()) {
                    pressedWidget_ = ObjectRef(o);
                    if (o->button && o->button->interactable) o->button->squash = 0.12f;
                    break;
                }
                pressed_ = ObjectRef(o);
                pressedBehaviours_.clear();
                for (const auto& b : o->behaviours())
                    if (!b->detached()) pressedBehaviours_.push_back(b.get());
                for (Behaviour* b : pressedBehaviours_)
                    if (o->active() && o->holds(b) && !b->detached()) {
                        const RunningBehaviour running(b);
                        b->onPress();
                    }
                break;
            }
            case Input::Kind::Move:
                input_.setPointer(ev.screen, input_.fingerDown());
                break;
            case Input::Kind::Release: {
                input_.setPointer(ev.screen, false);
                releasedNow = true;
                if (Object* w = pressedWidget_.get()) {
                    if (w->active() && w->button && w->button->interactable &&
                        pickWidget(ev.screen) == w)
                        click(*w);
                }
                pressedWidget_ = ObjectRef();
                Object* o = pressed_.get();
                if (o && o->active())
                    for (Behaviour* b : pressedBehaviours_)
                        if (o->holds(b) && !b->detached()) {
                            const RunningBehaviour running(b);
                            b->onRelease();
                        }
                releasePress();
                break;
            }
        }
    }
    // A drag step every frame the finger stays down, moved or not.
    if (!pressedNow && !releasedNow && input_.fingerDown()) {
        Object* o = pressed_.get();
        if (o && o->active())
            for (Behaviour* b : pressedBehaviours_)
                if (o->holds(b) && !b->detached()) {
                    const RunningBehaviour running(b);
                    b->onDrag();
                }
    }
    Object* held = pressedWidget_.get();
    input_.setHeldWidget(held && input_.fingerDown() && pickWidget(input_.pointer()) == held
                             ? pressedWidget_
                             : ObjectRef());
}

// Forgets the pressed object without calling onRelease; the release case in deliverPointer() calls
// those hooks itself beforehand.
void Engine::releasePress() {
    pressed_ = ObjectRef();
    pressedBehaviours_.clear();
}

void Engine::click(Object& button) {
    // The list is walked in place: an operation may change the scene, but an
    // object it removes stays in memory until the frame ends, another scene
    // swaps in only at the frame's end, and no operation edits a button's list.
    for (const Click& c : button.button->onClick) {
        Object* target = c.target.get();
        if (!target) continue;
        Behaviour* b = target->find(c.behaviour);
        if (!b) continue;
        if (const Operation* op = b->type().operation(c.operation)) {
            const RunningBehaviour running(b);
            op->call(*b, c.arg.value_or(0));
        }
    }
}

void Engine::startPending() {
    if (!startedScene_.empty()) {
        trace_->event("scene", {{"name", startedScene_}});
        if (sceneStartObserver_) sceneStartObserver_(startedScene_);
        startedScene_.clear();
    }
    // Starting may attach more behaviours; they start in this same pass.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Behaviour* b = pendingStart_[i];
        if (b->started_ || b->detached()) continue;
        if (!b->object().active()) continue;  // starts when first shown
        b->started_ = true;
        world_.reshaped();
        const RunningBehaviour running(b);
        b->start();
    }
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                       [](Behaviour* b) { return b->started_ || b->detached(); }),
                        pendingStart_.end());
}

// The started behaviours of shown objects, gathered first so that a hook
// attaching or removing behaviours does not disturb the walk. A frame whose
// updates changed nothing of that draws from the same list, unwalked.
void Engine::gatherShownBehaviours() {
    if (shownShape_ == world_.shape()) return;
    shownShape_ = world_.shape();
    shown_.clear();
    world_.forEach([&](Object& o) {
        if (!o.active()) return;
        for (const auto& b : o.behaviours())
            if (b->started_ && !b->detached()) shown_.push_back(b.get());
    });
}

void Engine::updateBehaviours() {
    gatherShownBehaviours();
    for (Behaviour* b : shown_)
        if (!b->detached() && !b->object().removed() && b->object().active()) {
            const RunningBehaviour running(b);
            b->update();
        }
}

// Scene files give objects their animators, particles and buttons as they
// are made, so a frame walks only those rather than every object.
void Engine::gatherAnimated() {
    // Keeps a stamp apart from shownShape_, because the two lists are refilled at different points
    // of the frame.
    if (animatedShape_ == world_.shape()) return;
    animatedShape_ = world_.shape();
    animated_.clear();
    world_.forEach([&](Object& o) {
        if (o.animator || o.particles || o.button) animated_.push_back(&o);
    });
}

void Engine::animate() {
    const float dt = time_.deltaTime();
    gatherAnimated();
    for (Object* each : animated_) {
        if (each->removed()) continue;
        Object& o = *each;
        if (o.animator && o.animator->enabled && o.active()) {
            Animator& a = *o.animator;
            a.clock += dt;
            if (!a.frames.empty() && a.fps > 0) {
                // Loops through the pictures: at 12 a second with 4 pictures, a clock of 0.5 gives
                // 6, which wraps to picture 2.
                const auto i = static_cast<std::size_t>(a.clock * a.fps) % a.frames.size();
                if (o.sprite) o.sprite->picture = a.frames[i];
                if (o.image) o.image->picture = a.frames[i];
            }
            if (a.spin != 0) o.setLocalRotation(wrapDegrees(o.localRotation() + a.spin * dt));
        }
        if (o.particles && !o.particles->live.empty()) {
            auto& live = o.particles->live;
            for (Particle& p : live) {
                p.age += dt;
                // Speed changes before position, so gravity already acts on this frame's movement.
                p.velocity.y += o.particles->gravity * dt;
                p.position = p.position + p.velocity * dt;
                p.angle += p.spin * dt;
            }
            live.erase(std::remove_if(live.begin(), live.end(),
                                      [](const Particle& p) { return p.age >= p.life; }),
                       live.end());
        }
        // Uses unscaled time, so slowing or stopping game time does not hold a button squashed.
        // The value may end a little below zero.
        if (o.button && o.button->squash > 0) o.button->squash -= time_.unscaledDeltaTime();
    }
}

// Starts the effect afresh: particles still alive from an earlier play are dropped. The random
// numbers come from particleRandom_ rather than the application's generator, so effects do not
// shift the numbers game code draws.
void Engine::playParticles(Object& o) {
    if (!o.particles) return;
    ParticleEffect& fx = *o.particles;
    trace_->event("particle", {{"object", o.name()}});
    fx.origin = o.position();
    fx.live.clear();
    for (int i = 0; i < fx.count; ++i) {
        const float angle = radians(static_cast<float>(particleRandom_.range(0, 360)));
        // Between half and just under full speed: a draw of 500 gives 0.75 of it.
        const float speed = fx.speed * (0.5f + particleRandom_.range(0, 1000) / 2000.0f);
        Particle p;
        p.position = fx.origin.xy();
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        // From 0.7 of the lifetime to just under all of it, so the particles do not vanish
        // together.
        p.life = fx.lifetime * (0.7f + particleRandom_.range(0, 1000) / 3333.0f);
        p.spin = static_cast<float>(particleRandom_.range(-180, 180));
        fx.live.push_back(p);
    }
}

void Engine::deliverContacts() {
    for (const ContactEvent& ev : contacts_) {
        for (int side = 0; side < 2; ++side) {
            Object* self = (side == 0 ? ev.a : ev.b).get();
            if (!self || !self->active()) continue;
            Contact c;
            c.other = side == 0 ? ev.b : ev.a;
            if (Object* other = c.other.get()) {
                c.name = other->name();
                c.tag = other->tag();
            } else {
                c.name = side == 0 ? ev.nameB : ev.nameA;
                c.tag = side == 0 ? ev.tagB : ev.tagA;
            }
            scratch_.clear();
            for (const auto& b : self->behaviours())
                if (b->started_ && !b->detached()) scratch_.push_back(b.get());
            for (Behaviour* b : scratch_) {
                if (b->detached() || !self->active()) continue;
                const RunningBehaviour running(b);
                if (ev.begin)
                    b->onContactBegin(c);
                else
                    b->onContactEnd(c);
            }
        }
    }
}

// Returns at once in frames where nothing was detached. Pointers leave pendingStart_ before the
// objects give up the behaviours they refer to.
void Engine::sweepDetached() {
    if (!anyDetached_) return;
    anyDetached_ = false;
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                       [](Behaviour* b) { return b->detached(); }),
                        pendingStart_.end());
    world_.forEach([](Object& o) { o.sweepDetached(); });
}

void Engine::draw() {
    gui_.begin(camera().screenWidth(), camera().screenHeight());
    gatherShownBehaviours();
    for (Behaviour* b : shown_)
        if (!b->detached() && b->object().active()) {
            const RunningBehaviour running(b);
            b->onGui();
        }
    if (renderer_) {
        renderer_->draw(world_, camera(), gui_, overlay_);
        renderer_->present();
    }
}

Renderer* Engine::drawingRenderer() {
    if (renderer_) return renderer_.get();
    if (!offscreen_) {
        offscreen_ = Renderer::createOffscreen(options_.width, options_.height);
        if (offscreen_) offscreen_->followKeyFinger(input_.keyFinger(), options_.assets / "art");
    }
    return offscreen_.get();
}

bool Engine::screenshot(const std::filesystem::path& file) {
    Renderer* r = drawingRenderer();
    if (!r) {
        app_.warn("cannot take a screenshot: no renderer");
        return false;
    }
    // The picture shows this frame as drawn: the interface hooks already ran.
    r->draw(world_, camera(), gui_, overlay_);
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (!r->saveScreenshot(file)) {
        app_.warn("cannot write the screenshot " + file.string());
        return false;
    }
    return true;
}

void Engine::swapScene() {
    std::unique_ptr<LoadedScene> scene;
    if (immediate_) {
        scene = loader_->load(*immediate_);
        immediate_.reset();
    } else if (background_->pending() && time_.frame() > backgroundFrame_) {
        // Headless runs wait for the load, so every run sees the same frames.
        scene = background_->take(options_.headless);
    }
    if (scene) installScene(std::move(scene));
}

void Engine::installScene(std::unique_ptr<LoadedScene> s) {
    if (!s->error.empty()) {
        lastSceneError_ = s->error;
        ++sceneFailures_;
        app_.warn("scene not opened: " + s->error);
        return;
    }
    lastSceneError_.clear();
    releasePress();
    pressedWidget_ = ObjectRef();
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                       [](Behaviour* b) { return !b->object().persistent(); }),
                        pendingStart_.end());
    physics_->clear();
    world_.clearScene();
    std::vector<Behaviour*> made;
    s->world.forEach([&](const Object& o) {
        for (const auto& b : o.behaviours()) made.push_back(b.get());
    });
    world_.adopt(s->world);
    activeScene_ = s->name;
    startedScene_ = s->name;
    for (Behaviour* b : made) {
        b->installed_ = true;
        pendingStart_.push_back(b);
    }
    for (Behaviour* b : made)
        if (!b->detached()) {
            const RunningBehaviour running(b);
            b->awake();
        }
}

Vec2 Engine::screenPointOf(const Object& o, Vec2 offset) const {
    const Vec2 p = o.position().xy() + offset;
    if (const Canvas* c = o.canvasAbove()) return camera().canvasToScreen(p, c->scaleFactor);
    return camera().worldToScreen({p.x, p.y, 0});
}

Object* Engine::pickAt(Vec2 screen) const {
    if (Object* o = pickInterface(screen)) return o;
    return pickWorld(screen);
}

Object* Engine::pickWidget(Vec2 screen) const {
    Object* o = pickInterface(screen);
    return o && o->inCanvas() ? o : nullptr;
}

bool Engine::widgetUnder(const Object& o, Vec2 screen) const {
    if (!(o.button || o.image)) return false;
    const Canvas* canvas = o.canvasAbove();
    if (!canvas) return false;
    // A fully transparent image does not stop the finger, nor one that lets it through.
    if (!o.button && (o.image->colour.a <= 0 || !o.image->stopsFinger)) return false;
    const Vec2 size = o.button ? o.button->size : o.image->size;
    const Vec2 s = o.scale();
    const Vec2 c = camera().screenToCanvas(screen, canvas->scaleFactor);
    const Vec2 centre = o.position().xy();
    const Vec2 span{size.x * std::fabs(s.x), size.y * std::fabs(s.y)};
    return o.button && o.button->round ? insideEllipse(c, centre, span)
                                       : insideBox(c, centre, span);
}

bool Engine::worldUnder(const Object& o, Vec2 world) const {
    if (o.sprite && o.sprite->colour.a <= 0) return false;
    const Vec2 local = o.toLocal(world);
    for (const auto& c : o.colliders)
        if (c->enabled && insideCollider(*c, local)) return true;
    return o.pick && o.pick->enabled && insideBox(local, o.pick->offset, o.pick->size);
}

// The widgets and the world objects drawn among them, as they are drawn:
// what is on top takes the press.
Object* Engine::pickInterface(Vec2 screen) const {
    const Vec2 p = camera().screenToWorld(screen).xy();
    Object* best = nullptr;
    int bestOrder = 0;
    world_.forEach([&](Object& o) {
        if (!o.active()) return;
        int order = 0;
        if (o.inCanvas()) {
            if (!widgetUnder(o, screen)) return;
            order = o.image ? o.image->order : 0;
        } else {
            if (!o.sprite || !o.sprite->overInterface || !worldUnder(o, p)) return;
            order = o.sprite->order;
        }
        // Later and higher-ordered ones are drawn over earlier ones.
        if (!best || order >= bestOrder) {
            best = &o;
            bestOrder = order;
        }
    });
    return best;
}

Object* Engine::pickWorld(Vec2 screen) const {
    const Vec2 p = camera().screenToWorld(screen).xy();
    Object* best = nullptr;
    int bestOrder = 0;
    world_.forEach([&](Object& o) {
        if (!o.active() || o.inCanvas() || !worldUnder(o, p)) return;
        const int order = o.sprite ? o.sprite->order : 0;
        if (!best || order >= bestOrder) {
            best = &o;
            bestOrder = order;
        }
    });
    return best;
}

}  // namespace frock
