/*
 * Generates simple solids and flat sheets as meshes, centred on the origin. Each generator works
 * out corner points, feeds them to a local Builder as triangles or quads, and ends with Build,
 * which turns the collected arrays into a Mesh. Round shapes share two helpers: one sweeps a
 * profile around the Y axis, the other closes an end with a fan. The order in which corners are
 * passed decides which way a face looks, so it must be kept when a shape is edited. Segment counts
 * are raised to a workable minimum instead of being rejected.
 */
#include "engine/render/ProceduralMesh.h"

#include <algorithm>
#include <vector>

namespace engine::ProceduralMesh {

namespace {

constexpr float kTwoPi = 2.0f * Mathf::PI;

// Collects triangles, each with its own three vertices, then hands them over as a flat-shaded mesh.
struct Builder {
    // The three arrays grow together: each kept triangle adds three entries to each, so Indices
    // simply counts 0, 1, 2 and so on.
    std::vector<Vector3> Positions;
    std::vector<Vector2> Uvs;
    std::vector<int> Indices;

    /// Front side clockwise seen from outside: Cross(b - a, c - a) points out. Degenerate triangles are dropped.
    void Tri(Vector3 a, Vector3 b, Vector3 c, Vector2 ua, Vector2 ub, Vector2 uc) {
        // The cross product's length is twice the area, so this drops triangles below about 5e-8
        // square units. The round shapes count on it: at a sphere's pole two corners of a quad
        // meet and only one of its triangles remains.
        if (Vector3::Cross(b - a, c - a).SqrMagnitude() < 1e-14f) return;
        const Vector3 p[3] = {a, b, c};
        const Vector2 u[3] = {ua, ub, uc};
        for (int k = 0; k < 3; ++k) {
            Indices.push_back(int(Positions.size()));
            Positions.push_back(p[k]);
            Uvs.push_back(u[k]);
        }
    }
    /// A quad with p10 - p00 and p01 - p00 spanning it so that their cross product points out.
    void Quad(Vector3 p00, Vector3 p10, Vector3 p11, Vector3 p01, Vector2 u00, Vector2 u10, Vector2 u11, Vector2 u01) {
        // The split runs along p00 to p11. With edges u and v, Cross(u, u + v) and Cross(u + v, v)
        // both equal Cross(u, v), so the two halves face the same way.
        Tri(p00, p10, p11, u00, u10, u11);
        Tri(p00, p11, p01, u00, u11, u01);
    }
    std::shared_ptr<Mesh> Build(const char* i_Name) {
        auto mesh = std::make_shared<Mesh>();
        mesh->Name = i_Name;
        mesh->SetVertices(Positions);
        mesh->SetUVs(Uvs);
        mesh->SetColors(std::vector<Color>(Positions.size(), Color::White()));
        mesh->SetTriangles(Indices);
        // Comes last because normals are worked out from the positions and triangles set above. As
        // no vertex is shared between triangles, each face keeps its own normal.
        mesh->RecalculateNormals();
        return mesh;
    }
};

// The three faces' axes (normal, u, v) with Cross(u, v) = normal, for the six faces of a box.
struct FaceAxes {
    Vector3 N, U, V;
};
// Opposite faces swap U and V, which flips the normal: Y x Z is +X, Z x Y is -X. Along relies on
// each axis being a unit vector along x, y or z.
constexpr FaceAxes kBoxFaces[6] = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
};

float Along(Vector3 i_Axis, Vector3 i_Half) {
    // Picks the half-size on the given axis, without its sign: axis (0, -1, 0) with half (1, 2, 3)
    // gives 2. The sign comes back when the caller multiplies by the axis.
    return std::fabs(i_Axis.x) * i_Half.x + std::fabs(i_Axis.y) * i_Half.y + std::fabs(i_Axis.z) * i_Half.z;
}

Vector3 Ring(float i_Angle, float i_Radius, float i_Y) {
    // Angle 0 lies on +X and growing angles turn towards +Z. The corner orders used by the round
    // shapes depend on this direction.
    return {std::cos(i_Angle) * i_Radius, i_Y, std::sin(i_Angle) * i_Radius};
}

// Depends on the angle alone, so any radius lands on the circle that touches the texture's edges:
// angle 0 gives (1, 0.5).
Vector2 RingUv(float i_Angle) { return {0.5f + 0.5f * std::cos(i_Angle), 0.5f + 0.5f * std::sin(i_Angle)}; }

// Discs closing a round shape at height y: facing +Y on top, -Y below.
void Cap(Builder& b, const std::vector<Vector3>& i_Rim, float i_Y, bool i_Top) {
    // Only the centre uses i_Y; rim points keep their own y. Callers must bring the rim to the
    // same height first, or the cap turns into a shallow cone.
    const Vector3 centre{0, i_Y, 0};
    const size_t n = i_Rim.size();
    for (size_t i = 0; i < n; ++i) {
        const Vector3 p = i_Rim[i], q = i_Rim[(i + 1) % n];
        const float ap = std::atan2(p.z, p.x), aq = std::atan2(q.z, q.x);
        // The rim must run in growing angle. With p on +X and q towards +Z, Cross(q, p) points up
        // and Cross(p, q) down, hence the swapped order.
        if (i_Top)
            b.Tri(centre, q, p, {0.5f, 0.5f}, RingUv(aq), RingUv(ap));
        else
            b.Tri(centre, p, q, {0.5f, 0.5f}, RingUv(ap), RingUv(aq));
    }
}

// A surface of revolution around +Y from a profile of (radius, y) points, bottom to top.
void Revolve(Builder& b, const std::vector<Vector2>& i_Profile, int i_Segments) {
    const int rows = int(i_Profile.size());
    for (int i = 0; i < i_Segments; ++i) {
        // The last segment ends at a full turn instead of wrapping to 0, so its u runs up to 1 and
        // not back across the whole texture.
        const float a0 = kTwoPi * float(i) / float(i_Segments), a1 = kTwoPi * float(i + 1) / float(i_Segments);
        const float u0 = float(i) / float(i_Segments), u1 = float(i + 1) / float(i_Segments);
        for (int j = 0; j + 1 < rows; ++j) {
            const Vector2 lo = i_Profile[size_t(j)], hi = i_Profile[size_t(j + 1)];
            // v follows the row number, not the height, so unevenly spaced profile points still
            // get equal shares of the texture.
            const float v0 = float(j) / float(rows - 1), v1 = float(j + 1) / float(rows - 1);
            // Going up the profile first and around second makes the cross product point away from
            // the axis: at angle 0, Y x Z = +X. A profile listed top to bottom would turn the
            // surface inside out.
            b.Quad(Ring(a0, lo.x, lo.y), Ring(a0, hi.x, hi.y), Ring(a1, hi.x, hi.y), Ring(a1, lo.x, lo.y), {u0, v0},
                   {u0, v1}, {u1, v1}, {u1, v0});
        }
    }
}

} // namespace

