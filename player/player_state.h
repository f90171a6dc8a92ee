// PlayerState: the runner's top state during a run.
#pragma once

enum class PlayerState : int { Dead = 0, Running = 1, DeathRocket = 2, SuperBoost = 3 };
