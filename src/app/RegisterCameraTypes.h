// Makes the camera components usable from templates.
#pragma once

/// Registers the camera rig, shake and face-camera components and their enumeration names (once).
void RegisterCameraTypes();
