// Makes the core components and the names of their enumerations available to scene templates and configuration.
#pragma once

void RegisterCoreTypes();
