#pragma once

namespace frock {
class Store;
}

// What the advertising network is told at initialisation: agreed only when
// the consent panel's answer is stored and is yes.
bool personalisedAdsAgreed(const frock::Store& store);
