/*
 * Registers the input manager and joystick once, however often the function is called.
 */
#include "app/RegisterInputTypes.h"

#include "engine/assets/ComponentTypes.h"
#include "input/InputManager.h"
#include "input/JoystickUI.h"

void RegisterInputTypes() {
    static const bool once = [] {
        engine::RegisterComponent<InputManager>();
        engine::RegisterComponent<JoystickUI>();
        return true;
    }();
    (void)once;
}
