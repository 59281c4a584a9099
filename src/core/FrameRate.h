// The frame rate the game asks the platform for (60 unless the developer low-frame-rate emulation lowers it).
#pragma once

class FrameRate {
public:
    static constexpr int kDefault = 60;
    /// Frames per second the game wants; the windowed runner paces presentation by it.
    static int Target() { return s_Target; }
    static void SetTarget(int i_FramesPerSecond) { s_Target = i_FramesPerSecond > 0 ? i_FramesPerSecond : kDefault; }

private:
    static inline int s_Target = kDefault;
};
