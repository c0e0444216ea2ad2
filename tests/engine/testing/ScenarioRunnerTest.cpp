/*
 * Checks the scenario script runner: splitting a line into words, running registered commands,
 * counting expectations and reading the log since a mark.
 */
#include "engine/testing/ScenarioRunner.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(ScenarioRunner, TokenizesQuotedTextWithEscapes) {
    bool ok = false;
    auto t = ScenarioRunner::Tokenize(R"(expect-log error "a \"b\" c"  x)", ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(t, (std::vector<std::string>{"expect-log", "error", "a \"b\" c", "x"}));
    ScenarioRunner::Tokenize(R"(echo "open)", ok);
    EXPECT_FALSE(ok);
}

TEST(ScenarioRunner, StopsAtFirstFailureAndCountsExpectations) {
    ScenarioRunner r;
    int ran = 0;
    r.Register("check", 1, "check yes|no", [&](const ScenarioRunner::Args& a) {
        ++ran;
        return r.Expect(a[0] == "yes", "yes", a[0]);
    });
    // The comment and blank line are skipped. The first check passes, the second fails and ends
    // the script, so the third never runs and ran is 2.
    EXPECT_EQ(r.RunText("# comment\n\ncheck yes\ncheck no\ncheck yes\n", "t"), 1);
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(r.passed(), 1);
    EXPECT_EQ(r.failed(), 1);
}

TEST(ScenarioRunner, UnknownCommandsAndMissingArgumentsFail) {
    // The handler returns true, so the failure of a bare "check" comes from the registered minimum
    // of one argument.
    for (const char* script : {"nope\n", "check\n"}) {
        ScenarioRunner r;
        r.Register("check", 1, "check X", [](const ScenarioRunner::Args&) { return true; });
        EXPECT_EQ(r.RunText(script, "t"), 1) << script;
    }
}

TEST(ScenarioRunner, LogWindowCoversLinesSinceTheLastMark) {
    ScenarioRunner r;
    Log::Info("before");
    r.MarkLog();
    Log::Warning("after");
    ASSERT_EQ(r.LogSinceMark().size(), 1u);
    EXPECT_EQ(r.LogSinceMark()[0].text, "after");
}
