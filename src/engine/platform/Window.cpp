/*
 * Opens an SDL window with an OpenGL 3.3 core context and carries each frame from input to screen.
 * OnPlatformEvents turns SDL events into Input events and window state, OnRender clears the
 * off-screen frame for the drawing that follows, and Present, run by a module of its own, copies
 * the finished picture to the window and swaps. With more than one sample the frame passes through
 * a single-sample copy first, and m_Resolved records whether that copy was made since the last
 * clear. A change of size or sample count is just noted when it happens; the buffers are made
 * again at the next OnRender. Headless runs take the same path but skip the copy to the window and
 * the swap.
 */
#include "engine/platform/Window.h"

#include "engine/platform/ApplicationPause.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/platform/FileOut.h"
#include "engine/platform/Input.h"

namespace engine {

namespace {

// Starts at 1 because CurrentContextSerial returns 0 for "no context". Numbers are not handed out
// twice, so a new context can be told from a deleted one even if it gets the same address.
std::atomic<uint64_t> g_NextContextSerial{1};

// Keeps the GL driver's libraries loaded until the process ends. The driver is loaded with the first context and
// unloaded with the last; the leak checker of sanitizer builds runs after that and could not name the driver's
// frames any more, so the few blocks the driver keeps for the life of the process could not be told from ours.
void PinGlDriver() {
    // The search covers libraries loaded at this moment, so the first call has to come after a
    // context exists; later calls do nothing.
    static bool pinned = false;
    if (pinned) return;
    pinned = true;
    dl_iterate_phdr(
        [](dl_phdr_info* i_Info, size_t, void*) {
            const char* name = i_Info->dlpi_name;
            if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libgallium") || std::strstr(name, "mesa") ||
                         std::strstr(name, "libglapi") || std::strstr(name, "libLLVM")))
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            // Zero tells dl_iterate_phdr to go on; any other value would end the walk at the first
            // library.
            return 0;
        },
        nullptr);
}

// Shows the finished frame after everything else has drawn.
class WindowPresent final : public SceneModule {
public:
    explicit WindowPresent(Scene& i_Scene) : m_Scene(i_Scene) {}
    // A module has one priority, and the window's own OnRender has to clear the frame before the
    // drawing, so presenting after it needs this second module.
    int Priority() const override { return int(eModuleOrder::Present); }
    void OnRender() override {
        if (Window* w = m_Scene.FindModule<Window>(); w && w->IsOpen()) w->Present();
    }

private:
    Scene& m_Scene;
};

// Keys without a character have SDL codes with bit 30 set, far above 127, so they must be listed
// here. A key that is not listed, such as F9, gives 0 and OnPlatformEvents drops it, while SDLK_a
// is 97 and passes through as 97.
int KeyFromSdl(SDL_Keycode i_Key) {
    switch (i_Key) {
    case SDLK_F1:
        return kKeyF1;
    case SDLK_F2:
        return kKeyF2;
    case SDLK_F3:
        return kKeyF3;
    case SDLK_F4:
        return kKeyF4;
    case SDLK_F5:
        return kKeyF5;
    case SDLK_F6:
        return kKeyF6;
    case SDLK_F7:
        return kKeyF7;
    case SDLK_F8:
        return kKeyF8;
    case SDLK_LEFT:
        return kKeyLeft;
    case SDLK_RIGHT:
        return kKeyRight;
    case SDLK_UP:
        return kKeyUp;
    case SDLK_DOWN:
        return kKeyDown;
    case SDLK_KP_ENTER:
        return kKeyReturn;
    default:
        break;
    }
    // Printable keys (and escape, return, tab, backspace) are their own character.
    return i_Key > 0 && i_Key < 128 ? int(i_Key) : 0;
}

// SDL numbers the buttons left 1, middle 2, right 3; here right comes before middle. Extra buttons
// give -1, which the caller drops.
int ButtonFromSdl(uint8_t i_Button) {
    switch (i_Button) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

} // namespace

