#pragma once

// Registers every behaviour class of the game (all subsystems) with the global registry.
void registerGameComponents();
