// Marks an object whose meshes (its own and those of every object under it, up to the next marked object) are
// drawn together: the renderer merges their opaque sub-meshes that share a texture into one vertex buffer, once,
// and draws them with one call per frame (and one more for the shadow map), each piece still placed, coloured and
// lit by its own object every frame. Made for things that keep their set of pieces for a while: a car, a level's
// arena. The buffer is built again whenever a piece is added, removed, turned inside out (mirrored), given another
// mesh, material texture or shadow flag, or its mesh changes.
#pragma once
#include "engine/core/Component.h"

namespace engine {

class MeshBatch final : public Component {};

} // namespace engine
