// Registers the currency components with the template loader.
#pragma once

void RegisterCollectablesTypes();
