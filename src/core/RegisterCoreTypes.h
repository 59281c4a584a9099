// Makes the core components and the names of their enumerations available to scene templates and configuration.
#pragma once

void RegisterCoreTypes();
/// The enumeration names the configuration files use (also run by the configuration loaders themselves).
void RegisterConfigEnumNames();
