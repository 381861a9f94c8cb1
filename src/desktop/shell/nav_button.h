#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>
#include <QVariantAnimation>

namespace kelvaro {

/// A row of the sidebar's blue panel: an icon of the icon face (a ligature or a code point) and a label, tinted
/// when active or hovered. Compact it shows the icon alone, centred, with the label as its tooltip.
class NavButton : public QAbstractButton {
public:
  enum class Trailing { none, arrowDown, arrowUp, chevrons };

  NavButton(QString icon, const QString& label, QWidget* parent = nullptr);

  void setActive(bool active);
  void setNested(bool nested);
  void setCompact(bool compact);
  void setTrailing(Trailing trailing);
  /// The icon and label in this colour instead of white.
  void setTint(const QColor& colour);
  /// A small dot of the tint at the icon's top corner, for the rail.
  void setDot(bool dot);
  /// The icon in full white though not active, as a closed group that holds the active entry.
  void setHighlighted(bool highlighted);
  bool isActive() const { return active_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

private:
  QString icon_;
  bool active_ = false;
  bool nested_ = false;
  bool compact_ = false;
  bool hovered_ = false;
  bool dot_ = false;
  bool highlighted_ = false;
  Trailing trailing_ = Trailing::none;
  QColor tint_;
  qreal turn_ = 0;  // the expander's chevron: 0 pointing down (closed), 1 up (open)
  QVariantAnimation* turning_ = nullptr;
};

}  // namespace kelvaro