// Shrinks the size to fit the screen with its proportions kept, and does not enlarge it. For
// example 1000x2000 on a 1920x1000 screen gives a scale of min(1.92, 0.5) = 0.5, so 500x1000. The
// lower bound of 1 matters for extreme shapes, where the shorter side would truncate to 0.
void FitWindowToScreen(int& io_Width, int& io_Height, int i_ScreenWidth, int i_ScreenHeight) {
    if (i_ScreenWidth < 1 || i_ScreenHeight < 1 || io_Width < 1 || io_Height < 1) return;
    if (io_Width <= i_ScreenWidth && io_Height <= i_ScreenHeight) return;
    const double scale = std::min(double(i_ScreenWidth) / io_Width, double(i_ScreenHeight) / io_Height);
    io_Width = std::max(1, std::min(i_ScreenWidth, int(io_Width * scale)));
    io_Height = std::max(1, std::min(i_ScreenHeight, int(io_Height * scale)));
}

Window::Window(Scene& i_Scene) : m_Scene(i_Scene) {}

Window::~Window() { Destroy(); }

// The throwing form of TryOpen, for callers that cannot go on without a window; the exception
// carries the text TryOpen reports.
Window& Window::Open(Scene& i_Scene, const WindowSettings& i_Settings) {
    std::string error;
    Window* w = TryOpen(i_Scene, i_Settings, &error);
    if (!w) throw std::runtime_error(error);
    return *w;
}

// A window that is already open is returned as it stands and i_Settings is ignored. On failure the
// result is null and the reason goes to o_Error, if one was passed.
Window* Window::TryOpen(Scene& i_Scene, const WindowSettings& i_Settings, std::string* o_Error) {
    Window& w = i_Scene.Module<Window>();
    std::string error;
    if (!w.IsOpen() && !w.Create(i_Settings, error)) {
        if (o_Error) *o_Error = error;
        return nullptr;
    }
    i_Scene.Module<Input>();
    i_Scene.Module<WindowPresent>();
    return &w;
}

// Leaves in m_Settings the values really used, not those asked for: sizes and samples are raised
// to at least 1, a visible window is shrunk to the screen, and samples are capped by the driver's
// limit. A failure after the window is made goes through Destroy, so a later attempt starts
// without leftovers.
bool Window::Create(const WindowSettings& i_Settings, std::string& o_Error) {
    m_Settings = i_Settings;
    if (m_Settings.Width < 1) m_Settings.Width = 1;
    if (m_Settings.Height < 1) m_Settings.Height = 1;
    if (m_Settings.Samples < 1) m_Settings.Samples = 1;
    // Off-screen runs use SDL's EGL-backed driver unless the environment chose one.
    if (m_Settings.Headless) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // SDL reads SDL_VIDEODRIVER while it starts video, so the variable has to be set before this
    // call.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        o_Error = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    // Game controllers drive too; without the subsystem the game plays by mouse, touch and keys alone.
    if (!m_Settings.Headless && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Warning("No game controllers: {}", SDL_GetError());

    // SDL uses these attributes when it makes the window and the context, so they must be set
    // before both. The reset drops values left by an earlier window.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The frame is drawn off-screen; the window's own buffer only receives the finished picture.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    // A visible window never opens larger than the usable area of the main display (a portrait phone size on a
    // laptop screen would otherwise hang off its bottom); off-screen frames keep the asked size.
    if (!m_Settings.Headless) {
        SDL_Rect usable{};
        // If the usable area cannot be read, the asked size is kept.
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
            const int askedWidth = m_Settings.Width, askedHeight = m_Settings.Height;
            FitWindowToScreen(m_Settings.Width, m_Settings.Height, usable.w, usable.h);
            if (m_Settings.Width != askedWidth)
                Log::Info("window: {}x{} does not fit the screen, opened at {}x{}", askedWidth, askedHeight,
                          m_Settings.Width, m_Settings.Height);
        }
    }

    // With high DPI allowed, the drawable can have more pixels than the window has units, which is
    // why UpdateSize keeps both sizes and ToPixels converts between them.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (m_Settings.Headless)
        flags |= SDL_WINDOW_HIDDEN;
    else if (m_Settings.Resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    if (m_Settings.Fullscreen && !m_Settings.Headless) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Headless keeps the asked state as a flag without any real fullscreen window; SetFullscreen
    // compares against this flag and treats headless the same way.
    m_Fullscreen = m_Settings.Fullscreen;
    SDL_Window* window = SDL_CreateWindow(m_Settings.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          m_Settings.Width, m_Settings.Height, flags);
    if (!window) {
        o_Error = std::string("cannot create a window: ") + SDL_GetError();
        Destroy();
        return false;
    }
    // Stored before the context is made, so that Destroy can release the window if that step
    // fails.
    m_Window = window;
    // CurrentContextSerial looks the owner up under this same key. SDL holds the bare pointer, so
    // this object must stay at its address while the window exists.
    SDL_SetWindowData(window, "gearsaw", this);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        o_Error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        Destroy();
        return false;
    }
    m_Context = context;
    m_ContextSerial = g_NextContextSerial++;
    PinGlDriver();
    // epoxy reports the version as ten times the major number plus the minor, so 3.3 is 33 and 3.2
    // is 32. It asks the current context, which SDL_GL_CreateContext has just set.
    if (epoxy_gl_version() < 33) {
        o_Error = "the OpenGL context is older than 3.3";
        Destroy();
        return false;
    }
    SDL_GL_SetSwapInterval(m_Settings.VSync && !m_Settings.Headless ? 1 : 0);

    GLint maxSamples = 1;
    // Asking for more samples than this limit makes the renderbuffer storage call fail, so the
    // request is capped here and again in SetSamples.
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    m_MaxSamples = maxSamples > 0 ? maxSamples : 1;
    if (m_Settings.Samples > m_MaxSamples) m_Settings.Samples = m_MaxSamples;

    Input& input = m_Scene.Module<Input>();
    // This flag also decides whether OnPlatformEvents drops the mouse events SDL makes out of
    // touches.
    input.SetTouchSupported(SDL_GetNumTouchDevices() > 0 && !m_Settings.Headless);
    // The order matters: the buffers take their size from the drawable size read here.
    UpdateSize();
    EnsureFrameBuffers();
    return true;
}

