#pragma once

#include <QIcon>
#include <QWidget>
#include <functional>

class QLabel;
class QToolButton;

namespace kelvaro {

/// Three rounded lines in a square of `size`, at 18, 50 and 82 % of its height, the top one from a quarter of the
/// width, the middle one from the start and the bottom one from 45 %: the drawer's button.
QIcon menuLinesIcon(int size, const QColor& colour);

/// The white bar above the page: the drawer's menu button (narrow only), the back button on a sub-page, and the
/// breadcrumb of the path, of which the narrow layout shows the last element alone.
class TopBar final : public QWidget {
public:
  TopBar(std::function<void()> onBack, std::function<void()> onMenu, QWidget* parent = nullptr);

  void show(const QString& path, bool compact);
  /// The breadcrumb's texts, as shown.
  QStringList trail() const;
  bool showsBack() const;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QToolButton* menu_;
  QToolButton* back_;
  QWidget* crumbs_;
};

}  // namespace kelvaro
