#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "ui/kit/pill.h"
#include "ui/kit/table.h"
#include "ui/kit/table_rows.h"

namespace kelvaro::ui {

/// A line of a to-do list: the mark that ticks it done or open again, its title, struck through in grey once done,
/// the line under it, and a small badge after it. Texts as shown: the caller translates its own.
struct TickRow {
  bool done = false;
  QString title;
  QString below;
  /// None for no badge.
  QString badge;
  PillTone badgeTone = PillTone::neutral;
};

/// The line of a to-do that names its customer: the name, or `nameless` when there is none, and " · " and the
/// phone when there is one; empty when both are blank.
QString customerLine(const std::optional<QString>& name, const std::optional<QString>& phone, const QString& nameless);

/// The rows of a to-do list as a table model: the mark (a click or Space on it calls `onTick` with the row and
/// changes nothing itself: the list is shown again once the record has changed), the title with its line below,
/// the badge, where the list has badges, and the row actions. `columns` gives the table's columns to match.
class TickRows final : public TableRows<TickRow> {
public:
  TickRows(bool badges, std::function<void(int row)> onTick)
      : TableRows(badges ? 4 : 3), badges_(badges), onTick_(std::move(onTick)) {}

  /// The columns: the mark, the title, the badge (`badgeWidth` wide; left out when 0) and the actions.
  static std::vector<TableColumn> columns(const QString& title, int badgeWidth, int actionsWidth);

  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
  bool badges_;
  std::function<void(int row)> onTick_;
};

}  // namespace kelvaro::ui
