// Low-poly meshes built in code, flat shaded (each face its own vertices and normal), centred on the origin unless
// said otherwise, with texture coordinates and white vertex colours. Round shapes have their axis along +Y.
#pragma once
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine::ProceduralMesh {

/// A box of that size (metres).
std::shared_ptr<Mesh> Box(Vector3 i_Size = Vector3::One());
/// A box whose edges and corners are rounded with `i_Radius`, `i_Segments` facets per quarter circle; its plain box
/// is its shadow stand-in (Mesh::ShadowStandIn).
std::shared_ptr<Mesh> RoundedBox(Vector3 i_Size = Vector3::One(), float i_Radius = 0.15f, int i_Segments = 2);
std::shared_ptr<Mesh> Cylinder(float i_Radius = 0.5f, float i_Height = 1.0f, int i_Segments = 16);
/// `i_Segments` facets around, `i_Rings` from pole to pole.
std::shared_ptr<Mesh> Sphere(float i_Radius = 0.5f, int i_Segments = 12, int i_Rings = 8);
/// Total height `i_Height` (at least twice the radius), `i_Rings` facets per hemisphere.
std::shared_ptr<Mesh> Capsule(float i_Radius = 0.5f, float i_Height = 2.0f, int i_Segments = 12, int i_Rings = 3);
/// Base at -height/2, apex at +height/2.
std::shared_ptr<Mesh> Cone(float i_Radius = 0.5f, float i_Height = 1.0f, int i_Segments = 16);
/// A ramp: flat bottom, a vertical back face at +Z, a slope rising from the front bottom edge to the back top edge.
std::shared_ptr<Mesh> Wedge(Vector3 i_Size = Vector3::One());
/// A ring around +Y: `i_MajorRadius` to the tube's centre, `i_MinorRadius` of the tube.
std::shared_ptr<Mesh> Torus(float i_MajorRadius = 0.5f, float i_MinorRadius = 0.15f, int i_MajorSegments = 16,
                            int i_MinorSegments = 8);
/// A flat toothed blade around +Y; teeth lean towards increasing angle (from +X towards +Z).
std::shared_ptr<Mesh> SawDisc(float i_Radius = 0.5f, int i_Teeth = 16, float i_ToothDepth = 0.1f,
                              float i_Thickness = 0.05f);
/// A flat rectangle at y = 0 facing +Y, `i_Subdivisions` cells along each side.
std::shared_ptr<Mesh> Plane(float i_Width = 10.0f, float i_Depth = 10.0f, int i_Subdivisions = 1);
/// A rectangle in the XY plane facing -Z (towards a camera looking along +Z).
std::shared_ptr<Mesh> Quad(float i_Width = 1.0f, float i_Height = 1.0f);

} // namespace engine::ProceduralMesh
