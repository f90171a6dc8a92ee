// Stand-ins for the pieces of the game the track calls before they exist (the screen dimensions). They keep
// the names and operations the track uses; their own issues replace them.
#pragma once

class DrawingSettings {
public:
    static void DetectDimensions() {}
};