std::shared_ptr<Mesh> Box(Vector3 i_Size) {
    Builder b;
    const Vector3 h = i_Size * 0.5f;
    for (const FaceAxes& f : kBoxFaces) {
        // For size (2, 4, 6) the +X face has c = (1, 0, 0), u = (0, 2, 0) and v = (0, 0, 3),
        // giving corners (1, +-2, +-3).
        const Vector3 c = f.N * Along(f.N, h);
        const Vector3 u = f.U * Along(f.U, h), v = f.V * Along(f.V, h);
        b.Quad(c - u - v, c + u - v, c + u + v, c - u + v, {0, 0}, {1, 0}, {1, 1}, {0, 1});
    }
    return b.Build("Box");
}

std::shared_ptr<Mesh> RoundedBox(Vector3 i_Size, float i_Radius, int i_Segments) {
    const Vector3 h = i_Size * 0.5f;
    // Capping at the smallest half-size keeps the inner box from getting a negative extent; at the
    // cap it is flat on that axis.
    const float r = Mathf::Clamp(i_Radius, 0.0f, std::min({h.x, h.y, h.z}));
    const int s = std::max(1, i_Segments);
    if (r <= 1e-5f) return Box(i_Size);
    const Vector3 inner = h - Vector3::One() * r;
    // Grid lines along one axis of half-size H: dense in the rounded bands, one cell across the flat middle.
    auto grid = [&](float H) {
        std::vector<float> g;
        // For H = 2, r = 0.5 and s = 2 the lines are -2, -1.85, -1.5, then 1.5, 1.85, 2; the
        // single cell from -1.5 to 1.5 is the flat middle.
        for (int k = 0; k <= s; ++k) g.push_back(-(H - r) - r * std::cos(0.5f * Mathf::PI * float(k) / float(s)));
        for (int k = 0; k <= s; ++k) g.push_back((H - r) + r * std::sin(0.5f * Mathf::PI * float(k) / float(s)));
        // When H equals r the two bands meet at 0 and would repeat that line, leaving an empty
        // cell.
        g.erase(std::unique(g.begin(), g.end(), [](float a, float c) { return std::fabs(a - c) < 1e-6f; }), g.end());
        return g;
    };
    // Points of the box's surface pushed onto the rounded shell around the inner box.
    auto shell = [&](Vector3 p) {
        // The nearest point of the inner box. A point on the outer box is at least r away from it,
        // so the direction below is never zero. The result depends only on p, so faces that share
        // an edge meet there.
        const Vector3 core{Mathf::Clamp(p.x, -inner.x, inner.x), Mathf::Clamp(p.y, -inner.y, inner.y),
                           Mathf::Clamp(p.z, -inner.z, inner.z)};
        return core + (p - core).Normalized() * r;
    };
    Builder b;
    for (const FaceAxes& f : kBoxFaces) {
        const float hu = Along(f.U, h), hv = Along(f.V, h);
        const std::vector<float> gu = grid(hu), gv = grid(hv);
        const Vector3 c = f.N * Along(f.N, h);
        for (size_t i = 0; i + 1 < gu.size(); ++i)
            for (size_t j = 0; j + 1 < gv.size(); ++j) {
                auto at = [&](size_t a, size_t d) { return shell(c + f.U * gu[a] + f.V * gv[d]); };
                auto uv = [&](size_t a, size_t d) {
                    // Taken from the flat position before rounding, so each face shows the full 0
                    // to 1 range, out to the middle of its rounded edges.
                    return Vector2{(gu[a] + hu) / (2.0f * hu), (gv[d] + hv) / (2.0f * hv)};
                };
                b.Quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1), uv(i, j), uv(i + 1, j), uv(i + 1, j + 1),
                       uv(i, j + 1));
            }
    }
    std::shared_ptr<Mesh> mesh = b.Build("RoundedBox");
    // In the shadow map a plain box stands in for it where its rounding is under a texel: the largest box inside it,
    // whose corners touch the rounded corners, so that it never shades the rounded box's own lit faces. Its faces
    // lie r (1 - 1 / sqrt 3) inside the rounded box's.
    const float inset = r * (1.0f - 1.0f / std::sqrt(3.0f));
    mesh->SetShadowStandIn(Box(i_Size - Vector3::One() * (2.0f * inset)), inset);
    return mesh;
}

