// The screen game code reads: size in pixels and density, from the current scene's window.
#pragma once

namespace engine {

class Screen {
public:
    /// Width of the drawable area, in pixels.
    static int Width();
    /// Height of the drawable area, in pixels.
    static int Height();
    /// Dots per inch the platform reports; 0 when it cannot tell (off-screen runs, some desktops).
    static float Dpi();
    /// Size reported while the current scene has no open window (tests and tools); 1280x720 until set.
    static void SetSize(int i_Width, int i_Height);
    /// Density reported while the current scene has no open window; 0 until set.
    static void SetDpi(float i_Dpi);
};

} // namespace engine
