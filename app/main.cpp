#include "engine/core/log.h"

int main() {
    engine::Log::info("Tibbet Run");
    return 0;
}
