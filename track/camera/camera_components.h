// Registers the follow camera and the cloud spawner by name, and connects the track's cloud hook.
// Safe to call more than once.
#pragma once

void registerCameraComponents();