std::shared_ptr<Mesh> Cylinder(float i_Radius, float i_Height, int i_Segments) {
    const int n = std::max(3, i_Segments);
    const float hy = i_Height * 0.5f;
    Builder b;
    // Two profile points make the wall only. The rim below uses the same angles, so the caps meet
    // it.
    Revolve(b, {{i_Radius, -hy}, {i_Radius, hy}}, n);
    std::vector<Vector3> rim;
    for (int i = 0; i < n; ++i) rim.push_back(Ring(kTwoPi * float(i) / float(n), i_Radius, 0));
    for (Vector3& p : rim) p.y = hy;
    Cap(b, rim, hy, true);
    for (Vector3& p : rim) p.y = -hy;
    Cap(b, rim, -hy, false);
    return b.Build("Cylinder");
}

std::shared_ptr<Mesh> Sphere(float i_Radius, int i_Segments, int i_Rings) {
    const int rings = std::max(2, i_Rings);
    std::vector<Vector2> profile;
    for (int j = 0; j <= rings; ++j) {
        // Latitude runs from -90 to 90 degrees in equal steps; 4 rings give -90, -45, 0, 45 and
        // 90. Two rings are the least that leave a row at the equator.
        const float lat = -0.5f * Mathf::PI + Mathf::PI * float(j) / float(rings);
        profile.push_back({std::cos(lat) * i_Radius, std::sin(lat) * i_Radius});
    }
    Builder b;
    Revolve(b, profile, std::max(3, i_Segments));
    return b.Build("Sphere");
}

