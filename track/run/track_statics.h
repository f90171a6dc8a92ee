// Registers the track's static state (the island records, the cell numbering, the main camera of the
// camera moves) and its seams toward the upper folders (the daily word, the advert banner).
#pragma once

void registerTrackStatics();
