// Touches, mouse and keys as the game reads them: events take effect at the next frame's platform phase, in order,
// and no phase a finger goes through is skipped.
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/platform/Input.h"

using namespace engine;

namespace {

// Feeds hand-made events to the scene's Input and polls it as game code would: Send and Key queue
// an event through Inject, Frame steps the scene by 1/60 s, and the checks then read touches,
// mouse buttons and keys. An injected event is invisible until the Frame after it, so each check
// belongs to the last Frame call. Every test gets a new Scene, so no held finger or key carries
// over. The input reference points into scene, which therefore has to be declared before it.
struct InputFixture : ::testing::Test {
    Scene scene;
    Input& input = scene.Module<Input>();
    // Mouse events can leave out the finger, as it defaults to 0, the id the mouse takes when it
    // acts as a touch.
    void Send(InputEvent::eType i_Type, Vector2 i_Position, int i_Finger = 0) {
        InputEvent e;
        e.Type = i_Type, e.Position = i_Position, e.FingerId = i_Finger;
        input.Inject(e);
    }
    void Key(InputEvent::eType i_Type, int i_Key) {
        InputEvent e;
        e.Type = i_Type, e.Key = i_Key;
        input.Inject(e);
    }
    void Frame() { scene.Step(1.0f / 60.0f); }
};

using T = InputEvent::eType;

} // namespace

TEST_F(InputFixture, MouseActsAsFingerZeroThroughEveryPhase) {
    Send(T::MouseDown, {10, 20});
    EXPECT_EQ(input.TouchCount(), 0) << "nothing before the next platform phase";
    struct Step {
        T event;
        // False when the frame runs with no new event; the row's event field is then ignored.
        bool send;
        eTouchPhase phase;
        Vector2 position, delta;
    };
    // The first row has nothing to send because its frame takes in the MouseDown above. In the
    // third row the delta is the new position less the old: (25, 18) - (10, 20) = (15, -2).
    const Step steps[] = {
        {T::MouseMove, false, eTouchPhase::Began, {10, 20}, {0, 0}},
        {T::MouseMove, false, eTouchPhase::Stationary, {10, 20}, {0, 0}},
        {T::MouseMove, true, eTouchPhase::Moved, {25, 18}, {15, -2}},
        {T::MouseMove, true, eTouchPhase::Stationary, {25, 18}, {0, 0}}, // moved onto the same spot
        {T::MouseUp, true, eTouchPhase::Ended, {25, 18}, {0, 0}},
    };
    int frame = 0;
    for (const Step& s : steps) {
        if (s.send) Send(s.event, s.position);
        Frame();
        ASSERT_EQ(input.TouchCount(), 1) << "frame " << frame;
        const Touch& t = input.GetTouch(0);
        EXPECT_EQ(t.FingerId, 0);
        EXPECT_EQ(t.Phase, s.phase) << "frame " << frame;
        EXPECT_TRUE(t.Position == s.position) << "frame " << frame;
        EXPECT_TRUE(t.DeltaPosition == s.delta) << "frame " << frame;
        ++frame;
    }
    Frame();
    EXPECT_EQ(input.TouchCount(), 0) << "an ended touch leaves the list the frame after";
}

TEST_F(InputFixture, ATapWithinOneFrameStillShowsItsPress) {
    Send(T::MouseDown, {5, 5});
    Send(T::MouseUp, {5, 5});
    // Press and release are both queued by now, yet this frame shows just the press; the release
    // waits for the next one.
    Frame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).Phase, eTouchPhase::Began);
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButton(0));
    Frame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).Phase, eTouchPhase::Ended);
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_FALSE(input.GetMouseButton(0));
    Frame();
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_FALSE(input.GetMouseButtonUp(0));
}

TEST_F(InputFixture, RealTouchesKeepTheirFingersAndTheMouseIsNoFinger) {
    // With touch support on, the mouse drives its button state but adds no touch, so the count
    // below is 2 and not 3.
    input.SetTouchSupported(true);
    Send(T::TouchDown, {100, 100}, 0);
    Send(T::TouchDown, {300, 50}, 1);
    Send(T::MouseDown, {7, 7});
    Frame();
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(1).FingerId, 1);
    EXPECT_TRUE(input.GetMouseButton(0));
    Send(T::TouchMove, {310, 60}, 1);
    Send(T::TouchCancel, {100, 100}, 0);
    Frame();
    // A cancelled touch stays listed for one frame, as an ended one does, so finger 1 is still at
    // index 1.
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).Phase, eTouchPhase::Canceled);
    EXPECT_EQ(input.GetTouch(1).Phase, eTouchPhase::Moved);
    Frame();
    // Once finger 0 has gone, finger 1 moves down to index 0: an index is a place in the list, not
    // a finger id.
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).FingerId, 1);
    EXPECT_EQ(input.GetTouch(0).Phase, eTouchPhase::Stationary);
}

TEST_F(InputFixture, KeysAreDownForOneFrameAndHeldUntilReleased) {
    Key(T::KeyDown, 'r');
    Frame();
    EXPECT_TRUE(input.GetKeyDown('r'));
    EXPECT_TRUE(input.GetKey('r'));
    Frame();
    EXPECT_FALSE(input.GetKeyDown('r'));
    EXPECT_TRUE(input.GetKey('r'));
    Key(T::KeyUp, 'r');
    // One key's release and another's press share a frame, and neither hides the other.
    Key(T::KeyDown, kKeyF2);
    Frame();
    EXPECT_TRUE(input.GetKeyUp('r'));
    EXPECT_FALSE(input.GetKey('r'));
    EXPECT_TRUE(input.GetKeyDown(kKeyF2));
}
