/*
 * Turns what the store holds into the values the game uses and back, reading the store at every
 * call and keeping no copy.
 */
#include "core/FamilySettings.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/store/Store.h"

namespace family {

float volume(frock::Context& game, const char* key) {
    frock::Store& store = game.store();
    if (!store.hasKey(key)) return 1;
    return static_cast<float>(std::clamp(store.getInt(key), 0, 100)) / 100.0f;
}

void keepVolume(frock::Context& game, const char* key, float volume) {
    // Rounded, not cut: 0.256 is kept as 26, where a plain cast would give 25.
    game.store().setInt(key, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * 100)));
}

void applyVolumes(frock::Context& game) {
    game.audio().setMusicGain(volume(game, kMusicVolumeKey));
    game.audio().setSoundGain(volume(game, kSoundVolumeKey));
}

bool stayInGame(frock::Context& game) {
    // Any stored number but 1 reads as off.
    return game.store().getInt(kStayInGameKey) == 1;
}

void keepStayInGame(frock::Context& game, bool on) {
    game.store().setInt(kStayInGameKey, on ? 1 : 0);
}

}  // namespace family
