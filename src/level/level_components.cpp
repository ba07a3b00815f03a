/*
 * Registers the level's components with the host's registry, each under a string that matches its
 * class name exactly; a new level component needs its own line here.
 */
#include "level/level_components.h"

#include "level/first_use_hints.h"
#include "level/goal_card.h"
#include "level/level_guide.h"
#include "level/main_game_controller.h"
#include "level/pause_manager.h"
#include "level/result_panel.h"

void registerLevelComponents(host::ComponentRegistry& registry) {
    registry.add<MainGameController>("MainGameController");
    registry.add<PauseManager>("PauseManager");
    registry.add<GoalCard>("GoalCard");
    registry.add<LevelGuide>("LevelGuide");
    registry.add<FirstUseHints>("FirstUseHints");
    registry.add<ResultPanel>("ResultPanel");
}
