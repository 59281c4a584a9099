// Touch input: drags measured in inches through the screen's density (320 when none is reported), the virtual
// joystick's deflection, centre and reset rules, and the pinch values with their restarts.
#include <gtest/gtest.h>

#include <vector>

#include "InputSupport.h"
#include "game/GameManagerBase.h"

using engine::Vector2;
using Type = engine::InputEvent::eType;

namespace {

// Feeds pointer, touch, key and stick input through the test platform and compares the static
// events with the values InputManager keeps. Press, MoveTo and Release have taken effect when they
// return, while injected events need a Step after them. MakeInput takes the reported density, and
// the pixel distances follow from it: at 320 dots per inch, 320 pixels are one inch and a joystick
// radius of 0.5 is 160 pixels. Tests that loop over cases start each with NewScene and set the
// configuration before MakeInput.
class InputManagerTest : public inputtest::InputTest {};

// Compares each axis with an absolute tolerance, so callers fit it to the size of the value:
// floats near 800 are only about 6e-5 apart, which calls for a looser limit, while values around
// 0.0003 need a tighter one than the default.
void ExpectNear(Vector2 i_Actual, Vector2 i_Expected, const char* i_What, float i_Tolerance = 1e-5f) {
    EXPECT_NEAR(i_Actual.x, i_Expected.x, i_Tolerance) << i_What;
    EXPECT_NEAR(i_Actual.y, i_Expected.y, i_Tolerance) << i_What;
}

} // namespace

TEST_F(InputManagerTest, DragIsMeasuredInInchesThroughTheDensity) {
    struct Case {
        float reported, finalDpi;
    };
    for (Case c : {Case{0.0f, 320.0f}, {160.0f, 160.0f}, {401.0f, 401.0f}}) {
        NewScene();
        // The two factors differ so that swapped axes or a shared factor would show.
        GameConfig::Instance()->Input.DragSensitivity = {2.0f, 3.0f};
        InputManager* input = MakeInput(c.reported);
        EXPECT_FLOAT_EQ(input->ScreenData().FinalDPI, c.finalDpi) << "reported " << c.reported;

        std::vector<Vector2> drags, deltas;
        gametest::Listener<Vector2> onDrag(InputManager::OnDrag, [&](Vector2 d) { drags.push_back(d); });
        gametest::Listener<Vector2> onDelta(InputManager::OnDragDelta, [&](Vector2 d) { deltas.push_back(d); });
        Press({200, 300});
        Step(3); // held still: nothing to report
        EXPECT_TRUE(drags.empty()) << "reported " << c.reported;
        EXPECT_TRUE(deltas.empty()) << "reported " << c.reported;

        // Moving by finalDpi pixels is one inch at whichever density the case uses, so the event
        // must carry (1, 0) every time.
        MoveTo({200 + c.finalDpi, 300}); // one inch to the right
        ASSERT_EQ(drags.size(), 1u) << "reported " << c.reported;
        ExpectNear(drags[0], {1, 0}, "the drag event carries inches without sensitivity");
        // The density divides twice: once from pixels to inches and once more in the scaling. At
        // 320 that is 320 / 320 = 1 inch, times 2, over 320 = 0.00625; at 160 it is 0.0125.
        ExpectNear(input->Drag(), {2.0f / c.finalDpi, 0}, "Drag scales by sensitivity and FinalDPI");

        MoveTo({200 + c.finalDpi * 1.5f, 300 - c.finalDpi}); // half an inch right and one down
        ASSERT_EQ(deltas.size(), 2u) << "reported " << c.reported;
        ExpectNear(deltas[1], {0.5f, -1.0f}, "the delta is the step's movement");
        ExpectNear(input->Drag(), {2.0f * 1.5f / c.finalDpi, 3.0f * -1.0f / c.finalDpi}, "drag from the press");
        // The step alone is half an inch right and one down. At 320 the scaled delta is (0.003125,
        // -0.009375), while the drag from the press is (0.009375, -0.009375).
        ExpectNear(input->DeltaDrag(), {2.0f * 0.5f / c.finalDpi, 3.0f * -1.0f / c.finalDpi}, "scaled delta");

        Release();
        EXPECT_FALSE(input->IsInputDown());
        ExpectNear(input->Drag(), {0, 0}, "a release zeroes the drag");
        MoveTo({10, 10});
        EXPECT_EQ(drags.size(), 2u) << "no drag without a press";
    }
}

