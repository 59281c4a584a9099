// A window asked larger than the screen opens scaled down to fit, keeping its shape.
#include <gtest/gtest.h>

#include "engine/platform/Window.h"

TEST(FitWindowToScreen, ScalesDownKeepingTheAspectRatio) {
    struct Case {
        int width, height, screenWidth, screenHeight, fitWidth, fitHeight;
    };
    for (auto c : {Case{1280, 720, 1920, 1080, 1280, 720}, // fits: unchanged
                   {1920, 1080, 1920, 1080, 1920, 1080},   // exactly the screen
                   {1080, 1920, 1280, 800, 450, 800},      // portrait phone on a laptop: height decides
                   {720, 1280, 1280, 800, 450, 800},
                   {3840, 1080, 1920, 1080, 1920, 540}, // too wide: width decides
                   {1280, 720, 0, 0, 1280, 720},        // screen unknown: unchanged
                   {4000, 3, 100, 100, 100, 1}}) {      // never below one pixel
        int w = c.width, h = c.height;
        engine::FitWindowToScreen(w, h, c.screenWidth, c.screenHeight);
        EXPECT_EQ(w, c.fitWidth) << c.width << "x" << c.height << " on " << c.screenWidth << "x" << c.screenHeight;
        EXPECT_EQ(h, c.fitHeight) << c.width << "x" << c.height << " on " << c.screenWidth << "x" << c.screenHeight;
    }
}
