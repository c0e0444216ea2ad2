/*
 * Wires rewarded video into a world: component names for the registry, default services, and a
 * script command that steers the simulator. Installation fills only gaps, so a Connectivity or
 * RewardedAdService already provided stays in place. When the simulator is installed, one object
 * is provided under two types, which is how the command reaches the same simulator that answers
 * the game.
 */
#include "game/ads/AdsSetup.h"

#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/services/RewardedAdService.h"
#include "engine/services/simulator/RewardedAdSimulator.h"
#include "engine/storage/PlayerFolder.h"
#include "engine/testing/ScenarioHost.h"
#include "engine/testing/ScenarioRunner.h"
#include "game/ads/AdManager.h"
#include "game/ads/DailyBonusButton.h"
#include "game/ads/DailyVideoProvider.h"
#include "game/ads/InterstitialAdWrapper.h"
#include "game/ads/MediationAdManager.h"
#include "game/ads/OnlineTester.h"
#include "game/ads/VideoCard.h"

#include <memory>

void RegisterAdsComponents() {
    auto& r = engine::ComponentRegistry::Instance();
    // Content files refer to the types by these strings, so changing one breaks the files that
    // hold the old name.
    r.Register<AdManager>("AdManager");
    r.Register<MediationAdManager>("MediationAdManager");
    r.Register<DailyVideoProvider>("DailyVideoProvider");
    r.Register<OnlineTester>("OnlineTester");
    r.Register<InterstitialAdWrapper>("InterstitialAdWrapper");
    r.Register<VideoCard>("VideoCard");
    r.Register<DailyBonusButton>("DailyBonusButton");
}

void InstallAdsServices(engine::World& world) {
    // Stays empty when the world has no player folder, and LoadOrDefault is then given the empty
    // path.
    std::filesystem::path settingsFile;
    if (const auto* folder = world.services().Get<engine::PlayerFolder>())
        settingsFile = folder->PathOf(engine::RewardedAdSimulator::kSettingsFileName);
    auto settings = engine::RewardedAdSimulatorSettings::LoadOrDefault(settingsFile);
    // Must come before the simulator is built, because settings is moved into it below and online
    // is read here.
    if (!world.services().Get<engine::Connectivity>())
        world.services().Provide<engine::Connectivity>(
            std::make_shared<engine::FixedConnectivity>(settings.online));
    // With an ad service already present this function provides no simulator, and the video
    // command then fails unless one was provided elsewhere.
    if (world.services().Get<engine::RewardedAdService>()) return;
    auto simulator = std::make_shared<engine::RewardedAdSimulator>(world, std::move(settings));
    world.services().Provide<engine::RewardedAdSimulator>(simulator);
    world.services().Provide<engine::RewardedAdService>(simulator);
}

void RegisterAdsScenarioCommands(engine::ScenarioRunner& r, engine::ScenarioHost& host) {
    // The simulator's answer for the next video: finish, skip, fail, none (no video available
    // until another answer is set) or play (the video card).
    r.Register("video", 1, "video finish|skip|fail|none|play",
               [&r, &host](const engine::ScenarioRunner::Args& a) {
                   // Looked up on each call, not at registration, so the command acts on the world
                   // the host holds at that moment.
                   auto* simulator = host.world().services().Get<engine::RewardedAdSimulator>();
                   if (!simulator) return r.Fail("no rewarded-video simulator in this run");
                   engine::SimulatedVideo answer;
                   // Finish, skip and fail also accept their past forms. An unknown word returns
                   // before SetNextAnswer, so the earlier setting stands and no frames run.
                   if (a[0] == "finish" || a[0] == "finished")
                       answer = engine::SimulatedVideo::finished;
                   else if (a[0] == "skip" || a[0] == "skipped")
                       answer = engine::SimulatedVideo::skipped;
                   else if (a[0] == "fail" || a[0] == "failed")
                       answer = engine::SimulatedVideo::failed;
                   else if (a[0] == "none")
                       answer = engine::SimulatedVideo::none;
                   else if (a[0] == "play")
                       answer = engine::SimulatedVideo::play;
                   else
                       return r.Fail("answer must be finish, skip, fail, none or play");
                   simulator->SetNextAnswer(answer);
                   // Let a load that this answer allows (or forbids) be heard before the next command.
                   for (int i = 0; i < 3; ++i)
                       host.RunFrame(host.frameTime(), host.frameTime());
                   return true;
               });
}