// Undoes Create from any point it reached, and a second call does nothing. The framebuffers go
// first, while their context is current, then the context, then the window it was made for.
void Window::Destroy() {
    if (m_Context) {
        SDL_GL_MakeCurrent(static_cast<SDL_Window*>(m_Window), static_cast<SDL_GLContext>(m_Context));
        DeleteFrameBuffers();
        SDL_GL_MakeCurrent(static_cast<SDL_Window*>(m_Window), nullptr);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_Context));
        m_Context = nullptr;
        m_ContextSerial = 0;
    }
    if (m_Window) {
        SDL_DestroyWindow(static_cast<SDL_Window*>(m_Window));
        m_Window = nullptr;
    }
    // SDL's video stays up for the rest of the process, so the next window (tests open many) does not load the GL
    // driver again.
}

uint64_t Window::CurrentContextSerial() {
    // The serial lives on the SDL window's data, so a context made by another window object reads its own.
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (!window || !SDL_GL_GetCurrentContext()) return 0;
    auto* self = static_cast<Window*>(SDL_GetWindowData(window, "gearsaw"));
    return self ? self->m_ContextSerial : 0;
}

// Reads the size in window units and in pixels; on a 2x display an 800x600 window has a 1600x1200
// drawable. The fallback keeps the drawable at 1x1 or more, so the framebuffers are not asked for
// with a zero side.
void Window::UpdateSize() {
    auto* window = static_cast<SDL_Window*>(m_Window);
    SDL_GetWindowSize(window, &m_WindowWidth, &m_WindowHeight);
    SDL_GL_GetDrawableSize(window, &m_DrawableWidth, &m_DrawableHeight);
    if (m_DrawableWidth < 1 || m_DrawableHeight < 1) {
        m_DrawableWidth = m_WindowWidth > 0 ? m_WindowWidth : 1;
        m_DrawableHeight = m_WindowHeight > 0 ? m_WindowHeight : 1;
    }
    float ddpi = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(window);
    // Zero stands for an unknown density, when the display or its DPI cannot be read.
    m_Dpi = display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0.0f ? ddpi : 0.0f;
}

