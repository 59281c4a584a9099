// Registers the ads components with the template loader.
#pragma once

void RegisterAdsTypes();
