// The geometry graphics hand to the canvas renderer: coloured, textured triangles in one shared vertex list, split
// into draws wherever the texture or the canvas changes. Graphics write local rectangle coordinates; the builder
// moves them into canvas space and applies tint, group alpha and desaturation as they are added.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture;

/// One vertex as the UI shader reads it.
struct UiVertex {
    Vector3 Position;
    Vector2 Uv;
    uint32_t Color = 0xffffffffu;   // RGBA8, red in the lowest byte
    uint32_t Outline = 0x000000ffu; // RGBA8 outline colour of text glyphs
    /// x: 0 a sprite, 1 a distance-field glyph; y: outline width in distance units; z: desaturation 0..1.
    Vector4 Params;
};

/// A run of triangles drawn with one texture under one canvas projection.
struct UiDrawCommand {
    const Texture* Tex = nullptr;
    int Projection = 0;
    uint32_t FirstIndex = 0;
    uint32_t IndexCount = 0;
};

enum class eUiVertexMode { Sprite = 0, Glyph = 1 };

class UiMeshBuilder {
public:
    std::vector<UiVertex> Vertices;
    std::vector<uint32_t> Indices;
    std::vector<UiDrawCommand> Commands;

    /// Local-to-canvas transform applied to every vertex added.
    Matrix4x4 ToCanvas;
    /// Multiplies every colour added (button tint times canvas-group alpha).
    engine::Color Modulate = engine::Color::White();
    /// Desaturation of the graphic being added (its material's "_Desaturate").
    float Desaturate = 0.0f;
    /// Index of the canvas projection the following triangles use.
    int Projection = 0;

    /// Empties the lists, keeping their capacity.
    void Clear();
    /// Starts a new draw when the texture differs from the current one.
    void SetTexture(const Texture* i_Texture);
    /// Adds one vertex; position in the graphic's local rectangle space.
    uint32_t AddVertex(Vector2 i_Position, Vector2 i_Uv, engine::Color i_Color);
    /// Adds a glyph vertex: `i_OutlineWidth` in distance-field units (0 for none).
    uint32_t AddGlyphVertex(Vector2 i_Position, Vector2 i_Uv, engine::Color i_Color, engine::Color i_Outline,
                            float i_OutlineWidth);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    /// Quad from four vertices in order around it.
    void AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) { AddTriangle(a, b, c), AddTriangle(a, c, d); }
    /// Axis-aligned quad with uvs from `i_UvMin` to `i_UvMax`.
    void AddRect(Rect i_Rect, Vector2 i_UvMin, Vector2 i_UvMax, engine::Color i_Color);

    /// Area covered by the triangles from index `i_FirstIndex` on, in canvas units (tests and hit checks).
    float CoveredArea(size_t i_FirstIndex = 0) const;

    static uint32_t Pack(engine::Color i_Color);
    static engine::Color Unpack(uint32_t i_Rgba);

private:
    void Extend(uint32_t i_Count);
};

} // namespace engine
