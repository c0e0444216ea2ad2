// The booster scenario commands against a small hosted world: stock given and checked by id or
// kind name, and clear failures for unknown items, bad counts and a screen that is not there.
#include "EconomyTestWorld.h"

#include "engine/scene/SceneManager.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "engine/testing/ScenarioHost.h"
#include "engine/testing/ScenarioRunner.h"
#include "game/economy/EconomyScenarioCommands.h"
#include "tests/engine/testing/TestScenarioHost.h"

#include <gtest/gtest.h>

namespace {

using TestHost = engine::testing_support::TestScenarioHost;

class EconomyScenarioCommandsTest : public economytest::EconomyFixture {
protected:
    // The runner's output, and its exit status in `status`.
    std::string Run(const std::string& script, int& status) {
        TestHost host(*world);
        engine::ScenarioRunner runner;
        Economy::AddEconomyScenarioCommands(runner, host);
        testing::internal::CaptureStdout();
        status = runner.RunText(script, "test");
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(EconomyScenarioCommandsTest, StockIsGivenAndCheckedByIdOrKindName) {
    Start();
    int status = -1;
    Run("add-item booster_big 2\nadd-item boosterTime 1\nexpect-item boosterObstacleBig 2\n"
        "expect-item booster_time 2\n",
        status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(kv->GetInt("item_booster_big"), 2);

    const struct {
        const char* script;
        const char* says;
    } failures[] = {
        {"expect-item booster_big 3\n", "found 2"},
        {"add-item booster_huge 1\n", "no booster item 'booster_huge'"},
        {"add-item undef 1\n", "no booster item 'undef'"},
        {"add-item booster_big 99999999999\n", "count out of range"},
        {"boosters booster_time\n", "there is no booster selection screen"},
    };
    for (const auto& f : failures) {
        const std::string out = Run(f.script, status);
        EXPECT_EQ(status, 1) << f.script;
        EXPECT_NE(out.find(f.says), std::string::npos) << f.script << out;
    }
    EXPECT_EQ(Inventory::GetItem(Item::Type::boosterObstacleBig).stack, 2)
        << "failed commands change nothing";
}

} // namespace
