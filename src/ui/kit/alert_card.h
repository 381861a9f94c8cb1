#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "ui/theme/icon.h"

class QGridLayout;

namespace kelvaro::ui {

class PushButton;

/// The banner above a page's content that draws attention to one fact. One row from 560 px inside its padding,
/// else the tile, text and close on one line and the action on its own below.
class AlertCardView : public QWidget {
public:
  struct Content {
    QColor colour;
    Icon icon = Icon::info;
    QString title;
    std::optional<QString> figure;
    QString message;
    std::optional<QString> actionLabel;
    std::function<void()> onAction;
    std::function<void()> onDismiss;
    std::function<void()> onTap;
    /// False leaves out the close mark: a notice that must stay while it applies.
    bool closable = true;
  };

  explicit AlertCardView(Content content, QWidget* parent = nullptr);

  bool isWide() const { return wide_; }
  /// Whether the chevron stands in for the action: no action label, but a tap does something.
  bool showsChevron() const { return !content_.actionLabel && content_.onTap; }
  QWidget* closeButton() const { return close_; }
  QWidget* messageLabel() const { return message_; }

  static constexpr int wideFrom = 560;
  static constexpr int horizontalPadding = 29;

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  void arrange(bool wide);

  Content content_;
  QGridLayout* grid_;
  QWidget* tile_;
  QWidget* texts_;
  QWidget* message_;
  PushButton* action_ = nullptr;
  QWidget* chevron_ = nullptr;
  QWidget* close_;
  bool wide_ = false;
  bool arranged_ = false;
};

/// An alert card. Texts are the program's own, translated by the caller; the figure is shown as given.
struct AlertCard {
  AlertCardView::Content content;
  AlertCardView* build() const { return new AlertCardView(content); }
};

}  // namespace kelvaro::ui
