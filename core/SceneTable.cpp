/*
 * Maps Scene numbers to scene file names by array index.
 */
#include "core/SceneTable.h"

#include <iterator>

namespace {
// By Scene number.
constexpr const char* kSceneFiles[] = {
    "1.MainScene",    "2.LevelSelectionScene", "3.TailorShopScene", "7.MiniGame",
    "7.1MiniGame2",   "CuttingScene",          "StitchingScene",    "4.DecorationScene",
    "5.CashRegister", "6.DressingScene",       "1.MainScene"};
// Catches a missing name, but not two swapped ones.
static_assert(std::size(kSceneFiles) == std::size(kEveryScene));
}  // namespace

const char* sceneFor(Scene s) {
    return kSceneFiles[number(s)];
}

// Checked before indexing: 10 still names the menu, -1 and 11 give null.
const char* sceneForNumber(int n) {
    if (n < 0 || n >= static_cast<int>(std::size(kSceneFiles))) return nullptr;
    return kSceneFiles[n];
}
