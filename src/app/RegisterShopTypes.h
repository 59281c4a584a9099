// Makes the shop's components (shop manager, shop screens, selectors, shop buttons) usable from templates.
#pragma once

void RegisterShopTypes();
