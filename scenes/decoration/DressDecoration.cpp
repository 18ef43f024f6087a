#include "scenes/decoration/DressDecoration.h"

#include "core/GameManager.h"
#include "core/LoadingScene.h"
#include "platform/engine/Context.h"
#include "tools/FlowerDrag.h"

const frock::Registered DressDecoration::registration =
    frock::registerBehaviour<DressDecoration>("DressDecoration")
        .op("PlaceButton", &DressDecoration::PlaceButton)
        .op("PlaceFlower", &DressDecoration::PlaceFlower)
        .op("PlaceLace", &DressDecoration::PlaceLace)
        .op("OpenNextScene", &DressDecoration::OpenNextScene)
        .routine("NextLevelOpen", &DressDecoration::NextLevelOpen)
        .stat("db", &PlayerChoices::button)
        .stat("df", &PlayerChoices::flower)
        .stat("dl", &PlayerChoices::lace)
        .stat("x", &PlayerChoices::flowerPlace);

void DressDecoration::bind(frock::Fields& f) {
    f("dressDecor", dressDecor);
    f("dbutton", dbutton);
    f("dFlower", dFlower);
    f("dLace", dLace);
    f("dress", dress);
    f("button", button);
    f("Flower", Flower);
    f("Lace", Lace);
    f("psym", psym);
    f("ads", ads);
    f("nextbut", nextbut);
}

void DressDecoration::start() {
    GameManager::showAds = true;
    PlayerChoices::button = PlayerChoices::flower = PlayerChoices::lace = 0;
    sred = frock::SpriteRef(dressDecor);
    // A cloth this scene has no dress for keeps the dress the file shows.
    if (const frock::PictureRef picture = frock::at(dress, PlayerChoices::cloth); picture && sred)
        sred->picture = picture;
    sred.setAlpha(255);
}

void DressDecoration::place(const frock::ObjectRef& on,
                            const std::vector<frock::PictureRef>& pictures, int i, int& chosen) {
    const frock::PictureRef picture = frock::at(pictures, i);
    if (!picture) return;
    sred = frock::SpriteRef(on);
    if (sred) sred->picture = picture;
    sred.setAlpha(255);
    chosen = i;
}

void DressDecoration::OpenNextScene() {
    // A second press would burst, chime and ask for the cash register again.
    if (leaving) return;
    leaving = true;
    nextbut.setInteractable(false);
    startRoutine(&DressDecoration::NextLevelOpen);
}

frock::Routine DressDecoration::NextLevelOpen() {
    psym.play();
    ads.play();
    // Where the flower comes to rest, not a point of its glide home: that
    // is where the dressing room shows it. From here on it stays there.
    const FlowerDrag* drag = dFlower.get<FlowerDrag>();
    if (drag)
        PlayerChoices::flowerPlace = drag->restingPlace();
    else if (const frock::Object* flower = dFlower.get())
        PlayerChoices::flowerPlace = flower->localPosition();
    dFlower.detach<FlowerDrag>();
    co_await frock::wait(2);
    LoadingScene::LoadScene(Scene::Counter);
}
