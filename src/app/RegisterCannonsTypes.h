// Makes the cannon components available to templates.
#pragma once

void RegisterCannonsTypes();
