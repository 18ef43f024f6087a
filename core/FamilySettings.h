#pragma once

#include "platform/engine/Context.h"

// What a grown-up sets on the grown-ups' page, kept in the store from one
// start to the next (full screen is the window's own, kept by the engine).
namespace family {

inline constexpr const char* kMusicVolumeKey = "MusicVolume";
inline constexpr const char* kSoundVolumeKey = "SoundVolume";
inline constexpr const char* kStayInGameKey = "StayInGame";

// A volume from 0 to 1, kept as a whole percentage: none stored is full,
// a damaged one the nearest end.
float volume(frock::Context& game, const char* key);
void keepVolume(frock::Context& game, const char* key, float volume);
// Both volumes as stored, over the game's music and its other sounds.
void applyVolumes(frock::Context& game);

// The back key offers neither the menu's exit dialog nor an activity's way
// back to the menu: a child cannot leave the game by themselves.
bool stayInGame(frock::Context& game);
void keepStayInGame(frock::Context& game, bool on);

}  // namespace family
