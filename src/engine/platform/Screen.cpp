/*
 * Answers size and density queries from the current scene's open window, looked up afresh on each
 * call, or else from shared fallback values, which are all the setters change.
 */
#include "engine/platform/Screen.h"

#include "engine/core/Scene.h"
#include "engine/platform/Window.h"

namespace engine {

namespace {
// What a scene without a window reports, like the clock's fallback outside any scene.
struct FallbackScreen {
    int Width = 1280, Height = 720;
    float Dpi = 0.0f;
};
FallbackScreen& Fallback() {
    static FallbackScreen screen;
    return screen;
}
// Null without a current scene, a Window module or an open window; the getters then use the
// fallback.
const Window* CurrentWindow() {
    Scene* scene = Scene::Current();
    const Window* window = scene ? scene->FindModule<Window>() : nullptr;
    return window && window->IsOpen() ? window : nullptr;
}
} // namespace

int Screen::Width() {
    const Window* w = CurrentWindow();
    return w ? w->Width() : Fallback().Width;
}
int Screen::Height() {
    const Window* w = CurrentWindow();
    return w ? w->Height() : Fallback().Height;
}
float Screen::Dpi() {
    const Window* w = CurrentWindow();
    return w ? w->Dpi() : Fallback().Dpi;
}
void Screen::SetSize(int i_Width, int i_Height) {
    // Each side is clamped separately to at least one pixel: (0, 720) is stored as 1x720.
    Fallback().Width = i_Width > 0 ? i_Width : 1;
    Fallback().Height = i_Height > 0 ? i_Height : 1;
}
void Screen::SetDpi(float i_Dpi) { Fallback().Dpi = i_Dpi > 0.0f ? i_Dpi : 0.0f; }

} // namespace engine
