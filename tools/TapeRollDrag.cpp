#include "tools/TapeRollDrag.h"

const frock::Registered TapeRollDrag::registration =
    frock::registerBehaviour<TapeRollDrag>("TapeRollDrag");

void TapeRollDrag::follow(frock::Vec3 gripped) {
    // Right of its start the roll does not move and the tape does not change.
    if (gripped.x >= minX) return;
    object().setPosition({gripped.x, kRollY, 0});
    // Equal limits would leave no length to fill along.
    if (maxX != minX) {
        diff = (gripped.x - minX) / (maxX - minX);
        tape.setFill(diff);
    }
}
