// Off-screen drawing: a colour buffer with a depth buffer that a camera draws into instead of the window (set the
// camera's TargetTexture), read back as RGBA8 pixels to make ordinary textures, for pictures drawn once from models.
//
// - The GL objects are made on first Bind in the current context and remade when the context changes; with no
//   context Bind fails and nothing is drawn.
// - A camera with a target draws into it every frame while it is enabled; SceneRenderer::RenderNow draws one camera
//   at once, outside the frame, for pictures made at start-up.
// - A target camera clears to its background colour with that colour's alpha, so a clear of alpha 0 leaves
//   transparent pixels around the drawn models.
// - Reading back stalls until the GPU has drawn: meant for pictures made once, not for every frame.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Texture;

class RenderTexture {
public:
    RenderTexture(int i_Width, int i_Height);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }

    /// Binds the buffer for drawing with the viewport over all of it; false when there is no GL context or the
    /// buffer cannot be made.
    bool Bind();
    /// The drawn pixels, bottom row first (as textures take them); false when nothing could be read.
    bool ReadPixels(std::vector<uint8_t>& o_Rgba);
    /// A texture holding a copy of the drawn pixels, or null when nothing could be read.
    std::shared_ptr<Texture> ToTexture(bool i_Smooth = true);

private:
    void Release();
    int m_Width = 0, m_Height = 0;
    uint64_t m_Context = 0;
    unsigned m_Fbo = 0, m_Color = 0, m_Depth = 0;
};

} // namespace engine
