/*
 * Runs frames until the start scene is gone, loads the location's scene if it is not already
 * active with its logic, and fails the script when that does not work out.
 */
#include "game/session/scene/LocationSceneEntry.h"

#include "engine/scene/SceneManager.h"
#include "engine/testing/ScenarioHost.h"
#include "engine/testing/ScenarioRunner.h"
#include "game/session/scene/BasicSceneLogic.h"

bool EnterLocationScene(engine::ScenarioRunner& r, engine::ScenarioHost& host, const std::string& id) {
    const std::string scene = "Course_" + id;
    // Running out of the 600 frames is no failure here; the check below then requests the scene
    // anyway.
    for (int i = 0; i < 600 && (host.scenes().isLoading() || host.scenes().activeSceneName() == "StartScene");
         ++i)
        host.RunFrame(host.frameTime(), host.frameTime());
    if (host.scenes().activeSceneName() != scene || !BasicSceneLogic::instance) {
        auto op = host.scenes().LoadSceneAsync(scene);
        for (int i = 0; i < 600 && !op->isDone() && !op->failed(); ++i)
            host.RunFrame(host.frameTime(), host.frameTime());
        if (!op->isDone()) return r.Fail("scene " + scene + " did not load");
        // One more frame runs before the scene logic is looked for.
        host.RunFrame(host.frameTime(), host.frameTime());
    }
    if (!BasicSceneLogic::instance) return r.Fail("scene " + scene + " has no parcours scene logic");
    return true;
}
