#include "level/level_components.h"

#include "level/main_game_controller.h"
#include "level/pause_manager.h"

void registerLevelComponents(host::ComponentRegistry& registry) {
    registry.add<MainGameController>("MainGameController");
    registry.add<PauseManager>("PauseManager");
}
