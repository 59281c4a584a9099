// Makes the HUD components usable from templates.
#pragma once

/// Registers the HUD manager, the off-screen arrows and the progress bar (once).
void RegisterHudTypes();
