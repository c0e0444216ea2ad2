#include "game/ads/InterstitialAdWrapper.h"

#include "engine/core/Log.h"
#include "engine/scene/FieldArchive.h"

void InterstitialAdWrapper::VisitFields(engine::FieldArchive& a) {
    a("androidAdUnitId", androidAdUnitId);
    a("iOSAdUnitId", iOSAdUnitId);
}

void InterstitialAdWrapper::OnStarted() {
    instance = this;
    // Info, not error: a disabled feature is no fault, and a clean start stays free of errors.
    engine::Log::Info("InterstitialAdWrapper: interstitial ads are disabled");
}

void InterstitialAdWrapper::OnDestroyed() {
    if (instance == this) instance = nullptr;
}

void InterstitialAdWrapper::RequestInterstitial() {
    engine::Log::Info("InterstitialAdWrapper: not activated, no interstitial is loaded");
}
