// Canvases: the roots of UI. A screen-space canvas covers the screen (its units are pixels divided by the scale
// factor its scaler chooses); a world-space canvas is a rectangle placed in the world. Canvases draw after the
// world, in ascending sort order; within one, later siblings draw on top.
#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera;
class RectTransform;

/// ScreenSpaceCamera canvases are laid out and drawn like overlay ones.
enum class eRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas final : public Behaviour {
public:
    eRenderMode RenderMode = eRenderMode::ScreenSpaceOverlay;
    /// Higher sort orders draw on top and are hit first.
    int SortOrder = 0;
    /// The camera of a world-space canvas (the main camera when not set); screen-space canvases need none.
    Ref<Camera> WorldCamera;

    bool IsScreenSpace() const { return RenderMode != eRenderMode::WorldSpace; }
    /// Screen pixels per canvas unit (1 for world-space canvases).
    float ScaleFactor() const { return m_ScaleFactor; }
    /// Not below another canvas; nested canvases are drawn as part of the canvas above them.
    bool IsRootCanvas() const;
    /// The camera that sees a world-space canvas: its WorldCamera, else the main camera; null for screen space.
    Camera* EventCamera() const;
    RectTransform* GetRectTransform();

    /// Fits a screen-space canvas to a screen of that many pixels and lays out everything below it. The pass over
    /// everything below runs only when something that places rectangles changed since the last one: the screen
    /// size, the scale factor, the hierarchy (objects created, destroyed, re-parented, activated or deactivated,
    /// components added or removed) or a MarkLayoutDirty. Rectangle setters (anchors, size, pivot, position) lay
    /// out what they move at once and need no pass.
    void UpdateLayout(Vector2 i_ScreenSize);
    /// Something that can change the UI's layout changed outside the hierarchy (a text): every canvas lays out
    /// everything below it at its next UpdateLayout.
    static void MarkLayoutDirty();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float m_ScaleFactor = 1.0f;
    Ref<RectTransform> m_Rect;
    // What the last full layout pass was made for.
    bool m_LaidOut = false;
    bool m_LaidOutOnScreen = false;
    uint64_t m_LaidOutHierarchy = 0;
    uint64_t m_LaidOutVersion = 0;
    Vector2 m_LaidOutScreen;
    float m_LaidOutScale = 0.0f;
};

enum class eScaleMode { ConstantPixelSize, ScaleWithScreenSize };

/// Chooses the scale factor of the canvas on its object.
class CanvasScaler final : public Behaviour {
public:
    eScaleMode ScaleMode = eScaleMode::ScaleWithScreenSize;
    /// The screen size the UI is authored for, pixels.
    Vector2 ReferenceResolution{1080.0f, 1920.0f};
    /// 0 scales by the width's ratio to the reference, 1 by the height's; in between blends the two.
    float MatchWidthOrHeight = 0.0f;
    /// The factor used with ConstantPixelSize.
    float ScaleFactor = 1.0f;

    /// The scale factor for a screen of that many pixels.
    float ComputeScaleFactor(Vector2 i_ScreenSize) const;
};

} // namespace engine
