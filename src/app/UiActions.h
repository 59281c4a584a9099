// Scripted UI actions for off-screen shots and checks: open screens by their key and tap named UI objects the way
// a finger would, once the scene has settled.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Scene;
}

/// The middle of the named UI object on screen, where a finger would tap it (layouts brought up to date first);
/// false when the scene has no such object with a rect.
bool UiObjectCentre(engine::Scene& i_Scene, const std::string& i_Name, engine::Vector2& o_Point);

struct UiActions {
    /// Screen keys to open ("Screen_GDPR", ...), all at the settle frame.
    std::vector<std::string> OpenScreens;
    /// Names of UI objects to tap in their middle, one every kTapSpacing frames after the screens opened.
    std::vector<std::string> Taps;
    /// Ends a level at the settle frame through the developer operations, so the end screens open as after real
    /// play: "won", "failed" or "revive" (failed with a continue offered); empty for none.
    std::string EndLevel;
    /// A development ad at the settle frame, without a network: "banner" (the banner's strip as a shown banner
    /// raises it), "interstitial" (the count-down before one) or "rewarded" (the dummy rewarded-video screen, in a
    /// development build); empty for none.
    std::string DevAd;

    static constexpr int kSettleFrames = 30;
    static constexpr int kTapSpacing = 40;

    /// The frame after which every action has had its effect and its fades have ended.
    int LastFrame() const;
    /// Runs the actions due at this frame (before the frame is stepped). A tap on a name no active UI object has is
    /// reported on stderr and skipped.
    void Run(engine::Scene& i_Scene, int i_Frame) const;
};
