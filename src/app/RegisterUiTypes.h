// Makes the menus' components (screens, widgets, buttons, animators, sound and haptics) usable from templates.
#pragma once

void RegisterUiTypes();
