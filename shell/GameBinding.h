#pragma once
// Hands the game to the engine layer: its start-up, its reset and its globals.

namespace shell {

void installGame();

}  // namespace shell