TEST_F(InputManagerTest, PressAndReleaseRaiseTheirEventsOnce) {
    InputManager* input = MakeInput(0.0f);
    std::vector<Vector2> downs;
    int ups = 0;
    // The press event carries a screen position in pixels, unlike the drag events, which carry
    // inches.
    gametest::Listener<Vector2> onDown(InputManager::OnInputDown, [&](Vector2 p) { downs.push_back(p); });
    gametest::Listener<> onUp(InputManager::OnInputUp, [&] { ++ups; });
    Press({640, 480});
    EXPECT_TRUE(input->IsInputDown());
    ASSERT_EQ(downs.size(), 1u);
    ExpectNear(downs[0], {640, 480}, "the press event carries pixels");
    Release();
    EXPECT_EQ(ups, 1);
}

TEST_F(InputManagerTest, JoystickFollowsTheFingerUnlessStatic) {
    for (bool isStatic : {false, true}) {
        NewScene();
        InputVariablesEditor& config = GameConfig::Instance()->Input;
        config.IsUseJoystick = true;
        // The radius is in inches. MakeInput(0) falls back to 320 dots per inch, so the ring is
        // 160 pixels wide from its centre.
        config.Joystick.Radius = 0.5f;
        config.Joystick.IsStatic = isStatic;
        InputManager* input = MakeInput(0.0f);
        const Vector2 press{500, 800};
        Press(press);
        ExpectNear(input->JoystickPosition(), press, "a first press centres the joystick under the finger");
        ExpectNear(input->JoystickDirection(), {0, 0}, "no deflection at the press");

        MoveTo(press + Vector2{320, 0}); // one inch right: twice the radius
        // The finger is 320 pixels from the centre, and 320 / 160 = 2 is cut to 1.
        ExpectNear(input->JoystickDirection(), {1, 0}, "deflection is cut to length 1");
        ExpectNear(input->JoystickHandleLocalPosition(), {1, 0}, "the handle shows the direction");
        // A moving centre trails the finger by exactly one radius: with the finger at x = 820 it
        // comes to 660, while a static one stays at 500.
        const Vector2 centre = isStatic ? press : press + Vector2{160, 0}; // 0.5 inch left of the finger
        ExpectNear(input->JoystickPosition(), centre, isStatic ? "a static centre stays" : "the centre is dragged",
                   1e-3f);

        // The finger is now 80 pixels from the centre, less than the 160 of the ring, so the
        // centre stays put in both modes and the deflection is 80 / 160 = 0.5.
        MoveTo(centre + Vector2{0, 80}); // a quarter inch above the centre: inside the ring
        ExpectNear(input->JoystickDirection(), {0, 0.5f}, "inside the ring the deflection is proportional");
    }
}

TEST_F(InputManagerTest, JoystickKeepsItsDirectionUntilTheNextPressOrLevelStart) {
    InputVariablesEditor& config = GameConfig::Instance()->Input;
    config.IsUseJoystick = true;
    config.Joystick.Radius = 0.5f;
    InputManager* input = MakeInput(0.0f);
    Press({500, 800});
    MoveTo({500, 800 + 320});
    Release();
    ExpectNear(input->JoystickDirection(), {0, 1}, "released: the direction stays");

    // Without reset, a new press continues the old deflection under the new finger.
    Press({100, 100});
    ExpectNear(input->JoystickDirection(), {0, 1}, "the old deflection continues");
    // The centre is placed so that the old direction still holds: finger minus direction times
    // radius, 100 - 1 * 160 = -60. It may lie outside the screen.
    ExpectNear(input->JoystickPosition(), {100, 100 - 160}, "the centre is a radius below the finger", 1e-3f);
    Release();

    // With reset, the new press starts almost centred, keeping the heading as a hint.
    config.Joystick.IsResetDirection = true;
    Press({300, 300});
    ExpectNear(input->JoystickPosition(), {300, 300 - 0.05f}, "0.05 pixel below the finger", 1e-4f);
    // The offset of 0.05 pixel over the 160-pixel radius gives 0.0003125: practically no
    // deflection, yet enough to keep a heading that can be normalized.
    ExpectNear(input->JoystickDirection(), {0, 0.05f / (320.0f * 0.5f)}, "a hint of the heading", 1e-7f);
    Release();

    GameManagerBase::OnLevelStarted.Raise();
    ExpectNear(input->JoystickDirection(), {0, 0}, "a level start clears the direction");
    ExpectNear(input->JoystickPosition(), {0, 0}, "and the centre");
    // With the direction cleared there is no heading left to hint at, so the 0.05 pixel offset
    // disappears as well.
    Press({300, 300});
    ExpectNear(input->JoystickPosition(), {300, 300}, "then a reset press centres exactly under the finger");
}

