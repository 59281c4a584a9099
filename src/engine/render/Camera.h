// World cameras: perspective or orthographic projection onto a normalised rectangle of the screen, conversions
// between world, viewport (0-1 from the bottom left) and screen (pixels from the bottom left) points, and rays.
#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RenderTexture;

/// A half-line from `Origin` along the unit `Direction`.
struct Ray {
    Vector3 Origin;
    Vector3 Direction{0, 0, 1};
    Vector3 GetPoint(float i_Distance) const { return Origin + Direction * i_Distance; }
};

enum class eCameraClearFlags { SolidColor, Depth, Nothing };

/// Looks along its transform's +Z with +Y up. Cameras draw in ascending Depth.
class Camera final : public Behaviour {
public:
    bool Orthographic = false;
    /// Vertical field of view, degrees.
    float FieldOfView = 60.0f;
    /// Half the visible height in world units, for orthographic cameras.
    float OrthographicSize = 5.0f;
    float NearClipPlane = 0.3f;
    float FarClipPlane = 1000.0f;
    /// Part of the screen drawn into, normalised (0-1 from the bottom left).
    Rect ViewportRect{0, 0, 1, 1};
    eCameraClearFlags ClearFlags = eCameraClearFlags::SolidColor;
    Color BackgroundColor{0.55f, 0.8f, 0.95f, 1.0f};
    float Depth = 0.0f;
    /// Layers drawn (bit n for layer n).
    uint32_t CullingMask = 0xFFFFFFFFu;
    /// Draws into this off-screen buffer instead of the window when set (not owned; see RenderTexture.h); the
    /// viewport rectangle is then a part of the buffer.
    RenderTexture* TargetTexture = nullptr;

    /// The first enabled camera tagged "MainCamera" in the current scene, or null.
    static Camera* Main();

    /// The drawn rectangle in screen pixels (pixels of the target texture when there is one).
    Rect PixelRect() const;
    int PixelWidth() const;
    int PixelHeight() const;
    /// Width over height of the drawn rectangle.
    float Aspect() const;

    /// World to eye space as OpenGL wants it (right-handed, looking along -Z): the left-handed view mirrored in Z.
    Matrix4x4 WorldToCameraMatrix() const;
    /// OpenGL clip-space projection for this camera's rectangle.
    Matrix4x4 ProjectionMatrix() const;

    /// Pixels from the bottom left of the screen; z is the distance in front of the camera (world units).
    Vector3 WorldToScreenPoint(Vector3 i_World) const;
    /// z of the argument is the distance in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 i_Screen) const;
    /// 0-1 over the camera's rectangle; z is the distance in front of the camera.
    Vector3 WorldToViewportPoint(Vector3 i_World) const;
    Vector3 ViewportToWorldPoint(Vector3 i_Viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 i_Screen) const;
    Vector3 ViewportToScreenPoint(Vector3 i_Viewport) const;
    /// From the near plane through the screen point (pixels); z of the argument is ignored.
    Ray ScreenPointToRay(Vector3 i_Screen) const;
    Ray ViewportPointToRay(Vector3 i_Viewport) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    /// Half extents of the view at one unit in front (perspective) or in world units (orthographic).
    Vector2 HalfExtent() const;
};

} // namespace engine
