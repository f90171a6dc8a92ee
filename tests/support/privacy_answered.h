// A returning adult's privacy answers: the age gate passed at 30 and the consent form answered, so neither
// stands over the screens a test or a benchmark opens.
#pragma once

#include "platform/privacy_settings.h"

#include "engine/prefs/prefs.h"

inline void answerAgeGateAndConsent() {
    engine::Prefs::setInt(privacy::PLAYER_AGE, 30);
    engine::Prefs::setInt(privacy::AGE_SET, 1);
    engine::Prefs::setInt(privacy::HAS_PICKED_CONSENT, 1);
}
