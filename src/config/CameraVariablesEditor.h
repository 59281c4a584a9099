// The camera section of the game configuration: which zoom the pinch drives and the limits of each zoom.
#pragma once
#include <cstdint>

#include "core/ReflectFwd.h"
#include "engine/core/Math.h"

/// Flags: the zooms the pinch gesture drives (none by default). Data files give a name or a list of names.
enum class eCameraZoomType : uint8_t { Dolly = 1, Ortho = 2, Perspective = 4 };

class CameraZoomData {
public:
    float Sensitivity = 1.0f;
    /// Minimum and maximum.
    engine::Vector2 Limits;

    static void Reflect(engine::FieldList<CameraZoomData>& f);
};

class CameraVariablesEditorBase {
public:
    eCameraZoomType ZoomType = eCameraZoomType{0};
    /// Distance offset limits.
    CameraZoomData ZoomDolly{1.0f, {-5.0f, 5.0f}};
    /// Orthographic size limits.
    CameraZoomData ZoomOrtho{1.0f, {2.0f, 5.0f}};
    /// Field-of-view limits in degrees.
    CameraZoomData ZoomPerspective{20.0f, {25.0f, 90.0f}};

    bool Zooms(eCameraZoomType i_Type) const { return (uint8_t(ZoomType) & uint8_t(i_Type)) != 0; }
};

class CameraVariablesEditor : public CameraVariablesEditorBase {
public:
    static void Reflect(engine::FieldList<CameraVariablesEditor>& f);
};
