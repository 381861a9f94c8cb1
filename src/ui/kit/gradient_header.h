#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "ui/theme/icon.h"

class QAbstractButton;

namespace kelvaro::ui {

/// The search row under a gradient header: the search box, a filter button, and a red badge with the number of
/// filters in force when there are any.
struct HeaderSearchRow {
  QString hint;
  std::function<void(const QString&)> onChanged;
  std::function<void()> onFilter;
  int activeFilters = 0;

  QWidget* build() const;
};

/// The head of a page that stands on its own: a blue gradient panel with the page's tile, title and subtitle, its
/// actions and a close button, then optional figures and a search row. Texts are translated by the caller.
class GradientHeaderView : public QWidget {
public:
  struct Content {
    QString title;
    QString subtitle;
    Icon icon = Icon::dashboard;
    std::vector<QWidget*> actions;
    /// Value and caption of each figure box.
    std::vector<std::pair<QString, QString>> stats;
    std::optional<HeaderSearchRow> search;
    /// None leaves the close button out.
    std::function<void()> onClose;
  };

  explicit GradientHeaderView(Content content, QWidget* parent = nullptr);

  QAbstractButton* closeButton() const { return close_; }
  /// Shows other figures in the boxes made at the start (as many as there were), and another number of filters in
  /// force on the filter button, leaving the search as it is.
  void setStats(const std::vector<std::pair<QString, QString>>& stats);
  void setActiveFilters(int active);

  /// A small square white-tinted button with a white icon.
  static QAbstractButton* roundButton(Icon icon, const QString& tooltip, std::function<void()> onTap);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QAbstractButton* close_ = nullptr;
  std::vector<QWidget*> statBoxes_;
  QAbstractButton* filter_ = nullptr;
};

}  // namespace kelvaro::ui
