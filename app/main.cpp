#include "engine/core/Log.h"

int main() {
    engine::Log::Info("Hoofline");
    return 0;
}
