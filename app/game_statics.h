// Registers the static state of every game module with engine::StaticState. Each module's own register
// function registers the modules below it; a new module (menus, progression screens, platform, editor)
// adds the call of its own function here. The scene builders call this first, then StaticState::
// resetScene(); the test harness calls it, then StaticState::resetAll().
#pragma once

void registerGameStatics();
