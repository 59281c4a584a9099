// Makes the physics components usable from templates: "Rigidbody", "BoxCollider", "SphereCollider",
// "CapsuleCollider" and "MeshCollider", with the fields designers set.
#pragma once

namespace engine {

/// Registers the physics component types and their enumeration names (once; repeats do nothing new).
void RegisterPhysicsComponents();

} // namespace engine
