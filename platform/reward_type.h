// The reward a rewarded video pays.
#pragma once

enum class RewardType { Resurrection = 0, Coins = 1, Gems = 2, DoubleCoins = 3, SpinWheel = 4 };

const char* RewardTypeName(RewardType type);
