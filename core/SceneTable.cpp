/*
 * Turns a Scene number from 0 to 10 into a scene's name; 0 and 10 both give the main scene.
 */
#include "core/SceneTable.h"

const char* sceneForNumber(int n) {
    static const char* const scenes[] = {
        "1.MainScene",    "2.LevelSelectionScene", "3.TailorShopScene", "7.MiniGame",
        "7.1MiniGame2",   "CuttingScene",          "StitchingScene",    "4.DecorationScene",
        "5.CashRegister", "6.DressingScene",       "1.MainScene"};
    if (n < 0 || n > 10) return nullptr;
    return scenes[n];
}
