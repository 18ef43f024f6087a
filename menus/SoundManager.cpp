/*
 * Plays effects on one sound source and a loop on another. The index versions look their clip up
 * through heldClip() and hand it to the versions that take a name.
 */
#include "menus/SoundManager.h"

frock::BehaviourRef<SoundManager> SoundManager::instance;

const frock::Registered SoundManager::registration =
    frock::registerBehaviour<SoundManager>("SoundManager")
        .op("PlayEffect", &SoundManager::PlayEffectAt)
        .op("PlayLoop", &SoundManager::PlayLoopAt)
        .op("StopLoop", &SoundManager::StopLoop)
        .stat("instance", &SoundManager::instance);

void SoundManager::PlayEffect(const std::string& clip) {
    if (!clip.empty()) effectSource.playOneShot(clip);
}

void SoundManager::PlayLoop(const std::string& clip) {
    if (frock::SoundSource* source = loopSource.get()) source->clip = clip;
    loopSource.play();
}

void SoundManager::StopLoop() {
    loopSource.stop();
    // With the clip cleared, the source no longer names the stopped loop.
    if (frock::SoundSource* source = loopSource.get()) source->clip.clear();
}

const std::string* SoundManager::heldClip(int index) const {
    const std::string* named[] = {&buttonClick, &hitPSEffect, &LetsPlay, &LetsGetCreative};
    if (index < 0) return nullptr;
    if (index < 4) return named[index];
    // Index 5 gives cheer 1, which needs at least two cheers in the list.
    const auto cheer = static_cast<std::size_t>(index - 4);
    return cheer < arrayOfCheerUps.size() ? &arrayOfCheerUps[cheer] : nullptr;
}

void SoundManager::PlayEffectAt(int index) {
    if (const std::string* clip = heldClip(index)) PlayEffect(*clip);
}

void SoundManager::PlayLoopAt(int index) {
    // An empty name is stopped here, since PlayLoop() would put it over the current clip.
    if (const std::string* clip = heldClip(index); clip && !clip->empty()) PlayLoop(*clip);
}
