// Registers the scenery and obstacle behaviours (and the dormant scenery managers) by name so that
// templates can carry them, and connects the track's hooks for breakable parts, obstacle overrides, the
// trash dumper and the car managers. Safe to call more than once.
#pragma once

void registerSceneryComponents();
