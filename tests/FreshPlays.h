#pragma once

// The built-in players' plans for scenes just opened, as the script lines a
// test hands the game binary: each opens its scene in a headless engine of
// its own and asks the player what it would do there.

#include <string>

#include "GameBinary.h"
#include "TestGame.h"
#include "scenes/clothlayout/TailorShopPlay.h"
#include "scenes/machinerepair/MiniGamePlay.h"

inline std::string freshTailorShop(int cloth) {
    TestGame g;
    g.open("3.TailorShopScene");
    return scriptOf(tailorShopPlay(cloth, tailorShopProgress(g.engine())));
}

inline std::string freshMachineRepair() {
    TestGame g;
    g.open("7.MiniGame");
    return scriptOf(miniGamePlay(miniGameProgress(g.engine())));
}