// For example, with an 800x600 window and a 1600x1200 drawable both scales are 2, so the window
// point (100, 50) becomes (200, 1200 - 100) = (200, 1100).
Vector2 Window::ToPixels(float i_WindowX, float i_WindowY) const {
    // SDL reports window coordinates from the top left; the game counts drawable pixels from the bottom left.
    const float sx = m_WindowWidth > 0 ? float(m_DrawableWidth) / float(m_WindowWidth) : 1.0f;
    const float sy = m_WindowHeight > 0 ? float(m_DrawableHeight) / float(m_WindowHeight) : 1.0f;
    return {i_WindowX * sx, float(m_DrawableHeight) - i_WindowY * sy};
}

// Maps SDL's 64-bit finger ids to the indices 0 to 9. If fingers 0 and 1 are down and 0 lifts, the
// next touch becomes 0 while the other stays 1. The result is -1 for an unknown finger when
// i_Create is false, and for a new one when all ten are taken.
int Window::FingerIndex(int64_t i_SdlFinger, bool i_Create) {
    for (int i = 0; i < 10; ++i)
        if (m_FingerUsed[i] && m_Fingers[i] == i_SdlFinger) return i;
    if (!i_Create) return -1;
    // New touches take the lowest free index, as phones number fingers.
    for (int i = 0; i < 10; ++i)
        if (!m_FingerUsed[i]) {
            m_FingerUsed[i] = true;
            m_Fingers[i] = i_SdlFinger;
            return i;
        }
    return -1;
}

void Window::OnPlatformEvents() {
    if (!m_Window) return;
    Input& input = m_Scene.Module<Input>();
    // Read once for the whole batch of events.
    const bool touch = input.TouchSupported();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        InputEvent ev;
        switch (e.type) {
        case SDL_QUIT:
            m_QuitRequested = true;
            break;
        case SDL_WINDOWEVENT:
            // SDL sends SDL_QUIT by itself when the last window closes, so closing this one is
            // also heard directly. Either way just the flag is set and the window stays open.
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) m_QuitRequested = true;
            // A move to another display can change the density without changing the size, so it
            // refreshes the numbers too.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)
                UpdateSize();
            // Minimised or out of focus is the application's pause; restored or focused again resumes it.
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                m_Scene.Module<ApplicationPause>().SetPaused(true);
            if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                m_Scene.Module<ApplicationPause>().SetPaused(false);
            break;
        case SDL_MOUSEMOTION:
            // SDL also reports a touch as mouse events under this id. With touch supported the
            // finger events below already deliver it, and one tap would count twice.
            if (touch && e.motion.which == SDL_TOUCH_MOUSEID) break;
            ev.Type = InputEvent::eType::MouseMove;
            ev.Position = ToPixels(float(e.motion.x), float(e.motion.y));
            input.Inject(ev);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (touch && e.button.which == SDL_TOUCH_MOUSEID) break;
            ev.Button = ButtonFromSdl(e.button.button);
            if (ev.Button < 0) break;
            ev.Type = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::eType::MouseDown : InputEvent::eType::MouseUp;
            ev.Position = ToPixels(float(e.button.x), float(e.button.y));
            input.Inject(ev);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Only a finger going down may claim an index, so the moves and the lift of an
            // eleventh finger, which got none, are dropped here.
            const int finger = FingerIndex(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (finger < 0) break;
            ev.FingerId = finger;
            ev.Type = e.type == SDL_FINGERDOWN ? InputEvent::eType::TouchDown
                      : e.type == SDL_FINGERUP ? InputEvent::eType::TouchUp
                                               : InputEvent::eType::TouchMove;
            // Finger positions are fractions of the window, top-left origin.
            ev.Position = {e.tfinger.x * float(m_DrawableWidth), (1.0f - e.tfinger.y) * float(m_DrawableHeight)};
            input.Inject(ev);
            // Freed after the TouchUp is injected; the event still carries the index, and the next
            // touch may take it.
            if (e.type == SDL_FINGERUP) m_FingerUsed[finger] = false;
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // Hot-plugged controllers are opened as they come; SDL closes them at exit.
            SDL_GameControllerOpen(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.cdevice.which))
                SDL_GameControllerClose(pad);
            // A removed controller sends no more axis events, so a stick held at that moment would
            // otherwise stay deflected.
            input.SetGamepadStick(Vector2::Zero());
            break;
        case SDL_CONTROLLERAXISMOTION: {
            // Each event carries one axis, so the other keeps its last value.
            Vector2 stick = input.GamepadStick();
            // The axis runs from -32768 to 32767: 32767 gives exactly 1, while -32768 gives about
            // -1.00003 and is raised to -1.
            const float value = std::max(-1.0f, float(e.caxis.value) / 32767.0f);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stick.x = value;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stick.y = -value; // SDL's y grows downwards
            input.SetGamepadStick(stick);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // Controller buttons travel as key events with key codes of their own; buttons other
            // than these three are dropped.
            ev.Key = e.cbutton.button == SDL_CONTROLLER_BUTTON_A       ? kKeyGamepadA
                     : e.cbutton.button == SDL_CONTROLLER_BUTTON_B     ? kKeyGamepadB
                     : e.cbutton.button == SDL_CONTROLLER_BUTTON_START ? kKeyGamepadStart
                                                                       : 0;
            if (ev.Key == 0) break;
            ev.Type = e.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::eType::KeyDown : InputEvent::eType::KeyUp;
            input.Inject(ev);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A held key repeats its KEYDOWN; dropping the repeats gives the game one press per
            // key and stops a held F11 from flipping fullscreen back and forth.
            if (e.key.repeat) break;
            // F11 and Alt+Enter belong to the window: they toggle fullscreen and reach the game as nothing.
            if (e.key.keysym.sym == SDLK_F11 || (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))) {
                if (e.type == SDL_KEYDOWN) SetFullscreen(!m_Fullscreen);
                break;
            }
            ev.Key = KeyFromSdl(e.key.keysym.sym);
            if (ev.Key == 0) break;
            ev.Type = e.type == SDL_KEYDOWN ? InputEvent::eType::KeyDown : InputEvent::eType::KeyUp;
            input.Inject(ev);
            break;
        default:
            break;
        }
    }
}

