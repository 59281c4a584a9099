/*
 * Keeps an RGBA image in CPU memory and copies it to the GPU only when it is bound. Changing
 * pixels or repeat mode just marks the texture dirty, so neither needs a GL context; the next Bind
 * under a current context uploads pixels, wrap and filter together. Since the pixels stay in
 * memory, a new context gets its own copy by the same path.
 */
#include <epoxy/gl.h>
#include <stb_image.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/Material.h"

namespace engine {

std::shared_ptr<Texture> Texture::FromPixels(int i_Width, int i_Height, const uint8_t* i_Rgba, bool i_Smooth) {
    std::shared_ptr<Texture> t(new Texture());
    t->m_Smooth = i_Smooth;
    t->SetPixels(i_Width, i_Height, i_Rgba);
    return t;
}

std::shared_ptr<Texture> Texture::LoadPng(const std::string& i_Path, bool i_Smooth) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb_image expand every file to RGBA, the layout SetPixels copies.
    stbi_uc* data = stbi_load(i_Path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        Log::Warning("texture: cannot read {}: {}", i_Path, stbi_failure_reason());
        return nullptr;
    }
    auto t = FromPixels(w, h, data, i_Smooth);
    stbi_image_free(data);
    return t;
}

const std::shared_ptr<Texture>& Texture::White() {
    static const uint8_t white[4] = {255, 255, 255, 255};
    static const std::shared_ptr<Texture> texture = FromPixels(1, 1, white, false);
    return texture;
}

Texture::~Texture() {
    // A GPU copy made in a context that is gone went with it.
    if (m_GlName && m_GlContext == Window::CurrentContextSerial()) glDeleteTextures(1, &m_GlName);
}

// Negative sizes become 0. Non-null `i_Rgba` must hold width * height * 4 bytes, so 2 by 3 reads
// 24; null fills the image with opaque white.
void Texture::SetPixels(int i_Width, int i_Height, const uint8_t* i_Rgba) {
    m_Width = i_Width > 0 ? i_Width : 0;
    m_Height = i_Height > 0 ? i_Height : 0;
    m_Pixels.resize(size_t(m_Width) * size_t(m_Height) * 4);
    if (i_Rgba && !m_Pixels.empty())
        std::memcpy(m_Pixels.data(), i_Rgba, m_Pixels.size());
    else
        std::fill(m_Pixels.begin(), m_Pixels.end(), uint8_t(255));
    m_Dirty = true;
}

void Texture::SetRepeat(bool i_Repeat) {
    if (m_Repeat != i_Repeat) m_Repeat = i_Repeat, m_Dirty = true;
}

void Texture::Bind(int i_Unit) const {
    const uint64_t context = Window::CurrentContextSerial();
    // Returns with m_Dirty untouched, so the upload stays pending.
    if (context == 0) return;
    glActiveTexture(GLenum(GL_TEXTURE0 + i_Unit));
    // A name from another context is forgotten, not deleted: here the same number could belong to
    // a different texture.
    if (m_GlContext != context) {
        m_GlName = 0;
        m_GlContext = context;
        m_Dirty = true;
    }
    if (!m_GlName) glGenTextures(1, &m_GlName);
    glBindTexture(GL_TEXTURE_2D, m_GlName);
    if (!m_Dirty) return;
    m_Dirty = false;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const uint8_t fallback[4] = {255, 255, 255, 255};
    // An empty image uploads as one white pixel, so sampling it still works.
    const bool empty = m_Width == 0 || m_Height == 0;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, empty ? 1 : m_Width, empty ? 1 : m_Height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 empty ? fallback : m_Pixels.data());
    const GLint wrap = m_Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // Smooth textures get mipmaps so tiled and distant surfaces do not shimmer.
    if (m_Smooth) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        // GL's default minifying filter expects mipmaps; without this, a texture with only level 0
        // would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
}

} // namespace engine
