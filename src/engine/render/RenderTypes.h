// Makes the renderer's components usable from templates: "Camera", "Light", "MeshFilter", "MeshRenderer",
// "ParticleSystem", "Projector", "Animation" and "Animator", with the fields designers set (assets/README.md).
#pragma once

namespace engine {

/// Registers the render component types and their enumeration names, the ambient modes included ("Skybox",
/// "Trilight", "Flat", "Custom"); repeats do nothing new.
void RegisterRenderComponents();

} // namespace engine
