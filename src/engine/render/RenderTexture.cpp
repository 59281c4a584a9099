/*
 * Keeps an off-screen framebuffer whose GL objects belong to the context that was current when
 * they were made. Bind makes or remakes them and selects them for drawing; ReadPixels copies the
 * result back, and ToTexture builds on that, so both need an earlier Bind in the same context.
 * m_Context records that context, with 0 meaning that no objects are held.
 */
#include "engine/render/RenderTexture.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/Material.h"

namespace engine {

// No GL call is made here, so an object can exist before any context does. Sizes below 1 become 1:
// 0 by -5 gives 1 by 1.
RenderTexture::RenderTexture(int i_Width, int i_Height)
    : m_Width(std::max(1, i_Width)), m_Height(std::max(1, i_Height)) {}

RenderTexture::~RenderTexture() { Release(); }

void RenderTexture::Release() {
    // Objects of a context that is gone went with it; only the current context's are deleted.
    if (m_Context != 0 && m_Context == Window::CurrentContextSerial()) {
        if (m_Fbo) glDeleteFramebuffers(1, &m_Fbo);
        if (m_Color) glDeleteRenderbuffers(1, &m_Color);
        if (m_Depth) glDeleteRenderbuffers(1, &m_Depth);
    }
    m_Fbo = m_Color = m_Depth = 0;
    m_Context = 0;
}

bool RenderTexture::Bind() {
    const uint64_t context = Window::CurrentContextSerial();
    if (context == 0) return false;
    if (m_Context != context) {
        // Clears names left from another context without deleting them, as the same numbers may
        // name unrelated objects in this one.
        Release();
        m_Context = context;
        glGenFramebuffers(1, &m_Fbo);
        glGenRenderbuffers(1, &m_Color);
        glGenRenderbuffers(1, &m_Depth);
        glBindRenderbuffer(GL_RENDERBUFFER, m_Color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, m_Width, m_Height);
        glBindRenderbuffer(GL_RENDERBUFFER, m_Depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, m_Width, m_Height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, m_Fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_Color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_Depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warning("render texture: the off-screen buffer is incomplete");
            // Resets m_Context to 0, so the next Bind tries again from the start.
            Release();
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_Fbo);
    glViewport(0, 0, m_Width, m_Height);
    return true;
}

bool RenderTexture::ReadPixels(std::vector<uint8_t>& o_Rgba) {
    if (m_Context == 0 || m_Context != Window::CurrentContextSerial()) return false;
    // Four bytes per pixel, widened to size_t before multiplying so the product is not computed in
    // int.
    o_Rgba.resize(size_t(m_Width) * size_t(m_Height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_Fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_Width, m_Height, GL_RGBA, GL_UNSIGNED_BYTE, o_Rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return true;
}

std::shared_ptr<Texture> RenderTexture::ToTexture(bool i_Smooth) {
    std::vector<uint8_t> pixels;
    if (!ReadPixels(pixels)) return nullptr;
    return Texture::FromPixels(m_Width, m_Height, pixels.data(), i_Smooth);
}

} // namespace engine
