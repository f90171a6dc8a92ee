// Registers the sound board's static state: the effects' mute and the track seam.
#pragma once

void registerSoundStatics();
