#include <gtest/gtest.h>

#include "desktop/startup/splash_view.h"

namespace kelvaro {
namespace {

TEST(Splash, TheLogoSpringsInThenBreathesAndTheTextFollows) {
  const SplashFrame start = SplashFrame::at(0);
  EXPECT_DOUBLE_EQ(start.logoOpacity, 0);
  EXPECT_DOUBLE_EQ(start.logoScale, 0.6);
  EXPECT_DOUBLE_EQ(start.textOpacity, 0);
  EXPECT_DOUBLE_EQ(start.textLift, 0.3);
  EXPECT_DOUBLE_EQ(SplashFrame::at(300).textOpacity, 0) << "the text waits 300 ms";

  const SplashFrame settled = SplashFrame::at(900);
  EXPECT_DOUBLE_EQ(settled.logoOpacity, 1);
  EXPECT_DOUBLE_EQ(settled.textOpacity, 1);
  EXPECT_DOUBLE_EQ(settled.textLift, 0);
  // The pulse: at its size when the spring ends, largest 1.8 s later, back again after 3.6 s.
  EXPECT_NEAR(SplashFrame::at(700).logoScale, 1.0, 1e-9);
  EXPECT_NEAR(SplashFrame::at(2500).logoScale, 1.08, 1e-9);
  EXPECT_NEAR(SplashFrame::at(4300).logoScale, 1.0, 1e-9);
  // The circles drift out and back: 30 up over 6 s, 40 down over 8 s.
  EXPECT_NEAR(SplashFrame::at(6000).driftUp, -30, 1e-9);
  EXPECT_NEAR(SplashFrame::at(12000).driftUp, 0, 1e-9);
  EXPECT_NEAR(SplashFrame::at(8000).driftDown, 40, 1e-9);
}

TEST(Splash, AnimatesOnlyWhileShown) {
  SplashView splash;
  EXPECT_FALSE(splash.isAnimating());
  splash.show();
  EXPECT_TRUE(splash.isAnimating());
  splash.hide();
  EXPECT_FALSE(splash.isAnimating()) << "a hidden splash costs nothing";
}

}  // namespace
}  // namespace kelvaro
