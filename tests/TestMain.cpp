// Test entry point: keeps the log quiet unless a test asks for it, so failures stand out.
#include "engine/core/Log.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    engine::Log::SetEchoLevel(engine::LogLevel::Error, false);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
