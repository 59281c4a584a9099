#include "engine/platform/Haptics.h"

#include <algorithm>

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Strength of the low (heavy, rolling) and high (sharp, buzzing) motors and length per kind: ticks are short and
// high, impacts grow with their weight, soft is low and rigid is high, and notifications last longer.
constexpr std::array<RumblePattern, Haptics::kNone> kPatterns = {{
    {0.00f, 0.25f, 20},  // Selection
    {0.30f, 0.50f, 70},  // Success
    {0.50f, 0.50f, 100}, // Warning
    {0.70f, 0.40f, 150}, // Failure
    {0.20f, 0.35f, 30},  // LightImpact
    {0.45f, 0.55f, 45},  // MediumImpact
    {0.80f, 0.70f, 60},  // HeavyImpact
    {0.30f, 0.90f, 25},  // RigidImpact
    {0.50f, 0.15f, 60},  // SoftImpact
}};

Uint16 Motor(float i_Strength) { return Uint16(std::clamp(i_Strength, 0.0f, 1.0f) * 65535.0f + 0.5f); }

class ControllerRumble final : public RumbleDevice {
public:
    ControllerRumble() {
        m_Ready = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (!m_Ready) Log::Info("No controller rumble: {}", SDL_GetError());
    }
    ~ControllerRumble() override {
        if (m_Controller) SDL_GameControllerClose(m_Controller);
        if (m_Ready) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    bool Rumble(const RumblePattern& i_Pattern) override {
        SDL_GameController* controller = Controller();
        return controller &&
               SDL_GameControllerRumble(controller, Motor(i_Pattern.LowFrequency), Motor(i_Pattern.HighFrequency),
                                        Uint32(std::max(0, i_Pattern.DurationMs))) == 0;
    }

private:
    // The open controller while it stays attached; otherwise the first game controller connected now.
    SDL_GameController* Controller() {
        if (!m_Ready) return nullptr;
        if (m_Controller && !SDL_GameControllerGetAttached(m_Controller)) {
            SDL_GameControllerClose(m_Controller);
            m_Controller = nullptr;
        }
        if (!m_Controller) {
            SDL_GameControllerUpdate(); // notices controllers plugged in since, even when no window pumps events
            for (int i = 0, n = SDL_NumJoysticks(); i < n && !m_Controller; ++i)
                if (SDL_IsGameController(i)) m_Controller = SDL_GameControllerOpen(i);
        }
        return m_Controller;
    }

    bool m_Ready = false;
    SDL_GameController* m_Controller = nullptr;
};

} // namespace

std::unique_ptr<RumbleDevice> MakeControllerRumble() { return std::make_unique<ControllerRumble>(); }

Haptics::Haptics(Scene& i_Scene) {
    (void)i_Scene;
    m_History.fill(kNone);
}

Haptics::~Haptics() = default;

Haptics& Haptics::Current() { return Scene::Current()->Module<Haptics>(); }

RumblePattern Haptics::PatternFor(int i_Kind) {
    return i_Kind >= 0 && i_Kind < kNone ? kPatterns[size_t(i_Kind)] : RumblePattern{};
}

bool Haptics::Play(int i_Kind) {
    std::move_backward(m_History.begin(), m_History.end() - 1, m_History.end());
    m_History[0] = i_Kind;
    ++m_PlayCount;
    if (i_Kind < 0 || i_Kind >= kNone) return false;
    if (!m_DeviceChosen) SetDevice(MakeControllerRumble());
    if (!m_Device || !m_Device->Rumble(PatternFor(i_Kind))) return false;
    ++m_RumbleCount;
    return true;
}

int Haptics::History(int i_Index) const {
    if (i_Index < 0 || i_Index >= std::min(m_PlayCount, kHistorySize)) return kNone;
    return m_History[size_t(i_Index)];
}

void Haptics::SetDevice(std::unique_ptr<RumbleDevice> i_Device) {
    m_Device = std::move(i_Device);
    m_DeviceChosen = true;
}

} // namespace engine
