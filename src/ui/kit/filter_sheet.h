#pragma once

#include <QColor>
#include <QString>
#include <functional>
#include <vector>

#include "ui/feedback/bottom_sheet.h"
#include "ui/theme/icon.h"

class QAbstractButton;

namespace kelvaro::ui {

/// A tile of the filter sheet: an icon, the label and, when selected, a tick; selected tiles are tinted blue.
QAbstractButton* filterTile(const QString& label, Icon icon, bool selected, std::function<void()> onTap,
                            QColor iconColour = QColor(0xFF1565C0));

/// A fully rounded quick-filter chip with an icon, filled with its colour when selected.
QAbstractButton* iconFilterChip(const QString& label, Icon icon, QColor colour, bool selected,
                                std::function<void()> onTap);

/// Lays `sheet` out as every sheet of filters reads: its title with "Clear all" (which runs `onClearAll`) and a close
/// button, then `body` scrolling under them, and "Done" at the foot. Returns "Clear all", for the sheet to show only
/// while a filter is chosen. The texts are shown as given.
QAbstractButton* layOutFilterSheet(BottomSheet& sheet, const QString& title, QWidget* body,
                                   std::function<void()> onClearAll);

/// The sheet of filter options, risen from the window's bottom edge: tiles two to a row, an optional sort control
/// below them, "Clear all" while a filter is chosen, and "Done" at the foot. Each pick is reported at once, so the
/// page filters while the sheet stays open.
class FilterSheet : public BottomSheet {
public:
  struct Option {
    QString label;
    Icon icon = Icon::filter;
  };

  /// `allIndex` is the option that means no filter. Texts are shown as given.
  FilterSheet(QString title, QString sectionLabel, std::vector<Option> options, int allIndex, int current,
              std::function<void(int index)> onSelect, QWidget* sort = nullptr, QWidget* parent = nullptr);

  int current() const { return current_; }
  /// Whether "Clear all" is offered: a filter other than the all option is chosen.
  bool offersClearAll() const;
  void pick(int index);
  void clearAll() { pick(allIndex_); }

private:
  void refresh();

  std::vector<Option> options_;
  int allIndex_;
  int current_;
  std::function<void(int)> onSelect_;
  QWidget* tiles_;
  QAbstractButton* clearAll_;
};

/// Opens the filter sheet over `parent` and returns at once; the sheet deletes itself when closed. Values are
/// compared with ==.
template <class Value>
FilterSheet* showOptionsFilterSheet(QWidget* parent, const QString& sectionLabel,
                                    std::function<void(const Value&)> onSelect,
                                    const std::vector<std::tuple<Value, QString, Icon>>& options, const Value& all,
                                    const Value& current, const QString& title, QWidget* sort = nullptr) {
  std::vector<FilterSheet::Option> shown;
  std::vector<Value> values;
  int allIndex = -1;
  int currentIndex = -1;
  for (const auto& [value, label, icon] : options) {
    if (value == all) allIndex = static_cast<int>(values.size());
    if (value == current) currentIndex = static_cast<int>(values.size());
    shown.push_back({label, icon});
    values.push_back(value);
  }
  auto* sheet = new FilterSheet(
      title, sectionLabel, std::move(shown), allIndex, currentIndex,
      [values, onSelect = std::move(onSelect)](int index) {
        if (onSelect) onSelect(values[static_cast<std::size_t>(index)]);
      },
      sort, parent);
  sheet->setAttribute(Qt::WA_DeleteOnClose);
  sheet->open();
  return sheet;
}

}  // namespace kelvaro::ui
