#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QToolButton;

namespace kelvaro {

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
