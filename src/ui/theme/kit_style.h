#pragma once

#include <QProxyStyle>

namespace kelvaro::ui {

/// The program's style over Fusion: every menu in the kit's look (a white panel with the input border, rows 40 px
/// high in the kit's face, the row under the pointer tinted, the chosen one ticked), and drop-down lists that open
/// below their field rather than over it. Scroll bars keep Fusion's look.
class KitStyle final : public QProxyStyle {
public:
  explicit KitStyle(QStyle* base);

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override;
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override;
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
  /// A scroll bar is drawn once for each size, position and state, and copied from then on.
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override;
};

/// Dims the window under every modal dialog while it is open, so that a white dialog stands out from the white
/// cards behind it. Installed once on the application by `applyTheme`.
class DialogScrims final : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

/// What every control of the kit does alike, on every page, installed once on the application by `applyTheme`:
/// Enter presses the button that has the focus as Space does, and a drop-down or a spin field takes the wheel only
/// while it has the focus; otherwise the wheel scrolls what holds it.
class KitInput final : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace kelvaro::ui
