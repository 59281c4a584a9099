// The renderer's show piece: a small arena with one of each procedural shape, sun and fill lights with shadows,
// trilight ambient, fog, a ground marker, sparks and smoke. Used by `gearsaw --demo`, the render tests and
// the render benchmarks; it needs nothing but the engine.
#pragma once
#include <string>

#include "engine/core/Scene.h"

namespace engine {

/// Adds the demo's objects (camera tagged "MainCamera", lights, ground, shapes, effects) to the scene and sets its
/// render settings. Needs no window; with one open, the next Step draws it.
void BuildDemoScene(Scene& i_Scene);

/// Opens an off-screen window of that size, builds the demo, steps `i_Frames` frames of 1/60 s and writes the last
/// one to `i_Path` as a PNG; false (with a message on stderr) when any step fails.
bool RenderDemoScreenshot(const std::string& i_Path, int i_Width = 1280, int i_Height = 720, int i_Frames = 30);

} // namespace engine
