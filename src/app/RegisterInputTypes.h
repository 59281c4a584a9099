// Makes the touch input components usable from templates.
#pragma once

/// Registers the input manager and the joystick drawing (once).
void RegisterInputTypes();
