// Registers the runner's components that templates make by name (the character models' HatController,
// and their MagnetController while the coin pool does not register it itself).
#pragma once

void registerPlayerComponents();
