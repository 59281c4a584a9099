// The game window and its OpenGL 3.3 core context (SDL2, functions through libepoxy). Headless runs take the same
// path with SDL's off-screen driver (EGL and Mesa's software renderer), so tests see what a player sees.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace engine {

struct WindowSettings {
    /// Size of the window in pixels (the drawable size can be larger on high-density displays).
    int Width = 1280, Height = 720;
    /// No visible window: SDL's off-screen driver unless SDL_VIDEODRIVER says otherwise.
    bool Headless = false;
    std::string Title = "Gearsaw";
    /// Waits for the display's refresh when presenting (visible windows only).
    bool VSync = true;
    bool Resizable = true;
    /// Multisampling of the frame (1 = none).
    int Samples = 4;
    /// Desktop fullscreen from the start (visible windows only).
    bool Fullscreen = false;
};

/// The window size that fits a usable screen area of `i_ScreenWidth`×`i_ScreenHeight` pixels: the asked size when
/// it fits, else scaled down keeping its aspect ratio (at least 1×1). A screen size below 1 means unknown: no change.
void FitWindowToScreen(int& io_Width, int& io_Height, int i_ScreenWidth, int i_ScreenHeight);

/// The scene module that owns the window. Every frame, in the platform phase, it pumps SDL's events into the scene's
/// Input module (positions in pixels from the bottom-left corner) and follows size changes. In the render phase it
/// runs first: it binds the frame's framebuffer (always off-screen, of the drawable size), sets the full viewport
/// and clears it, so world cameras and canvases draw into it; the present module, last of all (see eModuleOrder),
/// then resolves it, shows it in the window and swaps.
class Window final : public SceneModule {
public:
    explicit Window(Scene& i_Scene);
    ~Window() override;
    int Priority() const override { return int(eModuleOrder::Window); }
    void OnPlatformEvents() override;
    void OnRender() override;

    /// Opens the scene's window with its context; throws std::runtime_error saying why when none can be had.
    static Window& Open(Scene& i_Scene, const WindowSettings& i_Settings);
    /// As Open, without throwing: null and the reason in `o_Error`.
    static Window* TryOpen(Scene& i_Scene, const WindowSettings& i_Settings, std::string* o_Error = nullptr);

    bool IsOpen() const { return m_Window != nullptr; }
    bool Headless() const { return m_Settings.Headless; }
    /// The window was closed by the user (or RequestQuit was called).
    bool QuitRequested() const { return m_QuitRequested; }
    void RequestQuit() { m_QuitRequested = true; }
    /// Desktop fullscreen on or off; F11 and Alt+Enter toggle it. Off-screen windows only keep the state.
    void SetFullscreen(bool i_Fullscreen);
    bool IsFullscreen() const { return m_Fullscreen; }
    /// Raised with the new state whenever fullscreen changes.
    Event<bool> OnFullscreenChanged;
    /// Drawable width in pixels.
    int Width() const { return m_DrawableWidth; }
    /// Drawable height in pixels.
    int Height() const { return m_DrawableHeight; }
    /// Dots per inch of the window's display; 0 when the platform cannot tell.
    float Dpi() const { return m_Dpi; }

    /// Gives the window the picture of a PNG file as its icon (task bar, title bar, switcher); false with the
    /// reason when the file cannot be read. Off-screen windows have no icon to set and answer true.
    bool SetIcon(const std::string& i_PngPath, std::string& o_Error);
    /// Multisampling of the frame from the next frame on (1 = none), at most what the GL driver offers.
    void SetSamples(int i_Samples);
    int Samples() const { return m_Settings.Samples; }

    /// Writes the last presented frame as a PNG; false (with a logged warning) when it cannot.
    bool SaveScreenshot(const std::string& i_Path);
    /// The last presented frame as RGBA8 rows, top row first.
    bool ReadPixels(std::vector<uint8_t>& o_Rgba, int& o_Width, int& o_Height);

    /// The framebuffer this frame is drawn into (render and ui modules).
    unsigned FrameBuffer() const { return m_Fbo; }
    /// Binds the frame's framebuffer with the full viewport.
    void BindFrameBuffer();
    /// Resolves the frame, shows it and swaps buffers (the present module calls it).
    void Present();
    /// Blocks until the GPU has finished every frame so far (timing and benchmarks).
    void WaitForGpu();

    /// Serial of the GL context current on this thread, 0 when there is none. GPU objects remember the serial
    /// they were made under, so they are remade in a new context and never deleted in the wrong one.
    static uint64_t CurrentContextSerial();

private:
    bool Create(const WindowSettings& i_Settings, std::string& o_Error);
    void Destroy();
    void UpdateSize();
    void EnsureFrameBuffers();
    void DeleteFrameBuffers();
    void Resolve();
    int FingerIndex(int64_t i_SdlFinger, bool i_Create);
    Vector2 ToPixels(float i_WindowX, float i_WindowY) const;

    Scene& m_Scene;
    WindowSettings m_Settings;
    void* m_Window = nullptr;  // SDL_Window
    void* m_Context = nullptr; // SDL_GLContext
    uint64_t m_ContextSerial = 0;
    bool m_QuitRequested = false;
    bool m_Fullscreen = false;
    int m_WindowWidth = 0, m_WindowHeight = 0;
    int m_DrawableWidth = 0, m_DrawableHeight = 0;
    float m_Dpi = 0.0f;
    // The frame: a (multisampled) colour, depth and stencil target, resolved into a plain one for showing and reading.
    unsigned m_Fbo = 0, m_ColorRb = 0, m_DepthRb = 0;
    unsigned m_ResolveFbo = 0, m_ResolveRb = 0;
    int m_FboWidth = 0, m_FboHeight = 0, m_FboSamples = 0;
    int m_MaxSamples = 1;
    bool m_Resolved = false;
    int64_t m_Fingers[10] = {}; // SDL finger ids by our finger index; 0 = free slot
    bool m_FingerUsed[10] = {};
    std::vector<uint8_t> m_DummyRow;
};

} // namespace engine
