#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>

#include "ui/theme/icon.h"

class QPainter;

namespace kelvaro {
struct PhoneRecord;
}

namespace kelvaro::ui {

enum class PillTone { success, neutral, warning, danger, info };

/// The colour of a tone.
QRgb toneColour(PillTone tone);

/// Paints a pill at the start of `box` (its end in Urdu), vertically centred: the tone's colour at 12 %, a dot (or
/// `icon`), the text. Shrinks the text to fit when `box` is narrower than the pill. Returns the width painted.
qreal paintPill(QPainter& painter, const QRectF& box, const QString& text, PillTone tone, bool mirrored,
                Icon icon = Icon::none);
/// The width a pill of `text` needs.
qreal pillWidth(const QString& text, Icon icon = Icon::none);

/// A pill as a widget of its own.
class PillView : public QWidget {
public:
  PillView(QString text, PillTone tone, QWidget* parent = nullptr);
  QSize sizeHint() const override;
  /// A pill is never squeezed below its text: a long line beside it wraps instead.
  QSize minimumSizeHint() const override { return sizeHint(); }
  const QString& text() const { return text_; }
  PillTone tone() const { return tone_; }
  /// Shown in place of the dot.
  void setIcon(Icon icon);
  /// Makes the pill a button: a click, Space or Enter runs `handler`. `tooltip` names it for assistive tools too.
  void onTap(std::function<void()> handler, const QString& tooltip);

protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  QString text_;
  PillTone tone_;
  Icon icon_ = Icon::none;
  std::function<void()> tap_;
};

/// A status pill. The text is the program's own, translated by the caller.
struct StatusPill {
  QString text;
  PillTone tone = PillTone::neutral;

  /// The status of one phone: returned (not sold again), sold on instalments not yet paid, in stock, or sold.
  static StatusPill forPhone(const PhoneRecord& phone);

  PillView* build() const { return new PillView(text, tone); }
};

}  // namespace kelvaro::ui
