#pragma once

// The scene a Scene number opens through the loading screen; null for a
// number that opens nothing.
const char* sceneForNumber(int sceneNumber);
