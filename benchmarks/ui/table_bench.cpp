/*
 * Measures how long the kit's table card takes to show and to scroll when its model holds 1,000 or
 * 100,000 invoices. Both benchmarks build a model in memory, put it in a register page on a window
 * kept off the screen, and paint that window into an image. The model must outlive the page, which
 * is given its address.
 */
#include <QAbstractTableModel>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include "support/ratios.h"
#include "ui/kit/header.h"
#include "ui/kit/layout.h"
#include "ui/kit/shell_scope.h"
#include "ui/kit/table.h"

namespace kelvaro::bench {
namespace {

/// Invoices as a register page holds them: texts made once when the data change, read as the rows are painted.
class InvoiceModel final : public QAbstractTableModel {
public:
  explicit InvoiceModel(int rows) {
    rows_.reserve(static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i) {
      // The texts follow from `i` alone, so repeated runs paint the same rows: row 7 is
      // INV-100007, Customer 7, 0300-1000049, a total of 1,259, and due, since 7 % 3 is 1.
      // Customers repeat after 5,000 rows.
      rows_.push_back({QStringLiteral("INV-%1").arg(100'000 + i), QStringLiteral("Customer %1").arg(i % 5'000),
                       QStringLiteral("0300-%1").arg(1'000'000 + i * 7 % 9'000'000),
                       QStringLiteral("PKR %L1").arg(1'000 + i * 37 % 250'000), i % 3 == 0});
    }
  }
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
  }
  int columnCount(const QModelIndex& /*parent*/ = {}) const override { return 5; }
  // Expects a valid index, as the row is not checked. Column 4 has no data of its own; it stands
  // for the card's `rowActions`.
  QVariant data(const QModelIndex& index, int role) const override {
    const auto& row = rows_[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
      case 0:
        return role == Qt::DisplayRole ? QVariant(row.number) : QVariant();
      case 1:
        if (role == Qt::DisplayRole) return row.customer;
        return role == ui::TableRole::secondLine ? QVariant(row.phone) : QVariant();
      case 2:
        return role == Qt::DisplayRole ? QVariant(row.total) : QVariant();
      case 3:
        if (role == Qt::DisplayRole) return row.paid ? QStringLiteral("Paid") : QStringLiteral("Due");
        return role == ui::TableRole::pillTone
                   ? QVariant(static_cast<int>(row.paid ? ui::PillTone::success : ui::PillTone::warning))
                   : QVariant();
      default:
        return {};
    }
  }

private:
  struct Row {
    QString number;
    QString customer;
    QString phone;
    QString total;
    bool paid;
  };
  std::vector<Row> rows_;
};

std::vector<ui::TableColumn> invoiceColumns() {
  return {{.title = "Invoice", .width = 120},
          {.title = "Customer", .flex = 2, .kind = ui::CellKind::twoLines},
          {.title = "Total", .kind = ui::CellKind::amount},
          {.title = "Status", .width = 110, .kind = ui::CellKind::pill},
          {.title = "", .width = 80, .kind = ui::CellKind::actions, .sortable = false}};
}

/// A register page: a header and the table card, in a 1360 × 840 window.
struct RegisterPage {
  explicit RegisterPage(InvoiceModel& model) {
    using namespace ui;
    // A register page stands in the desktop shell, where the table card keeps its table form.
    DesktopShellScope::mark(host);
    page =
        Page{
            Header{"Invoices", "Every sale of the shop", Icon::receipt, {}},
            TableCard{
                .columns = invoiceColumns(),
                .model = &model,
                .rowActions = {{.icon = Icon::print, .tooltip = "Print"}, {.icon = Icon::edit, .tooltip = "Edit"}}},
        }
            .attachTo(&host);
    host.resize(1360, 840);
    // Set before `show`, so that the widgets are laid out and count as visible without a window
    // appearing.
    host.setAttribute(Qt::WA_DontShowOnScreen);
    host.show();
  }

  /// Paints what the window shows, as the screen would get it.
  void paintFrame() {
    frame.fill(Qt::white);
    QPainter painter(&frame);
    host.render(&painter);
  }

  QWidget host;
  QWidget* page = nullptr;
  QImage frame{1360, 840, QImage::Format_ARGB32_Premultiplied};
};

void tableShow(benchmark::State& state) {
  InvoiceModel model(static_cast<int>(state.range(0)));
  // The page is built and torn down inside the timed loop but the model outside it, so making the
  // rows' texts is not counted.
  for (auto _ : state) {
    RegisterPage page(model);
    page.paintFrame();
    benchmark::DoNotOptimize(page.frame.constBits());
  }
}

void tableScroll(benchmark::State& state) {
  InvoiceModel model(static_cast<int>(state.range(0)));
  RegisterPage page(model);
  // Painting once here keeps the work of the first frame out of the timed loop.
  page.paintFrame();
  auto* bar = static_cast<QScrollArea*>(page.page)->verticalScrollBar();
  int step = 0;
  for (auto _ : state) {
    // A turn of the wheel, somewhere in the first thousand rows.
    bar->setValue((++step * 120) % qMax(1, qMin(bar->maximum(), 40'000)));
    page.paintFrame();
    benchmark::DoNotOptimize(page.frame.constBits());
  }
}

BENCHMARK(tableShow)->Name("kit/table_show")->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(tableScroll)->Name("kit/table_scroll")->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// These names are the registered ones plus the argument, so a change to a `Name` or an `Arg` above
// must be repeated here.
const bool compared = compareAtEnd("kit/table_show/100000", "kit/table_show/1000", 1.5) &&
                      compareAtEnd("kit/table_scroll/100000", "kit/table_scroll/1000", 1.5);

}  // namespace
}  // namespace kelvaro::bench
