#pragma once

#include <QAbstractButton>
#include <QString>
#include <functional>

#include "ui/theme/icon.h"

namespace kelvaro::ui {

/// A card of a launcher: the icon on a tile of its accent at 12 %, then the title in bold and a hint in grey, each
/// on one line and cut with "…". The whole card is a button; texts are translated by the caller.
class ActionCardView : public QAbstractButton {
public:
  ActionCardView(Icon icon, QRgb accent, QString title, QString hint, QWidget* parent = nullptr);

  const QString& hint() const { return hint_; }
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  /// Enter presses the card that has the focus, as Space does.
  void keyPressEvent(QKeyEvent* event) override;

private:
  Icon icon_;
  QRgb accent_;
  QString hint_;
  bool hovered_ = false;
};

struct ActionCard {
  Icon icon = Icon::none;
  QRgb accent = 0;
  QString title;
  QString hint;
  std::function<void()> onPress;

  ActionCardView* build() const;
};

}  // namespace kelvaro::ui
