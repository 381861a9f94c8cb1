#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QAbstractButton;

namespace kelvaro::ui {

/// The white, flat bar across the top of a page that stands on its own: a back button when the page can go back,
/// the title in bold at the start, the actions at the end, and a hairline below. The title is translated by the
/// caller.
class AppBar final : public QWidget {
public:
  static constexpr int barHeight = 60;

  /// Without `onBack` there is no back button.
  AppBar(const QString& title, std::function<void()> onBack, std::vector<QWidget*> actions = {},
         QWidget* parent = nullptr);

  QString title() const { return title_; }
  QAbstractButton* backButton() const { return back_; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QString title_;
  QAbstractButton* back_ = nullptr;
};

}  // namespace kelvaro::ui
