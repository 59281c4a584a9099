// Scrolls a mesh's texture coordinates every frame (a conveyor, a flowing stripe); the mesh becomes the object's
// own copy so that other objects sharing it stay still.
#pragma once
#include <vector>

#include "core/ReflectFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Mesh;
class MeshFilter;
} // namespace engine

namespace QuorvelSDKSlim {

class UVPanner : public engine::Behaviour {
public:
    float AnimationSpeed = 1.0f;
    /// Texture units per second (times AnimationSpeed).
    engine::Vector2 UVPanDirection;
    engine::Vector2 UVScale{1.0f, 1.0f};
    /// The mesh holder; the object's own when not set.
    engine::Ref<engine::MeshFilter> MeshFilter;

    void Start() override;
    void Update() override;
    const std::vector<engine::Vector2>& UVs() const { return m_UVs; }
    void SetRefs(engine::SetRefsContext& i_Context) override;
    static void Reflect(engine::FieldList<UVPanner>& f);

private:
    engine::Mesh* m_Mesh = nullptr;
    std::vector<engine::Vector2> m_UVs;
};

} // namespace QuorvelSDKSlim
