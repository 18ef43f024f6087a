#pragma once

// The chain of scenes, by what each one is. `LoadingScene::LoadScene` takes
// one of these; the numbers are the Scene numbers that scripts (`goto N`),
// traces and the driver use, so they stay as they are. The child goes
// Menu, AnimalSelection, then the activities in the order below, Dressing
// last, then MenuAfterPlay (or AnimalSelection again, to dress another
// customer). Each scene's controller names the one after it where it leaves
// (its next button's routine); this table says which file each opens and
// the rules about the chain. What the child chose on the way, for the later
// scenes, is in core/PlayerChoices.h.
enum class Scene : int {
    Menu = 0,             // "1.MainScene", back from the selection
    AnimalSelection = 1,  // "2.LevelSelectionScene"
    ClothLayout = 2,      // "3.TailorShopScene", the first activity
    MachineRepair = 3,    // "7.MiniGame"
    DotGame = 4,          // "7.1MiniGame2"
    Cutting = 5,          // "CuttingScene"
    Stitching = 6,        // "StitchingScene"
    Decoration = 7,       // "4.DecorationScene"
    Counter = 8,          // "5.CashRegister"
    Dressing = 9,         // "6.DressingScene", the last activity
    MenuAfterPlay = 10,   // "1.MainScene", from the dressing room or the back key
};

// Every Scene in the order of its number.
inline constexpr Scene kEveryScene[] = {
    Scene::Menu,    Scene::AnimalSelection, Scene::ClothLayout,  Scene::MachineRepair,
    Scene::DotGame, Scene::Cutting,         Scene::Stitching,    Scene::Decoration,
    Scene::Counter, Scene::Dressing,        Scene::MenuAfterPlay};

constexpr int number(Scene s) {
    return static_cast<int>(s);
}

// The activities: from the first after the selection to the dressing room.
constexpr bool isActivity(Scene s) {
    return s >= Scene::ClothLayout && s <= Scene::Dressing;
}

// The loading screen on its way to one of these loads an interstitial once
// its bar reaches 20 %: one advert before every other activity or so.
constexpr bool advertAtTwentyPercent(Scene s) {
    return s == Scene::ClothLayout || s == Scene::DotGame || s == Scene::Stitching;
}

// The scene file a Scene opens through the loading screen.
const char* sceneFor(Scene s);
// The same for a bare Scene number (a script's `goto N`); null for a number
// that opens nothing.
const char* sceneForNumber(int sceneNumber);