// The file is decoded even when headless, so an unreadable icon is reported there too, though no
// icon is set. Asking for 4 channels gives RGBA whatever the file holds.
bool Window::SetIcon(const std::string& i_PngPath, std::string& o_Error) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load(i_PngPath.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        o_Error = stbi_failure_reason() ? stbi_failure_reason() : "unreadable image";
        return false;
    }
    bool ok = true;
    if (m_Window && !m_Settings.Headless) {
        // The surface uses the pixels in place without copying them, so they are freed only after
        // the surface is.
        SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
        if (icon) {
            SDL_SetWindowIcon(static_cast<SDL_Window*>(m_Window), icon);
            SDL_FreeSurface(icon);
        } else {
            o_Error = SDL_GetError();
            ok = false;
        }
    }
    stbi_image_free(pixels);
    return ok;
}

// If SDL refuses, the old state stays and no event is raised.
void Window::SetFullscreen(bool i_Fullscreen) {
    if (!m_Window || i_Fullscreen == m_Fullscreen) return;
    if (!m_Settings.Headless && SDL_SetWindowFullscreen(static_cast<SDL_Window*>(m_Window),
                                                        i_Fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning("window: cannot {} fullscreen ({})", i_Fullscreen ? "enter" : "leave", SDL_GetError());
        return;
    }
    m_Fullscreen = i_Fullscreen;
    // Comes before the event, so listeners that ask for the size get the new one.
    UpdateSize();
    OnFullscreenChanged.Raise(i_Fullscreen);
}

// Does nothing while size and sample count match the existing buffers, so calling it each frame is
// cheap. It needs the context current.
void Window::EnsureFrameBuffers() {
    if (m_Fbo && m_FboWidth == m_DrawableWidth && m_FboHeight == m_DrawableHeight && m_FboSamples == m_Settings.Samples)
        return;
    DeleteFrameBuffers();
    m_FboWidth = m_DrawableWidth, m_FboHeight = m_DrawableHeight, m_FboSamples = m_Settings.Samples;
    const bool multisampled = m_FboSamples > 1;
    // Colour and depth share this helper because a framebuffer is complete only if its attachments
    // have the same sample count.
    auto storage = [&](GLenum format) {
        if (multisampled)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_FboSamples, format, m_FboWidth, m_FboHeight);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, format, m_FboWidth, m_FboHeight);
    };
    glGenFramebuffers(1, &m_Fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_Fbo);
    glGenRenderbuffers(1, &m_ColorRb);
    glBindRenderbuffer(GL_RENDERBUFFER, m_ColorRb);
    storage(GL_RGBA8);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_ColorRb);
    glGenRenderbuffers(1, &m_DepthRb);
    glBindRenderbuffer(GL_RENDERBUFFER, m_DepthRb);
    storage(GL_DEPTH24_STENCIL8);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_DepthRb);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("window: the off-screen frame is incomplete ({}x{}, {} samples)", m_FboWidth, m_FboHeight,
                   m_FboSamples);
    // glReadPixels cannot read a multisampled framebuffer, so a plain one receives the resolved
    // colour. With one sample m_ResolveFbo stays 0, which tells Present and ReadPixels to use
    // m_Fbo itself.
    if (multisampled) {
        glGenFramebuffers(1, &m_ResolveFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, m_ResolveFbo);
        glGenRenderbuffers(1, &m_ResolveRb);
        glBindRenderbuffer(GL_RENDERBUFFER, m_ResolveRb);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, m_FboWidth, m_FboHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_ResolveRb);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    // New renderbuffers hold undefined contents; clearing them here means a read before the first
    // OnRender gives black.
    glBindFramebuffer(GL_FRAMEBUFFER, m_Fbo);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    m_Resolved = false;
}

