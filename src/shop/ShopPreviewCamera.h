// The camera of a shop's preview model: it draws the model off-screen while it is enabled, and the drawn picture
// becomes a sprite that a shop screen's image shows, so the turning model sits inside the screen's panel. The
// picture is copied from the previous frame's drawing, a frame behind, which the eye does not see.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/ReflectFwd.h"
#include "engine/core/Component.h"

namespace engine {
class Camera;
class RenderTexture;
class Sprite;
class Texture;
} // namespace engine

namespace QuorvelSDKSlim::Shop {

class ShopPreviewCamera : public engine::Behaviour {
public:
    /// Square picture side, pixels.
    int PictureSize = 384;

    ShopPreviewCamera();
    ~ShopPreviewCamera() override;
    /// The picture the screen shows (transparent round the model; empty without a GL context).
    const std::shared_ptr<engine::Sprite>& Picture();
    /// Frames the preview has copied since it was enabled.
    int CopiedFrames() const { return m_CopiedFrames; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    /// Binds the camera on the same object.
    void SetRefs(engine::SetRefsContext& i_Context) override;
    static void Reflect(engine::FieldList<ShopPreviewCamera>& f);

private:
    void makePicture();

    engine::Ref<engine::Camera> m_Camera;
    std::unique_ptr<engine::RenderTexture> m_Target;
    std::shared_ptr<engine::Texture> m_Texture;
    std::shared_ptr<engine::Sprite> m_Picture;
    std::vector<uint8_t> m_DummyPixels;
    int m_CopiedFrames = 0;
    bool m_HasDrawn = false;
};

} // namespace QuorvelSDKSlim::Shop
