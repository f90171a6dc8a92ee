// The runner's part of the game scene: the touch input, the character catalogue, the player with its
// templates, effects, trail and rainbow-shield material, and (for developer runs without menus) a small
// loop that declines the resurrection offer and starts the next run.
#pragma once

class GamePlayer;
class csSmoothFollow;

struct RunnerOptions {
    // Until the menus exist: decline the offer and start a new run after a short wait.
    bool developerLoop = false;
};

GamePlayer* buildRunner(csSmoothFollow* follow, const RunnerOptions& options);