TEST_F(InputManagerTest, JoystickIsLeftAloneWithoutJoystickMode) {
    // Joystick mode stays at its default here, so the test depends on that default being off. The
    // 400-pixel move is a clear drag, which must still not touch the joystick values.
    InputManager* input = MakeInput(0.0f);
    Press({500, 800});
    MoveTo({900, 800});
    ExpectNear(input->JoystickDirection(), {0, 0}, "no joystick mode");
    ExpectNear(input->JoystickPosition(), {0, 0}, "no joystick mode");
}

TEST_F(InputManagerTest, PinchReportsSpreadChangesAndStartsOverWhenFingersChange) {
    InputManager* input = MakeInput(0.0f);
    // Touch support is switched on before the fingers go down, since the pinch is read from two
    // touches.
    Platform().SetTouchSupported(true);
    std::vector<float> zooms, deltas;
    // Records the order of the two events within a step: listeners get the total zoom before the
    // delta.
    std::vector<char> order;
    gametest::Listener<float> onZoom(InputManager::OnTouchZoom,
                                     [&](float z) { zooms.push_back(z), order.push_back('z'); });
    gametest::Listener<float> onDelta(InputManager::OnTouchZoomDelta,
                                      [&](float d) { deltas.push_back(d), order.push_back('d'); });
    Inject(Type::TouchDown, {400, 900}, 0);
    // The last argument tells the fingers apart. They start 200 pixels apart, the spread this
    // pinch is measured from.
    Inject(Type::TouchDown, {600, 900}, 1);
    Step();
    // A second still frame shows that nothing is raised by merely holding two fingers down, after
    // the start has been recorded.
    Step();
    EXPECT_TRUE(zooms.empty()) << "fingers down but still: no pinch change";

    Inject(Type::TouchMove, {600 + 64, 900}, 1); // spreading by 0.2 inch
    Step();
    ASSERT_EQ(zooms.size(), 1u);
    ASSERT_EQ(deltas.size(), 1u);
    // 64 pixels are 64 / 320 = 0.2 inch, divided by the density again to give 0.000625. On the
    // first change zoom and delta agree, as both count from the starting spread.
    EXPECT_NEAR(zooms[0], 0.2f / 320.0f, 1e-7f);
    EXPECT_NEAR(deltas[0], 0.2f / 320.0f, 1e-7f);
    EXPECT_EQ(order, (std::vector<char>{'z', 'd'}));

    Inject(Type::TouchMove, {600 + 64 + 32, 900}, 1); // a further 0.1 inch
    Step();
    ASSERT_EQ(zooms.size(), 2u);
    // The spread has grown by 96 pixels in total, 0.3 inch, of which 32 pixels, 0.1 inch, came in
    // this frame.
    EXPECT_NEAR(zooms[1], 0.3f / 320.0f, 1e-7f) << "the zoom counts from the pinch start";
    EXPECT_NEAR(deltas[1], 0.1f / 320.0f, 1e-7f) << "the delta from the previous frame";
    EXPECT_NEAR(input->TouchZoom(), 0.3f / 320.0f, 1e-7f);

    Inject(Type::TouchUp, {696, 900}, 1);
    Step();
    EXPECT_EQ(zooms.size(), 2u) << "lifting a finger raises nothing";
    // The values drop to zero without an event, so code that only listens is not told that the
    // pinch has ended.
    EXPECT_EQ(input->TouchZoom(), 0.0f);
    EXPECT_EQ(input->TouchZoomDelta(), 0.0f);

    // A new second finger starts a new pinch from its own spread.
    Inject(Type::TouchDown, {800, 900}, 2);
    // Finger 0 is still down at x = 400, so this step has to record 400 pixels as the new starting
    // spread before the move. Measured from the old 200, the next zoom would come out as 232 / 320
    // = 0.725 inch instead of 0.1.
    Step();
    Inject(Type::TouchMove, {800 + 32, 900}, 2);
    Step();
    ASSERT_EQ(zooms.size(), 3u);
    EXPECT_NEAR(zooms[2], 0.1f / 320.0f, 1e-7f);
}

