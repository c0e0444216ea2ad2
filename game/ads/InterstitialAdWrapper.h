#pragma once
// Interstitial adverts are switched off for good in a game for children: this component only
// says so. Nothing here ever shows an advert.
#include "engine/core/Component.h"

#include <string>

class InterstitialAdWrapper : public engine::Component {
public:
    static constexpr bool activated = false;
    static inline InterstitialAdWrapper* instance = nullptr;
    static constexpr float kFirstDelay = 120.0f;
    static constexpr float kNextDelay = 20.0f;

    std::string androidAdUnitId;
    std::string iOSAdUnitId;
    int32_t loadCount = 0;

    void VisitFields(engine::FieldArchive& a) override;
    void RequestInterstitial();
    void ShowInterstitial() {}

protected:
    void OnStarted() override;
    void OnDestroyed() override;
};
