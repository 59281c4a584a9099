// Makes the destruction effects and small animators available to templates.
#pragma once

void RegisterDestructionTypes();
