// Registers the track's own components by name so that templates can carry them. Safe to call again.
#pragma once

void registerTrackRunComponents();
