/*
 * Runs the counter's order of events. Other behaviours and tween callbacks raise flags or the
 * count c, and update() acts on them one step a frame: cleaning done, belt start, coins put down,
 * walk-off. Move() brings the customer in and ends by setting arrived_; RecieptCollision calls
 * bagsTaken(), which sets off the way out, and the end of that walk opens the next button.
 */
#include "scenes/counter/RegisterScene.h"

#include "core/GameManager.h"
#include "core/LoadingScene.h"
#include "core/PlayerChoices.h"
#include "platform/engine/Context.h"
#include "platform/scene/Tween.h"
#include "scenes/counter/RecieptCollision.h"
#include "scenes/counter/Shapes.h"
#include "tools/PointingMotion.h"

using frock::Vec3;

int RegisterScene::c = 0;
bool RegisterScene::coinsOut = false;

const frock::Registered RegisterScene::registration =
    frock::registerBehaviour<RegisterScene>("RegisterScene")
        .op("OpeningNextLevel", &RegisterScene::OpeningNextLevel)
        .routine("Move", &RegisterScene::Move)
        .routine("NextLevel", &RegisterScene::NextLevel)
        .stat("c", &RegisterScene::c)
        .stat("coinsOut", &RegisterScene::coinsOut);

namespace {
// Where each hint points, by indicator index.
constexpr tools::HandPointing kPointing[] = {
    {0, {-0.15f, 0.15f, 0}}, {1, {-0.35f, -0.85f, 0}}, {2, {3.13f, 0.09f, 0}},
    {3, {3.82f, 1.5f, 0}},   {4, {-1.82f, 1.63f, 0}},  {5, {1.69f, -0.69f, 0}},
    {6, {1.05f, -1.36f, 0}}, {7, {2.16f, -1.44f, 0}},  {8, {3.83f, -2.09f, 0}},
    {9, {3.31f, -0.86f, 0}}, {10, {1.99f, -0.03f, 0}}};
}  // namespace

void RegisterScene::bind(frock::Fields& f) {
    f("animal", customerByAnimal);
    f("animalsprite", customer);
    f("coins", coins);
    f("next", nextButton);
    f("wheel", wheels);
    f("belt", belt);
    f("aus", steps);
    f("pars", beltBurst);
    f("ads", cheer);
    f("adce", beltSound);
    f("auds", fanfare);
    f("indicator", hands);
    f("scanCollider", scanner);
    f("bags", bags);
}

void RegisterScene::start() {
    cleaning_ = false;
    arrived_ = false;
    bagsTaken_ = false;
    GameManager::showAds = true;
    // A visit left half way (the back key, a jump) must not leave the next
    // one counting from where it stopped.
    c = 0;
    // Being static, it would still be true from an earlier visit and let coins pay before this
    // customer has arrived.
    coinsOut = false;
    customerSprite_ = frock::SpriteRef(customer);
    // An animal this scene has no picture for keeps the one the file shows.
    if (const frock::PictureRef p = frock::at(customerByAnimal, PlayerChoices::animal);
        p && customerSprite_)
        customerSprite_->picture = p;
    customerSprite_.setAlpha(255);
    tools::keepPointing(tweens(), hands, kPointing);
}

void RegisterScene::update() {
    // One branch at most runs per frame, and each clears the flag or count that led to it, so it
    // acts once per event; a flag raised meanwhile keeps until its turn.
    if (arrived_) {
        for (const auto& coin : coins) coin.setAlpha(255);
        coinsOut = true;
        arrived_ = false;
        game().trace("coins_shown", "coins", static_cast<long long>(coins.size()));
    } else if (c == 2) {
        // The belt waits for a later update, while the bags' body is freed in this one, ahead of
        // it.
        cleaning_ = true;
        if (frock::Object* o = scanner.get(); o && o->pick) o->pick->enabled = true;
        frock::BodyRef(bags).free();
        // Left at 2, this branch would match again on the next frame and keep the belt start below
        // it from being reached.
        c = 0;
        game().trace("counter_clean", "c", 2);
    } else if (cleaning_) {
        beltBurst.play();
        cheer.play();
        beltSound.play();
        for (const auto& w : wheels) frock::AnimatorRef(w).setEnabled(true);
        frock::ColliderRef(belt).driveSurface(true);
        startRoutine(&RegisterScene::Move);
        cleaning_ = false;
        game().trace("belt_start", "wheels", static_cast<long long>(wheels.size()));
    } else if (bagsTaken_) {
        bagsTaken_ = false;
        RecieptCollision::given = false;
        customerCollider(false);
        game().trace("walk_off", "animal", PlayerChoices::animal);
        // The button stays shut for the whole walk, from x 1.2 to 5.9 in 4 seconds.
        tweens().move(customer, kGone, kWalkSeconds).onComplete([this] {
            nextButton.setInteractable(true);
            beltBurst.play();
            cheer.play();
            fanfare.play();
        });
    }
}

void RegisterScene::customerCollider(bool on) const {
    if (frock::Collider* box = shapeOf(customer, frock::ShapeKind::Box)) box->enabled = on;
}

// With one second's wait and four of walking, arrived_ is set about five seconds after the belt
// starts; update() then shows the coins.
frock::Routine RegisterScene::Move() {
    steps.play();
    co_await frock::wait(1);
    tweens().move(customer, kAtCounter, kWalkSeconds).onComplete([this] {
        customerCollider(true);
        arrived_ = true;
        game().trace("customer_arrived", "animal", PlayerChoices::animal);
    });
}

// Not a coroutine itself: it hands on the loading screen's routine, which OpeningNextLevel starts.
frock::Routine RegisterScene::NextLevel() {
    return LoadingScene::LoadSceneAfterPause(Scene::Dressing);
}
