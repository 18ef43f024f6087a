/*
 * Gives the choices shared between scenes their single storage and defaults.
 */
#include "core/PlayerChoices.h"

int PlayerChoices::animal = 0;
int PlayerChoices::cloth = 0;
int PlayerChoices::button = 0;
int PlayerChoices::flower = 0;
int PlayerChoices::lace = 0;
frock::Vec3 PlayerChoices::flowerPlace{};
