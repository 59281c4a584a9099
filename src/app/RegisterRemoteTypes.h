// Makes the remote-settings components available to scene templates.
#pragma once

void RegisterRemoteTypes();
