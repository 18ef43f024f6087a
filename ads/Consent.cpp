/*
 * Reads the stored answer; a missing key, 0 or 2 gives false.
 */
#include "ads/Consent.h"

#include "platform/store/Store.h"

bool personalisedAdsAgreed(const frock::Store& store) {
    return store.hasKey("ConsentSet") && store.getInt("ConsentSet") == 1;
}
