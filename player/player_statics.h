// Registers the runner's static state (the tutorial gates passed) and its seam toward the menus.
#pragma once

void registerPlayerStatics();