// Needs the context current. The names are set to 0 because a zero m_Fbo is how Present,
// ReadPixels and EnsureFrameBuffers know there is no frame.
void Window::DeleteFrameBuffers() {
    if (!m_Fbo) return;
    glDeleteFramebuffers(1, &m_Fbo);
    glDeleteRenderbuffers(1, &m_ColorRb);
    glDeleteRenderbuffers(1, &m_DepthRb);
    if (m_ResolveFbo) glDeleteFramebuffers(1, &m_ResolveFbo);
    if (m_ResolveRb) glDeleteRenderbuffers(1, &m_ResolveRb);
    m_Fbo = m_ColorRb = m_DepthRb = m_ResolveFbo = m_ResolveRb = 0;
}

void Window::SetSamples(int i_Samples) {
    // The frame's buffers are made again at the next frame when the count changed (EnsureFrameBuffers).
    m_Settings.Samples = std::clamp(i_Samples, 1, m_MaxSamples);
}

// The viewport is set as well, because binding a framebuffer leaves the viewport of the previous
// target in place.
void Window::BindFrameBuffer() {
    glBindFramebuffer(GL_FRAMEBUFFER, m_Fbo);
    glViewport(0, 0, m_FboWidth, m_FboHeight);
}

void Window::OnRender() {
    if (!m_Window) return;
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(m_Window), static_cast<SDL_GLContext>(m_Context));
    EnsureFrameBuffers();
    BindFrameBuffer();
    // glClear obeys the scissor box and the write masks, so state left by the last frame's drawing
    // could leave part of the old picture or depth in place.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    m_Resolved = false;
}

