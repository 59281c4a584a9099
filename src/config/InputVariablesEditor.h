// The input section of the game configuration: drag sensitivity and the virtual joystick.
#pragma once
#include "core/ReflectFwd.h"
#include "engine/core/Math.h"

class JoystickData {
public:
    bool IsShowVisuals = false;
    /// The centre stays where it was placed instead of following the finger.
    bool IsStatic = false;
    /// A new touch starts centred under the finger instead of keeping the old deflection.
    bool IsResetDirection = false;
    /// Radius in inches of screen.
    float Radius = 120.0f;
    /// Handle size as a fraction of the ring size.
    float HandleRadiusMultiplier = 0.25f;

    static void Reflect(engine::FieldList<JoystickData>& f);
};

class InputVariablesEditorBase {
public:
    /// Multiplies the drag values per axis.
    engine::Vector2 DragSensitivity = engine::Vector2::One();
    bool IsUseJoystick = false;
    JoystickData Joystick;
};

class InputVariablesEditor : public InputVariablesEditorBase {
public:
    static void Reflect(engine::FieldList<InputVariablesEditor>& f);
};
