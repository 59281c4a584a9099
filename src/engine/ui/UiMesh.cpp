/*
 * Collects UI triangles as vertices, indices and draw commands. Adding a vertex applies the
 * builder's current transform, tint and desaturation, so these must be set beforehand; later
 * changes leave stored vertices as they are. Triangles then go to the last command, which
 * SetTexture chooses.
 */
#include "engine/ui/UiMesh.h"

#include <cmath>

namespace engine {

namespace {
uint8_t ToByte(float v) { return uint8_t(std::lround(Mathf::Clamp01(v) * 255.0f)); }
} // namespace

// Opaque red packs to 0xff0000ff. Unpacking gives back steps of 1/255, so 0.5 returns as about
// 0.502.
uint32_t UiMeshBuilder::Pack(engine::Color c) {
    return uint32_t(ToByte(c.r)) | uint32_t(ToByte(c.g)) << 8 | uint32_t(ToByte(c.b)) << 16 |
           uint32_t(ToByte(c.a)) << 24;
}

engine::Color UiMeshBuilder::Unpack(uint32_t v) {
    return {float(v & 0xff) / 255.0f, float((v >> 8) & 0xff) / 255.0f, float((v >> 16) & 0xff) / 255.0f,
            float((v >> 24) & 0xff) / 255.0f};
}

void UiMeshBuilder::Clear() {
    Vertices.clear();
    Indices.clear();
    Commands.clear();
    ToCanvas = Matrix4x4::Identity();
    Modulate = engine::Color::White();
    Desaturate = 0.0f;
    Projection = 0;
}

// Also compares the projection, so after changing Projection this must be called even for the same
// texture. A last command without triangles is retargeted instead of leaving an empty draw; its
// FirstIndex still holds because no index was added since.
void UiMeshBuilder::SetTexture(const Texture* i_Texture) {
    if (!Commands.empty()) {
        UiDrawCommand& last = Commands.back();
        if (last.Tex == i_Texture && last.Projection == Projection) return;
        if (last.IndexCount == 0) {
            last.Tex = i_Texture;
            last.Projection = Projection;
            return;
        }
    }
    UiDrawCommand c;
    c.Tex = i_Texture;
    c.Projection = Projection;
    c.FirstIndex = uint32_t(Indices.size());
    Commands.push_back(c);
}

uint32_t UiMeshBuilder::AddVertex(Vector2 i_Position, Vector2 i_Uv, engine::Color i_Color) {
    UiVertex v;
    v.Position = ToCanvas.MultiplyPoint3x4(Vector3(i_Position));
    v.Uv = i_Uv;
    v.Color = Pack(i_Color * Modulate);
    v.Params = {float(eUiVertexMode::Sprite), 0.0f, Desaturate, 0.0f};
    Vertices.push_back(v);
    return uint32_t(Vertices.size() - 1);
}

// Tints the outline like the fill, so both fade together under a group's alpha.
uint32_t UiMeshBuilder::AddGlyphVertex(Vector2 i_Position, Vector2 i_Uv, engine::Color i_Color, engine::Color i_Outline,
                                       float i_OutlineWidth) {
    UiVertex v;
    v.Position = ToCanvas.MultiplyPoint3x4(Vector3(i_Position));
    v.Uv = i_Uv;
    v.Color = Pack(i_Color * Modulate);
    v.Outline = Pack(i_Outline * Modulate);
    v.Params = {float(eUiVertexMode::Glyph), i_OutlineWidth, Desaturate, 0.0f};
    Vertices.push_back(v);
    return uint32_t(Vertices.size() - 1);
}

void UiMeshBuilder::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    // Triangles added before any SetTexture get a command with no texture.
    if (Commands.empty()) SetTexture(nullptr);
    Indices.push_back(a);
    Indices.push_back(b);
    Indices.push_back(c);
    Commands.back().IndexCount += 3;
}

void UiMeshBuilder::AddRect(Rect r, Vector2 i_UvMin, Vector2 i_UvMax, engine::Color i_Color) {
    // The corners run from the minimum corner up the left side and around, the order AddQuad
    // needs.
    const uint32_t a = AddVertex({r.x, r.y}, i_UvMin, i_Color);
    const uint32_t b = AddVertex({r.x, r.y + r.height}, {i_UvMin.x, i_UvMax.y}, i_Color);
    const uint32_t c = AddVertex({r.x + r.width, r.y + r.height}, i_UvMax, i_Color);
    const uint32_t d = AddVertex({r.x + r.width, r.y}, {i_UvMax.x, i_UvMin.y}, i_Color);
    AddQuad(a, b, c, d);
}

// Sums half the absolute cross product of two edges in x and y, so winding does not matter and
// overlapping triangles count repeatedly. i_FirstIndex must be the start of a triangle.
float UiMeshBuilder::CoveredArea(size_t i_FirstIndex) const {
    double area = 0.0;
    for (size_t i = i_FirstIndex; i + 2 < Indices.size(); i += 3) {
        const Vector3 a = Vertices[Indices[i]].Position, b = Vertices[Indices[i + 1]].Position,
                      c = Vertices[Indices[i + 2]].Position;
        area += std::fabs(double((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y))) * 0.5;
    }
    return float(area);
}

} // namespace engine
