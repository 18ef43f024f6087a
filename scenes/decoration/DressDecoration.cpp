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
    f("dressDecor", dress);
    f("dbutton", dressButton);
    f("dFlower", dressFlower);
    f("dLace", dressLace);
    f("dress", dressByCloth);
    f("button", buttonPictures);
    f("Flower", flowerPictures);
    f("Lace", lacePictures);
    f("psym", burst);
    f("ads", chime);
    f("nextbut", nextButton);
}

void DressDecoration::start() {
    GameManager::showAds = true;
    PlayerChoices::button = PlayerChoices::flower = PlayerChoices::lace = 0;
    const frock::SpriteRef dressSprite(dress);
    // A cloth this scene has no dress for keeps the dress the file shows.
    if (const frock::PictureRef picture = frock::at(dressByCloth, PlayerChoices::cloth);
        picture && dressSprite)
        dressSprite->picture = picture;
    dressSprite.setAlpha(255);
}

void DressDecoration::place(const frock::ObjectRef& on,
                            const std::vector<frock::PictureRef>& pictures, int i, int& chosen) {
    const frock::PictureRef picture = frock::at(pictures, i);
    if (!picture) return;
    const frock::SpriteRef sprite(on);
    if (sprite) sprite->picture = picture;
    sprite.setAlpha(255);
    chosen = i;
}

void DressDecoration::OpenNextScene() {
    // A second press would burst, chime and ask for the cash register again.
    if (leaving_) return;
    leaving_ = true;
    nextButton.setInteractable(false);
    startRoutine(&DressDecoration::NextLevelOpen);
}

frock::Routine DressDecoration::NextLevelOpen() {
    burst.play();
    chime.play();
    // Where the flower comes to rest, not a point of its glide home: that
    // is where the dressing room shows it. From here on it stays there.
    const FlowerDrag* drag = dressFlower.get<FlowerDrag>();
    if (drag)
        PlayerChoices::flowerPlace = drag->restingPlace();
    else if (const frock::Object* flower = dressFlower.get())
        PlayerChoices::flowerPlace = flower->localPosition();
    dressFlower.detach<FlowerDrag>();
    co_await frock::wait(2);
    LoadingScene::LoadScene(Scene::Counter);
}
