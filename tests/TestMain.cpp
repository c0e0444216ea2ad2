// Test entry point: keeps the log quiet unless a test asks for it, so failures stand out.
#include "engine/core/Log.h"
#include "engine/storage/Resources.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    engine::Log::SetEchoLevel(engine::LogLevel::Error, false);
#ifdef HOOFLINE_TEST_PACKAGED
    // The game finds the content the build generates beside itself; the tests are elsewhere.
    engine::Resources::AddRoot(HOOFLINE_TEST_PACKAGED);
#endif
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
