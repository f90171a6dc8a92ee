// Registers the level layer's static state (the segment picker's tables, reset with every scene).
#pragma once

void registerLevelStatics();
