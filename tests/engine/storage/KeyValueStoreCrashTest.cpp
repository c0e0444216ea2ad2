// The store must come back with the last flushed state after the process is killed mid-write.
#include "engine/storage/KeyValueStore.h"
#include "tests/engine/storage/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace engine {
namespace {

std::string PayloadFor(int32_t counter) {
    // A few kilobytes that change with every counter, so a torn write could not go unnoticed.
    const size_t size = 1000 + static_cast<size_t>(counter % 7) * 1500;
    std::string payload(size, '\0');
    for (size_t i = 0; i < size; ++i)
        payload[i] = static_cast<char>((counter * 31 + static_cast<int>(i)) & 0xff);
    return payload;
}

// Child: from the stored counter on, write counter, payload and copy, flush, then report the
// counter on the pipe. Never returns.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& file, int reportFd) {
    auto store = KeyValueStore::OpenSqlite(file);
    int32_t counter = store->GetInt("counter");
    for (;;) {
        ++counter;
        store->SetInt("counter", counter);
        store->SetString("payload", PayloadFor(counter));
        for (int k = 0; k < 20; ++k)
            store->SetInt("filler" + std::to_string(k), counter);
        store->SetInt("copy", counter);
        if (!store->Flush()) _exit(3);
        if (write(reportFd, &counter, sizeof counter) != sizeof counter) _exit(4);
    }
}

TEST(KeyValueStoreCrash, KilledWriterLeavesTheLastFlushedState) {
    testing_support::TempFolder dir;
    const auto file = dir / "kv.db";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> killAfterMs(20, 250);

    int32_t before = 0;
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            WriteUntilKilled(file, fds[1]);
        }
        close(fds[1]);
        std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer ended by itself, status " << status;

        int32_t lastReported = before;
        int32_t value = 0;
        int reports = 0;
        while (read(fds[0], &value, sizeof value) == sizeof value) {
            lastReported = value;
            ++reports;
        }
        close(fds[0]);

        auto store = KeyValueStore::OpenSqlite(file);
        const int32_t counter = store->GetInt("counter");
        // The commit may have finished just before the kill stopped the report.
        EXPECT_TRUE(counter == lastReported || counter == lastReported + 1)
            << "counter " << counter << ", last reported " << lastReported << " after " << reports
            << " reports";
        EXPECT_EQ(store->GetInt("copy"), counter);
        EXPECT_EQ(store->GetInt("filler19", counter), counter);
        if (counter > 0) {
            EXPECT_EQ(store->GetString("payload"), PayloadFor(counter));
        }
        before = counter;
    }
    EXPECT_GT(before, 0) << "the writer never flushed";
}

} // namespace
} // namespace engine
