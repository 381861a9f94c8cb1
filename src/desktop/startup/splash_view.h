#pragma once

#include <QElapsedTimer>
#include <QWidget>

#include "desktop/auth/auth_layout.h"

namespace kelvaro {

/// The product's logo, name and tagline on the brand's gradient: what the window shows while the store opens.
class SplashView : public AuthBackdrop {
public:
  explicit SplashView(QWidget* parent = nullptr);
};

/// The page of "/": the splash, which after 400 ms from when it was first shown decides where the user belongs and
/// opens that page in place of itself. When it is gone by then, nothing is opened.
class SplashPage final : public SplashView {
public:
  /// `shownSince` runs from when the splash was first drawn.
  explicit SplashPage(QElapsedTimer shownSince, QWidget* parent = nullptr);
};

}  // namespace kelvaro
