#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "ui/kit/empty_state.h"
#include "ui/kit/kpi_strip.h"
#include "ui/kit/table.h"

class QLabel;
class QVBoxLayout;

namespace kelvaro::ui {

class PushButton;

/// A register of records: the page header with its actions, the key figures, a bar of filters, the table with the
/// count of its rows below it, and an empty state in its place while it has no rows. The page that holds it sets
/// the figures, the count and the empty state at each refresh; texts are translated by that page.
class RegisterView : public QWidget {
public:
  struct Parts {
    QString title;
    QString subtitle;
    Icon icon = Icon::receipt;
    std::vector<QWidget*> actions;
    /// The filter bar's controls, in order. "Clear" follows them while a filter is active.
    std::vector<QWidget*> filters;
    std::function<void()> onClear;
    TableCard table;
  };

  explicit RegisterView(Parts parts, QWidget* parent = nullptr);

  void setFigures(std::vector<KpiItem> figures);
  /// The line under the table, as given.
  void setCount(const QString& text);
  void setEmptyState(const EmptyState& state);
  /// Offers "Clear" while a filter is active.
  void setFiltered(bool filtered);

  TableCardView* table() const { return table_; }
  PushButton* clearButton() const { return clear_; }
  QLabel* countLabel() const { return count_; }

private:
  TableCardView* table_ = nullptr;
  PushButton* clear_ = nullptr;
  QLabel* count_ = nullptr;
  QVBoxLayout* figures_ = nullptr;
  QVBoxLayout* empty_ = nullptr;
};

}  // namespace kelvaro::ui