// Copies at most once per frame, until OnRender resets m_Resolved, so the drawing should be
// finished before Present or ReadPixels gets here.
void Window::Resolve() {
    if (m_Resolved || !m_ResolveFbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_Fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_ResolveFbo);
    // A blit from a multisampled source requires equal rectangles, so any scaling is left to the
    // second blit in Present.
    glBlitFramebuffer(0, 0, m_FboWidth, m_FboHeight, 0, 0, m_FboWidth, m_FboHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    m_Resolved = true;
}

void Window::Present() {
    if (!m_Window || !m_Fbo) return;
    // The scissor box clips blits too and would cut the copied picture.
    glDisable(GL_SCISSOR_TEST);
    Resolve();
    if (!m_Settings.Headless) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_ResolveFbo ? m_ResolveFbo : m_Fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // The two sizes differ if the window changed after OnRender, for example through
        // SetFullscreen; the picture is then stretched for that one frame.
        glBlitFramebuffer(0, 0, m_FboWidth, m_FboHeight, 0, 0, m_DrawableWidth, m_DrawableHeight, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        SDL_GL_SwapWindow(static_cast<SDL_Window*>(m_Window));
    }
    // Returns GL to the frame, so that later calls do not land in the window's own buffer.
    glBindFramebuffer(GL_FRAMEBUFFER, m_Fbo);
}

// Blocks until the GPU has carried out the commands given so far. The context is made current
// first because glFinish acts on the current one.
void Window::WaitForGpu() {
    if (!m_Context) return;
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(m_Window), static_cast<SDL_GLContext>(m_Context));
    glFinish();
}

// Gives the frame as tightly packed RGBA rows, top row first. Without a window or a frame it
// returns false and leaves the outputs untouched.
bool Window::ReadPixels(std::vector<uint8_t>& o_Rgba, int& o_Width, int& o_Height) {
    if (!m_Window || !m_Fbo) return false;
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(m_Window), static_cast<SDL_GLContext>(m_Context));
    Resolve();
    o_Width = m_FboWidth, o_Height = m_FboHeight;
    const size_t rowBytes = size_t(o_Width) * 4;
    o_Rgba.resize(rowBytes * size_t(o_Height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_ResolveFbo ? m_ResolveFbo : m_Fbo);
    // Rows must follow each other without padding: with an alignment of 8 left by other code, a
    // row 3 pixels wide would take 16 bytes instead of 12 and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, o_Width, o_Height, GL_RGBA, GL_UNSIGNED_BYTE, o_Rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, m_Fbo);
    // GL counts rows from the bottom; images count them from the top.
    m_DummyRow.resize(rowBytes);
    // Swaps rows from the outside in; with 5 rows, 0 and 4 then 1 and 3 change places, and the
    // middle row stays.
    for (int y = 0; y < o_Height / 2; ++y) {
        uint8_t* a = o_Rgba.data() + size_t(y) * rowBytes;
        uint8_t* b = o_Rgba.data() + size_t(o_Height - 1 - y) * rowBytes;
        std::memcpy(m_DummyRow.data(), a, rowBytes);
        std::memcpy(a, b, rowBytes);
        std::memcpy(b, m_DummyRow.data(), rowBytes);
    }
    // The picture is opaque whatever alpha the draws left behind.
    for (size_t i = 3; i < o_Rgba.size(); i += 4) o_Rgba[i] = 255;
    return true;
}

bool Window::SaveScreenshot(const std::string& i_Path) {
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    if (!ReadPixels(pixels, w, h)) {
        Log::Warning("screenshot: no window to read from");
        return false;
    }
    // Encoded in memory and written with every write checked to the close: stb's own file writer ignores a full disk.
    std::string png;
    // stb may hand over the file in several pieces, so each is appended. The lambda captures
    // nothing, as stb takes a plain function pointer, and the string arrives through i_Out.
    auto append = [](void* i_Out, void* i_Data, int i_Size) {
        static_cast<std::string*>(i_Out)->append(static_cast<const char*>(i_Data), size_t(i_Size));
    };
    // The text for a failed encoding, since stb gives no reason of its own; in that case the &&
    // skips WriteWholeFile and the file is not touched.
    std::string error = "cannot encode the picture";
    const bool written =
        stbi_write_png_to_func(append, &png, w, h, 4, pixels.data(), w * 4) && WriteWholeFile(i_Path, png, error);
    if (!written) Log::Warning("screenshot: cannot write {}: {}", i_Path, error);
    return written;
}

} // namespace engine
