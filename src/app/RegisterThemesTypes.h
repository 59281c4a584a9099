// Makes the colour-theme components available to scene templates.
#pragma once

void RegisterThemesTypes();