std::shared_ptr<Mesh> Capsule(float i_Radius, float i_Height, int i_Segments, int i_Rings) {
    const int rings = std::max(1, i_Rings);
    // i_Height is the full height, caps included: radius 0.5 and height 2 give half = 0.5 and ends
    // at y = -1 and 1. A height under twice the radius yields a sphere.
    const float half = std::max(i_Height * 0.5f, i_Radius) - i_Radius; // half the straight middle
    std::vector<Vector2> profile;
    for (int j = 0; j <= rings; ++j) {
        const float lat = -0.5f * Mathf::PI + 0.5f * Mathf::PI * float(j) / float(rings);
        profile.push_back({std::cos(lat) * i_Radius, std::sin(lat) * i_Radius - half});
    }
    // Starts at the equator again, now raised by half; the row between the two equators is the
    // straight wall. When half is 0 they coincide and Tri drops that row.
    for (int j = 0; j <= rings; ++j) {
        const float lat = 0.5f * Mathf::PI * float(j) / float(rings);
        profile.push_back({std::cos(lat) * i_Radius, std::sin(lat) * i_Radius + half});
    }
    Builder b;
    Revolve(b, profile, std::max(3, i_Segments));
    return b.Build("Capsule");
}

std::shared_ptr<Mesh> Cone(float i_Radius, float i_Height, int i_Segments) {
    const int n = std::max(3, i_Segments);
    const float hy = i_Height * 0.5f;
    Builder b;
    const Vector3 apex{0, hy, 0};
    std::vector<Vector3> rim;
    for (int i = 0; i < n; ++i) {
        const float a0 = kTwoPi * float(i) / float(n), a1 = kTwoPi * float(i + 1) / float(n);
        // Each slice has its own apex vertex at the middle of the texture's top edge. Going base,
        // apex, next base makes the side face outwards and up.
        b.Tri(Ring(a0, i_Radius, -hy), apex, Ring(a1, i_Radius, -hy), {float(i) / float(n), 0}, {0.5f, 1},
              {float(i + 1) / float(n), 0});
        rim.push_back(Ring(a0, i_Radius, -hy));
    }
    Cap(b, rim, -hy, false);
    return b.Build("Cone");
}

std::shared_ptr<Mesh> Wedge(Vector3 i_Size) {
    const Vector3 h = i_Size * 0.5f;
    Builder b;
    const Vector3 fbl{-h.x, -h.y, -h.z}, fbr{h.x, -h.y, -h.z};  // front bottom left and right
    const Vector3 bbl{-h.x, -h.y, h.z}, bbr{h.x, -h.y, h.z};    // back bottom
    const Vector3 btl{-h.x, h.y, h.z}, btr{h.x, h.y, h.z};      // back top
    // The slope climbs from the bottom edge at -Z to the top edge at +Z, so its normal points up
    // and towards -Z. There is no front face, as the solid narrows to an edge there.
    b.Quad(fbl, btl, btr, fbr, {0, 0}, {0, 1}, {1, 1}, {1, 0}); // slope
    b.Quad(bbl, bbr, btr, btl, {0, 0}, {1, 0}, {1, 1}, {0, 1}); // back
    b.Quad(fbl, fbr, bbr, bbl, {0, 0}, {1, 0}, {1, 1}, {0, 1}); // bottom
    b.Tri(fbr, btr, bbr, {0, 0}, {1, 1}, {1, 0});               // right side
    b.Tri(fbl, bbl, btl, {0, 0}, {1, 0}, {1, 1});               // left side
    return b.Build("Wedge");
}

