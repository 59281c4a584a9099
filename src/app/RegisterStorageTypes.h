// Makes the progress store available to scene templates.
#pragma once

void RegisterStorageTypes();
