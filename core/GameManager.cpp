/*
 * Gives the run-wide advertising flags their starting values and registers each under its own
 * name; showPopUp is the only one that starts true.
 */
#include "core/GameManager.h"

bool GameManager::showAds = false;
bool GameManager::mobAdsInitialized = false;
bool GameManager::showPopUp = true;
bool GameManager::isBannerHide = false;

const frock::Registered GameManager::registration =
    frock::registerBehaviour<GameManager>("GameManager")
        .stat("showAds", &GameManager::showAds)
        .stat("mobAdsInitialized", &GameManager::mobAdsInitialized)
        .stat("showPopUp", &GameManager::showPopUp)
        .stat("isBannerHide", &GameManager::isBannerHide);
