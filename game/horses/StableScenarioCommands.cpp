#include "game/horses/HorsesSetup.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/testing/ScenarioHost.h"
#include "engine/testing/ScenarioRunner.h"
#include "game/core/BaseContent.h"
#include "game/horses/Horse.h"
#include "game/horses/Paddock.h"
#include "game/horses/PaddockHorse.h"

#include <cstdio>
#include <string>

using Args = engine::ScenarioRunner::Args;

namespace {

std::string DescribePaddock(const Paddock& paddock) {
    std::string out;
    for (PaddockHorse* ph : paddock.LiveHorses()) {
        const Horse* h = ph->horseComp();
        const engine::Vec3 p = ph->transform().position();
        char buf[160];
        std::snprintf(buf, sizeof buf, "%s%s at (%.1f, %.1f)", out.empty() ? "" : ", ",
                      h && h->info() ? engine::ToString(h->info()->horseRace).c_str() : "?", p.x, p.z);
        out += buf;
    }
    return out.empty() ? "no horses" : out;
}

} // namespace

void RegisterStableScenarioCommands(engine::ScenarioRunner& r, engine::ScenarioHost& /*host*/) {
    r.Register("expect-paddock-horses", 1, "expect-paddock-horses N", [&r](const Args& a) {
        double want = 0;
        if (!r.ParseDouble(a[0], want)) return false;
        const Paddock* paddock = Paddock::instance();
        if (!paddock) return r.Expect(false, a[0] + " paddock horses", "no paddock in the scene");
        const size_t n = paddock->LiveHorses().size();
        return r.Expect(static_cast<double>(n) == want, a[0] + " paddock horses",
                        std::to_string(n) + ": " + DescribePaddock(*paddock));
    });
}
