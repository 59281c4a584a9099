// Makes the vehicle components and the names of their enumerations available to templates.
#pragma once

void RegisterVehiclesTypes();
