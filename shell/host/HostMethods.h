#pragma once
// The static methods of the host's classes that the core calls, handed to the engine's host
// registry when the game is installed.

namespace shell {

void installHostMethods();

}  // namespace shell
