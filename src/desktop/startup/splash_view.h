#pragma once

#include <QElapsedTimer>
#include <QWidget>

#include "desktop/auth/auth_layout.h"

class QVariantAnimation;

namespace kelvaro {

/// How the splash looks at one moment of its animation.
struct SplashFrame {
  /// How far the two pairs of soft circles have drifted, in pixels: up and back over 6 s, down and back over 8 s.
  qreal driftUp = 0;
  qreal driftDown = 0;
  /// The logo fades in and springs from 0.6 to its size over 700 ms, then breathes up to 1.08 and back every 3.6 s.
  qreal logoOpacity = 0;
  qreal logoScale = 0.6;
  /// The name and tagline fade in and rise into place over 600 ms, from 300 ms on; `textLift` is the share of their
  /// height they still stand below it.
  qreal textOpacity = 0;
  qreal textLift = 0.3;

  /// The frame `elapsedMs` after the splash first showed.
  static SplashFrame at(qint64 elapsedMs);
};

/// The product's logo, name and tagline on the brand's gradient, moving gently: what the window shows while the
/// store opens. It animates only while shown.
class SplashView : public AuthBackdrop {
public:
  /// The animation runs from `startedAt`, so a splash that takes over from another carries on where it was.
  explicit SplashView(QElapsedTimer startedAt = {}, QWidget* parent = nullptr);

  /// Whether the animation runs now.
  bool isAnimating() const;

protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  QElapsedTimer startedAt_;
  QVariantAnimation* clock_;
};

/// The page of "/": the splash, which after 400 ms from when it was first shown decides where the user belongs and
/// opens that page in place of itself. When it is gone by then, nothing is opened.
class SplashPage final : public SplashView {
public:
  /// `shownSince` runs from when the splash was first drawn.
  explicit SplashPage(QElapsedTimer shownSince, QWidget* parent = nullptr);
};

}  // namespace kelvaro
