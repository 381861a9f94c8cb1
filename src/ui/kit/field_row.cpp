/*
 * Lays fields out in a flow layout that picks its column count from the width it is given.
 */
#include "ui/kit/field_row.h"

#include <QWidget>

#include "ui/kit/layout.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

QWidget* fieldRow(const std::vector<QWidget*>& fields, int breakpoint) {
  auto* row = new QWidget;
  auto* layout = new FlowLayout(row);
  layout->setContentsMargins({});
  layout->setGap(metric::rowGap);
  const int count = static_cast<int>(fields.size());
  // Three fields with a breakpoint of 600 stand in three columns at 600 px and in one at 599.
  layout->setColumns([count, breakpoint](int width) { return width >= breakpoint ? count : 1; });
  layout->setAlignment(Qt::AlignTop | Qt::AlignLeading);
  for (QWidget* field : fields) {
    layout->addWidget(field);
    layout->itemAt(layout->count() - 1)->setAlignment(Qt::AlignTop);
  }
  return row;
}

QWidget* shownRow(std::vector<QWidget*> fields, int breakpoint) {
  // Nulls go first, since `fieldRow` counts every entry as a column and adds it unchecked.
  std::erase(fields, nullptr);
  return fields.empty() ? nullptr : fieldRow(fields, breakpoint);
}

}  // namespace kelvaro::ui
