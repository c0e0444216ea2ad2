/*
 * Checks that the process-wide Log delivers entries whole under concurrent writers, and that a
 * sink may call back into Log while it runs. A LogCapture created before the logging starts
 * collects the entries that the tests count.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using engine::Log;
using engine::LogCapture;
using engine::LogLevel;

namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEchoLevel(LogLevel::Error, false); }
    void TearDown() override { Log::SetEchoLevel(LogLevel::Warning, true); }
};

// Start-up logs from worker threads beside the main thread: every entry arrives whole, once.
TEST_F(LogTest, EntriesFromSeveralThreadsAllArriveWhole) {
    LogCapture capture;
    constexpr int kThreads = 4;
    constexpr int kEach = 2000;
    {
        // A jthread joins in its destructor, so leaving this block waits for all writers before
        // anything is counted.
        std::vector<std::jthread> writers;
        for (int t = 0; t < kThreads; ++t)
            writers.emplace_back([t] {
                for (int i = 0; i < kEach; ++i)
                    Log::Info("writer " + std::to_string(t) + " line " + std::to_string(i));
            });
    }
    ASSERT_EQ(capture.Count(LogLevel::Info), kThreads * kEach);
    EXPECT_TRUE(capture.Contains("writer 3 line 1999"));
}

// A sink may log and remove itself while it runs.
TEST_F(LogTest, SinkThatLogsAndRemovesItselfDoesNotDeadlock) {
    LogCapture capture;
    // Captured by reference, as AddSink returns the id only after the lambda exists.
    int id = 0;
    id = Log::AddSink([&id](const engine::LogEntry& e) {
        if (e.text != "first") return;
        Log::Warning("seen first");
        Log::RemoveSink(id);
    });
    Log::Info("first");
    Log::Info("first");
    // The second "first" finds the sink gone, so one warning remains.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
}

} // namespace