std::shared_ptr<Mesh> Torus(float i_MajorRadius, float i_MinorRadius, int i_MajorSegments, int i_MinorSegments) {
    const int n = std::max(3, i_MajorSegments), m = std::max(3, i_MinorSegments);
    auto at = [&](int i, int j) {
        const float u = kTwoPi * float(i) / float(n), v = kTwoPi * float(j) / float(m);
        const Vector3 d{std::cos(u), 0, std::sin(u)};
        // u turns around the Y axis and v around the tube, starting at its outer side. Radii 2 and
        // 0.5 reach 2.5 from the axis at v = 0 and 1.5 half a turn later.
        return d * i_MajorRadius + (d * std::cos(v) + Vector3::Up() * std::sin(v)) * i_MinorRadius;
    };
    Builder b;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < m; ++j) {
            const Vector2 uv00{float(i) / float(n), float(j) / float(m)};
            const Vector2 uv11{float(i + 1) / float(n), float(j + 1) / float(m)};
            b.Quad(at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j), uv00, {uv00.x, uv11.y}, uv11,
                   {uv11.x, uv00.y});
        }
    return b.Build("Torus");
}

std::shared_ptr<Mesh> SawDisc(float i_Radius, int i_Teeth, float i_ToothDepth, float i_Thickness) {
    const int teeth = std::max(3, i_Teeth);
    // The cap leaves the gullets at a tenth of the radius or more, so the outline never reaches
    // the centre.
    const float depth = Mathf::Clamp(i_ToothDepth, 0.0f, i_Radius * 0.9f);
    const float hy = i_Thickness * 0.5f;
    // Each tooth rises slowly from its gullet to the tip, then drops steeply to the next gullet.
    std::vector<Vector3> outline;
    for (int k = 0; k < teeth; ++k) {
        const float a = kTwoPi * float(k) / float(teeth), step = kTwoPi / float(teeth);
        outline.push_back(Ring(a, i_Radius - depth, 0));
        // With 10 teeth a step is 36 degrees: the tip comes 27 degrees after its gullet and the
        // drop takes the last 9. Angles keep growing, which lets Cap fan this notched outline from
        // the centre.
        outline.push_back(Ring(a + 0.75f * step, i_Radius, 0));
    }
    Builder b;
    const size_t count = outline.size();
    for (size_t k = 0; k < count; ++k) {
        Vector3 p = outline[k], q = outline[(k + 1) % count];
        const float ap = std::atan2(p.z, p.x), aq = std::atan2(q.z, q.x);
        // The bottom and top corners share a texture point, so the edge wall repeats the rim's
        // colours across its thickness.
        b.Quad(p + Vector3{0, -hy, 0}, p + Vector3{0, hy, 0}, q + Vector3{0, hy, 0}, q + Vector3{0, -hy, 0}, RingUv(ap),
               RingUv(ap), RingUv(aq), RingUv(aq));
    }
    for (Vector3& p : outline) p.y = hy;
    Cap(b, outline, hy, true);
    for (Vector3& p : outline) p.y = -hy;
    Cap(b, outline, -hy, false);
    return b.Build("SawDisc");
}

std::shared_ptr<Mesh> Plane(float i_Width, float i_Depth, int i_Subdivisions) {
    const int n = std::max(1, i_Subdivisions);
    Builder b;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const float u0 = float(i) / float(n), u1 = float(i + 1) / float(n);
            const float v0 = float(j) / float(n), v1 = float(j + 1) / float(n);
            auto at = [&](float u, float v) { return Vector3{(u - 0.5f) * i_Width, 0, (v - 0.5f) * i_Depth}; };
            // Stepping along +Z first and +X second makes the sheet face +Y; there is no
            // underside. Each cell adds six vertices, so 10 subdivisions make 600.
            b.Quad(at(u0, v0), at(u0, v1), at(u1, v1), at(u1, v0), {u0, v0}, {u0, v1}, {u1, v1}, {u1, v0});
        }
    return b.Build("Plane");
}

std::shared_ptr<Mesh> Quad(float i_Width, float i_Height) {
    const float hx = i_Width * 0.5f, hy = i_Height * 0.5f;
    Builder b;
    // Going up first and then to +X makes the front side face -Z; the other side has no triangles.
    b.Quad({-hx, -hy, 0}, {-hx, hy, 0}, {hx, hy, 0}, {hx, -hy, 0}, {0, 0}, {0, 1}, {1, 1}, {1, 0});
    return b.Build("Quad");
}

} // namespace engine::ProceduralMesh
