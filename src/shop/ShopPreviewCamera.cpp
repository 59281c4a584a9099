/*
 * Copies an off-screen camera's drawing through main memory into an ordinary texture that a sprite
 * can show. The render target, pixel buffer, texture and sprite are built together once, by the
 * first Picture call or the first enabling. Enabling gives the target to the camera; each later
 * Update reads the target into the buffer and uploads it.
 */
#include "shop/ShopPreviewCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/SetRefs.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Sprite.h"

namespace QuorvelSDKSlim::Shop {

ShopPreviewCamera::ShopPreviewCamera() = default;
ShopPreviewCamera::~ShopPreviewCamera() {
    // The camera holds a raw pointer to the target owned here, so it is cleared before the target
    // is destroyed.
    if (engine::Camera* camera = m_Camera.Get()) camera->TargetTexture = nullptr;
}

void ShopPreviewCamera::makePicture() {
    if (m_Picture) return;
    const int size = PictureSize > 0 ? PictureSize : 1;
    m_Target = std::make_unique<engine::RenderTexture>(size, size);
    // Four bytes per pixel: a side of 384 needs 384 × 384 × 4 = 589,824 bytes.
    m_DummyPixels.assign(size_t(size) * size_t(size) * 4, 0);
    m_Texture = engine::Texture::FromPixels(size, size, m_DummyPixels.data());
    m_Picture = engine::Sprite::FromTexture(m_Texture);
}

const std::shared_ptr<engine::Sprite>& ShopPreviewCamera::Picture() {
    makePicture();
    return m_Picture;
}

void ShopPreviewCamera::OnEnable() {
    makePicture();
    m_HasDrawn = false;
    m_CopiedFrames = 0;
    if (engine::Camera* camera = m_Camera.Get()) camera->TargetTexture = m_Target.get();
}

void ShopPreviewCamera::OnDisable() {
    // Nothing of this model is shown next time until it is drawn again.
    if (m_Texture) {
        std::fill(m_DummyPixels.begin(), m_DummyPixels.end(), uint8_t(0));
        m_Texture->SetPixels(m_Target->Width(), m_Target->Height(), m_DummyPixels.data());
    }
}

void ShopPreviewCamera::Update() {
    // The camera draws after this, in the frame's render; the first frame has nothing to copy yet.
    if (!m_HasDrawn) {
        m_HasDrawn = engine::Window::CurrentContextSerial() != 0;
        return;
    }
    // A failed read keeps the last picture and is not counted.
    if (!m_Target->ReadPixels(m_DummyPixels)) return;
    m_Texture->SetPixels(m_Target->Width(), m_Target->Height(), m_DummyPixels.data());
    ++m_CopiedFrames;
}

void ShopPreviewCamera::SetRefs(engine::SetRefsContext& i_Context) {
    m_Camera = GetComponent<engine::Camera>();
    if (!m_Camera) i_Context.AddError("shop preview camera \"" + Name() + "\" has no Camera");
}

} // namespace QuorvelSDKSlim::Shop