TEST_F(InputManagerTest, KeysAndTheStickDriveInTheDirectionOfTheEquivalentDrag) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        Vector2 stick;
        Vector2 drag; // the equivalent finger drag, inches; zero: no driving
    };
    // Only directions are compared, so a drag of (1, 1) can stand for the stick at (0.3, 0.3).
    // That stick, about 0.42 long, drives, while the one about 0.18 long does not. In the last
    // case the stick points up but the right key decides.
    const std::vector<Case> cases = {
        {"W", {'w'}, {}, {0, 1}},
        {"down arrow", {engine::kKeyDown}, {}, {0, -1}},
        {"A and W", {'a', 'w'}, {}, {-1, 1}},
        {"D and A cancel", {'d', 'a'}, {}, {}},
        {"stick", {}, {0.6f, -0.8f}, {0.6f, -0.8f}},
        {"stick half way", {}, {0.3f, 0.3f}, {1, 1}},
        {"stick in its dead zone", {}, {0.1f, -0.15f}, {}},
        {"keys over the stick", {engine::kKeyRight}, {0.0f, 1.0f}, {1, 0}},
    };
    constexpr float kDpi = 320.0f;
    for (const Case& c : cases) {
        // The finger's drag, as the reference.
        NewScene();
        // Uneven sensitivity bends the direction: a drag of (-1, 1) becomes (-2, 3), about (-0.55,
        // 0.83) when normalized. Keys must be bent the same way, so plain diagonals would not
        // match.
        GameConfig::Instance()->Input.DragSensitivity = {2.0f, 3.0f};
        InputManager* input = MakeInput(kDpi);
        Vector2 byFinger;
        if (c.drag.SqrMagnitude() > 0.0f) {
            Press({500, 900});
            MoveTo(Vector2(500, 900) + c.drag * kDpi);
            // Read before Release, which zeroes the drag.
            byFinger = input->Drag();
            Release();
        }

        int downs = 0, ups = 0;
        // Attached after the reference drag, so the finger's own press and release are not
        // counted.
        gametest::Listener<Vector2> onDown(InputManager::OnInputDown, [&](Vector2) { ++downs; });
        gametest::Listener<> onUp(InputManager::OnInputUp, [&] { ++ups; });
        for (int key : c.keys) {
            engine::InputEvent e;
            e.Type = engine::InputEvent::eType::KeyDown;
            e.Key = key;
            Platform().Inject(e);
        }
        // Set in every case: for the cases driven by keys alone it is zero and leaves the stick
        // centred.
        Platform().SetGamepadStick(c.stick);
        // Several frames with the input held show that a drive raises its start once and not on
        // each frame.
        Step(3);
        const Vector2 byKeys = input->Drag();
        // Opposite keys and a stick in its dead zone must not even begin an input, so there is no
        // end to check either.
        if (c.drag.SqrMagnitude() == 0.0f) {
            EXPECT_EQ(downs, 0) << c.name;
            EXPECT_EQ(byKeys.SqrMagnitude(), 0.0f) << c.name;
            continue;
        }
        EXPECT_EQ(downs, 1) << c.name << ": driving starts once";
        EXPECT_TRUE(input->IsKeyDriving()) << c.name;
        // Normalized because a drive need not be as long as a one-inch drag; just the heading has
        // to agree.
        ExpectNear(byKeys.Normalized(), byFinger.Normalized(), c.name, 1e-4f);

        // A held key stays down until its KeyUp, so each key of the case is let go before the end
        // of the drive is checked.
        for (int key : c.keys) {
            engine::InputEvent e;
            e.Type = engine::InputEvent::eType::KeyUp;
            e.Key = key;
            Platform().Inject(e);
        }
        Platform().SetGamepadStick({});
        // The second frame would catch a release that is raised again while nothing is held.
        Step(2);
        EXPECT_EQ(ups, 1) << c.name << ": letting go ends the drive";
        EXPECT_EQ(input->Drag().SqrMagnitude(), 0.0f) << c.name;
    }
}
