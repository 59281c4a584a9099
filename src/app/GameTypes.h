// Every component type and enumeration name the game's templates may use, engine and game alike.
#pragma once

/// Registers them all with the template loader and connects the presentation (once is enough; repeats change
/// nothing).
void RegisterGameTypes();
/// The presentation's listeners to the fight: impacts and the camera's target, haptics, coins earned, the HUD's
/// arrows for each level's bots.
void ConnectPresentation();
