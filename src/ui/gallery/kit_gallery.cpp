/*
 * Fills one page with the kit's widgets over made-up data, so that their looks can be compared
 * side by side. The sample models are made first and kept as members, because the tables, the card
 * grid and the supplier drop-down are given plain pointers to them. One phone model feeds both the
 * table in the shell and the card grid, an empty one brings up the empty state, and a short one
 * feeds the table outside the shell. The filter sheet and the toast are not part of the page: each
 * appears when its method is called.
 */
#include "ui/gallery/kit_gallery.h"

#include <QStandardItemModel>
#include <QVBoxLayout>

#include "core/format/pkr_formatter.h"
#include "l10n/app_localizer.h"
#include "l10n/app_trans.h"
#include "ui/charts/trend_chart.h"
#include "ui/feedback/window_prompts.h"
#include "ui/kit/alert_card.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/card_grid.h"
#include "ui/kit/cash_change.h"
#include "ui/kit/chip.h"
#include "ui/kit/controls.h"
#include "ui/kit/date_field.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/empty_state.h"
#include "ui/kit/field.h"
#include "ui/kit/filter_sheet.h"
#include "ui/kit/gradient_header.h"
#include "ui/kit/header.h"
#include "ui/kit/hero_close_button.h"
#include "ui/kit/kpi_strip.h"
#include "ui/kit/layout.h"
#include "ui/kit/number_input.h"
#include "ui/kit/pill.h"
#include "ui/kit/responsive_row.h"
#include "ui/kit/shell_scope.h"
#include "ui/kit/sort_controls.h"
#include "ui/kit/stat_tile.h"
#include "ui/kit/table.h"
#include "ui/theme/brand_mark.h"

namespace kelvaro::ui {

namespace {

/// Phones as a stock page lists them. The names are what a user typed, so they stay as they are.
std::unique_ptr<QStandardItemModel> samplePhones() {
  // One row of sample data. status is an index into pills below, so it has to stay within 0 to 3;
  // a larger number would read past the end of that array.
  struct Sample {
    const char* model;
    const char* imei;
    Rupees price;
    int status;
  };
  // The last name holds markup characters on purpose of the sample: a widget that took names for
  // rich text would show a bold x in place of the tags.
  const Sample samples[] = {
      {"Galaxy A15, 128 GB", "356938035643809", 42'500, 0}, {"Redmi Note 13", "352099001761481", 51'999, 1},
      {"iPhone 12, 64 GB", "353918052365432", 118'000, 2},  {"Spark 20 Pro", "861234567890123", 33'750, 3},
      {"Vivo Y17s", "866543210987654", 36'200, 0},          {"<b>x</b>&y", "359876543210987", 2'650, 1},
  };
  // The order is what gives a status its meaning: Redmi Note 13 has status 1 and so gets "Sold" in
  // the neutral tone. A new pill belongs at the end, or the samples' numbers have to change with
  // it.
  const StatusPill pills[] = {{"In stock"_tr, PillTone::success},
                              {"Sold"_tr, PillTone::neutral},
                              {"Qist"_tr, PillTone::warning},
                              {"Returned"_tr, PillTone::danger}};
  // Starts with no rows and five columns, the number that phoneColumns() describes and that each
  // appended row fills.
  auto model = std::make_unique<QStandardItemModel>(0, 5);
  for (const auto& sample : samples) {
    auto* name = new QStandardItem(QString::fromUtf8(sample.model));
    name->setData(QString::fromLatin1(sample.imei), TableRole::secondLine);
    auto* price = new QStandardItem(PkrFormatter::formatFull(sample.price));
    // The text is for reading and the number for sorting. Sorted as text, "PKR 118,000" would come
    // before "PKR 42,500", because 1 comes before 4.
    price->setData(QVariant::fromValue<qint64>(sample.price), TableRole::sortKey);
    const auto& pill = pills[sample.status];
    auto* status = new QStandardItem(pill.text);
    // The cell's text and its tone come from the same pill but travel separately, the tone as a
    // plain int under its own role.
    status->setData(static_cast<int>(pill.tone), TableRole::pillTone);
    auto* ticked = new QStandardItem;
    // Ticks the sold phones only, here Redmi Note 13 and the last sample, so that the column shows
    // both states.
    ticked->setData(sample.status == 1 ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    // The model takes ownership of the items. The fifth is empty, since its column holds the row's
    // buttons and no data, but it keeps the row as long as the others.
    model->appendRow({name, price, status, ticked, new QStandardItem});
  }
  return model;
}

std::vector<TableColumn> phoneColumns() {
  // The columns go by position and must keep the order in which samplePhones() appends its items:
  // name, price, status, tick, actions. Moving one here without moving its item would put, say,
  // the price's text into a pill. The last column has no data to compare, so it cannot be sorted.
  return {{.title = "Phone"_tr, .flex = 3, .kind = CellKind::twoLines},
          {.title = "Price"_tr, .flex = 2, .kind = CellKind::amount},
          {.title = "Status"_tr, .width = 120, .kind = CellKind::pill},
          {.title = "Warranty"_tr, .width = 90, .kind = CellKind::tick},
          {.title = "", .width = 72, .kind = CellKind::actions, .sortable = false}};
}

/// Suppliers as a purchase form offers them: what the shop typed, so shown as it is.
std::unique_ptr<QStandardItemModel> sampleSuppliers() {
  auto model = std::make_unique<QStandardItemModel>();
  for (const char* name : {"City Mobiles", "Hafeez Centre Traders", "Karachi Phone House", "Star Communications"}) {
    // The name is the item's text and the phone its second line, the same shape that
    // PartyNameField::offer() gives its rows.
    auto* item = new QStandardItem(QString::fromUtf8(name));
    item->setData(QStringLiteral("0300-1234567"), TableRole::secondLine);
    model->appendRow(item);
  }
  return model;
}

QWidget* phoneGrid(QAbstractItemModel* model) {
  // Paints one phone on its card. The name takes the top 22 pixels, the second line the next 18,
  // and the price is held to the bottom 24, so a face less than 64 high would make the texts
  // overlap.
  auto* grid = new CardGrid(220, 96, [](QPainter& painter, const QRectF& face, const QModelIndex& row) {
    painter.setFont(textFont(14, Weight::semiBold));
    painter.setPen(QColor(colour::ink));
    // Set once, before the first text, and in force for all three, so that names, numbers and
    // prices are drawn the same way on a page that runs from right to left.
    painter.setLayoutDirection(Qt::LeftToRight);
    // drawText() takes the string as plain characters, so the sample with tags and an ampersand
    // appears just as it was typed.
    painter.drawText(QRectF(face.left(), face.top(), face.width(), 22), Qt::AlignLeft | Qt::AlignVCenter,
                     row.data().toString());
    painter.setFont(textFont(12));
    painter.setPen(QColor(colour::slate));
    painter.drawText(QRectF(face.left(), face.top() + 22, face.width(), 18), Qt::AlignLeft | Qt::AlignVCenter,
                     row.data(TableRole::secondLine).toString());
    // The grid hands over one index per card, while the price lies in column 1 of the same row, so
    // it is fetched through the model. This is the formatted text, not the number kept for
    // sorting.
    const auto price = row.model()->index(row.row(), 1).data().toString();
    painter.setFont(textFont(15, Weight::extraBold));
    painter.setPen(QColor(colour::primary));
    // Measured up from the lower edge: on a face that runs from 0 to 76 the price stands between
    // 52 and 76, however much room is left above it.
    painter.drawText(QRectF(face.left(), face.bottom() - 24, face.width(), 24), Qt::AlignLeft | Qt::AlignVCenter,
                     price);
  });
  grid->setModel(model);
  return grid;
}

/// The widget as it stands inside the desktop shell, where a table keeps its table form.
QWidget* asInShell(QWidget* widget) {
  auto* holder = new QWidget;
  // The mark goes on the holder before the widget is put in, so a widget that looks through its
  // parents on being added already finds it. The holder has no margins and so adds no space of its
  // own.
  DesktopShellScope::mark(*holder);
  auto* layout = new QVBoxLayout(holder);
  layout->setContentsMargins({});
  layout->addWidget(widget);
  return holder;
}

}  // namespace

KitGallery::KitGallery(QWidget* parent) : QWidget(parent), model_(samplePhones()) {
  // Has the same five columns as the filled model but no rows, which is the case that the table's
  // emptyState is for.
  emptyModel_ = std::make_unique<QStandardItemModel>(0, 5);
  auto few = samplePhones();
  // Keeps the first two phones: with six sample rows this removes four, starting at row 2.
  // Counting from rowCount() keeps it right when samples are added.
  few->removeRows(2, few->rowCount() - 2);
  fewModel_ = std::move(few);
  suppliers_ = sampleSuppliers();
  // Made ahead of the page because its share is set by a call after construction, which does not
  // fit into the nested expression below.
  auto* progress = new ProgressBar;
  progress->setShare(0.62);
  QStringList months;
  // Months count from 1. The six names pair up with the six values in each series of the trend
  // chart, so a longer range needs more values there too. The profit values are income less costs,
  // 820,000 - 640,000 = 180,000 in the first month, and have to follow when either changes.
  for (int month = 1; month <= 6; ++month) months += AppLocalizer::monthShort(month);
  // One expression describes the page from top to bottom, and attachTo() at its end puts it into
  // this widget. Several sample figures depend on each other and should be changed together: the
  // chips' 960, 240 and 48 add up to the 1,248 phones in the strip, and the ring's 620,000,
  // 410,000 and 180,000 add up to the 1,210,000 passed for its label, which is also the last
  // month's income.
  Page{
      Header{"Phones"_tr,
             "Every phone in the shop, in stock and sold"_tr,
             Icon::phone,
             {Button::action("Print"_tr, Icon::print, {}), Button::action("Share"_tr, Icon::share, {}),
              Button{.label = "Add phone"_tr, .icon = Icon::add, .height = 44, .radius = 12}}},
      KpiStrip{{{.label = "In stock"_tr, .value = "1,248", .icon = Icon::phone},
                {.label = "Stock value"_tr,
                 .value = PkrFormatter::formatFull(48'250'000),
                 .icon = Icon::wallet,
                 .colour = QColor(colour::secondary)},
                {.label = "Sold today"_tr, .value = "17", .icon = Icon::cart, .colour = QColor(colour::success)},
                {.label = "Qist due"_tr,
                 .value = PkrFormatter::formatFull(385'400),
                 .icon = Icon::money,
                 .colour = QColor(colour::warning),
                 .hint = "12 customers"_tr}}},
      Card{Flow{Chip::filter("All"_tr, 1'248, true, {}), Chip::filter("In stock"_tr, 960, false, {}),
                Chip::filter("Sold"_tr, 240, false, {}), Chip::filter("Qist"_tr, 48, false, {}),
                SearchField{.hint = "Search by model or IMEI"_tr}}
               .align(Qt::AlignBottom | Qt::AlignLeading),
           14},
      asInShell(TableCard{.columns = phoneColumns(),
                          .model = model_.get(),
                          .minimumWidth = 760,
                          .rowActions = {{.icon = Icon::edit, .tooltip = "Edit"_tr, .colour = colour::primary},
                                         {.icon = Icon::trash, .tooltip = "Delete"_tr, .colour = colour::error}}}
                    .build()),
      TableCard{.columns = phoneColumns(),
                .model = emptyModel_.get(),
                .emptyState = EmptyState{.icon = Icon::inbox,
                                         .title = "No phones yet"_tr,
                                         .message = "Phones you buy or add by hand are listed here."_tr,
                                         .action = Button{.label = "Add phone"_tr, .icon = Icon::add}}
                                  .build()},
      Card{Column{
          Row{TextField{.label = "Customer name"_tr, .hint = "Full name"_tr, .leadingIcon = Icon::person},
              TextField{.label = "Mobile number"_tr,
                        .hint = "03XX-XXXXXXX"_tr,
                        .text = "0300-12",
                        .leadingIcon = Icon::phone,
                        .error = "Enter 11 digits"_tr}}
              .align(Qt::AlignTop),
          TextArea{.label = "Note"_tr, .hint = "Anything the next person should know"_tr},
          new CashChangeCalculator(2'650),
          Row{Stretch{}, Button{.label = "Cancel"_tr, .type = ButtonType::outlined},
              Button{.label = "Save"_tr, .icon = Icon::check}, Button{.label = "Saving"_tr, .loading = true},
              Button{.label = "Disabled"_tr, .enabled = false}}
              .gap(10),
      }
               .gap(18)},
      AlertCard{{.colour = QColor(colour::warning),
                 .icon = Icon::warning,
                 .title = "Slow-moving stock"_tr,
                 .figure = QString("PKR 1,240,000"),
                 .message = "18 phones have been in stock for more than 60 days."_tr,
                 .actionLabel = QString("Review"_tr),
                 .onDismiss = [] {}}},
      HalfHalf{
          .left = {Card{Column{
              Row{new BrandMark(40), Stretch{}, standardSort(ListSort::dateNewest, {}).build()},
              standardSort(ListSort::nameAsc, {}, SortLook::chips).build(),
              Dropdown{.label = "Supplier"_tr,
                       .hint = "Choose a supplier or type a new one"_tr,
                       .model = suppliers_.get(),
                       .typeable = true},
              Dropdown{.label = "Pay by"_tr,
                       .entries = {{"Cash"_tr, "cash"}, {"Bank Transfer"_tr, "bank"}},
                       .current = "cash"},
              DateField{.label = "Purchase date"_tr, .date = QDate(2025, 12, 1)},
              new NumberInput("Price"_tr, price_, {.digits = 12}),
          }
                            .gap(16)}},
          .right = {Card{Column{
              Row{new Switch("Print receipt"_tr, true, {}), Stretch{}, new Stepper(2, 1, 9, {})},
              new SegmentedChoice({"Day"_tr, "Week"_tr, "Month"_tr}, 1, {}),
              new RadioTiles({{"Cash sale"_tr, "Paid in full now"_tr}, {"Qist"_tr, "Paid in instalments"_tr}}, 0, {}),
              progress,
              StatRow{{{.label = "Cheques due"_tr, .amount = 4, .colour = QColor(colour::primary), .isCount = true},
                       {.label = "Payables"_tr, .amount = 186'500, .colour = QColor(colour::error)}}},
              new TwoWaySwitch(true,
                               {.label = "Money in"_tr, .icon = Icon::arrowDown, .colour = QColor(colour::success)},
                               {.label = "Money out"_tr, .icon = Icon::arrowUp, .colour = QColor(colour::error)}, {}),
              Button::gradient("Sign in"_tr, Icon::lock, {}),
          }
                             .gap(16)}}},
      Card{Row{new TrendChart(
                   months,
                   {{.label = "Income"_tr,
                     .colour = QColor(colour::success),
                     .values = {820'000, 910'000, 760'000, 1'050'000, 990'000, 1'210'000}},
                    {.label = "Costs (Goods + Expenses)"_tr,
                     .colour = QColor(colour::error),
                     .values = {640'000, 700'000, 690'000, 810'000, 760'000, 880'000}}},
                   TrendSeries{.label = "Profit"_tr, .values = {180'000, 210'000, 70'000, 240'000, 230'000, 330'000}}),
               new RingChart({{"Cash"_tr, QColor(colour::success), 620'000},
                              {"Bank Transfer"_tr, QColor(colour::primary), 410'000},
                              {"Qist"_tr, QColor(colour::warning), 180'000}},
                             "Sales"_tr, PkrFormatter::formatFull(1'210'000))}
               .stretch(0, 3)
               .stretch(1, 1)
               .align(Qt::AlignTop)},
      new GradientHeaderView({.title = "Cheques"_tr,
                              .subtitle = "Cheques you gave and received"_tr,
                              .icon = Icon::receipt,
                              .actions = {new HeroCloseButton},
                              .stats = {{"4", "Due this week"_tr}, {"PKR 186,500", "To pay"_tr}},
                              .search = HeaderSearchRow{.hint = "Search cheques"_tr, .activeFilters = 2}}),
      phoneGrid(model_.get()),
      // The same table as it shows outside the shell, in a dialog or a page of its own: a card per row.
      TableCard{.columns = phoneColumns(),
                .model = fewModel_.get(),
                .rowActions = {{.icon = Icon::edit, .tooltip = "Edit"_tr, .colour = colour::primary},
                               {.icon = Icon::trash, .tooltip = "Delete"_tr, .colour = colour::error}}},
  }
      .attachTo(this);
}

// Defined here, where QStandardItemModel and WindowPrompts are complete types: a unique_ptr needs
// the full type to delete what it owns, and a forward declaration would not do.
KitGallery::~KitGallery() = default;

FilterSheet* KitGallery::showSampleFilterSheet() {
  // Local to this method, since it serves only as the type of the sheet's options. Each value is
  // paired below with the label and icon that stand for it.
  enum class Status { all, inStock, sold, qist, returned };
  return showOptionsFilterSheet<Status>(this, "Status"_tr, {},
                                        {{Status::all, "All"_tr, Icon::inbox},
                                         {Status::inStock, "In stock"_tr, Icon::phone},
                                         {Status::sold, "Sold"_tr, Icon::cart},
                                         {Status::qist, "Qist"_tr, Icon::money},
                                         {Status::returned, "Returned"_tr, Icon::refresh}},
                                        Status::all, Status::inStock, "Filter phones"_tr,
                                        standardSort(ListSort::dateNewest, {}).build());
}

void KitGallery::showSampleToast() {
  // Made at the first toast and kept, so later calls reuse the same prompts, and a gallery that
  // shows no toast makes none.
  if (!prompts_) prompts_ = std::make_unique<WindowPrompts>(this);
  // The action's handler is empty: pressing "Print" runs no code of the gallery, and the button is
  // there for its looks.
  prompts_->show({.kind = ToastKind::success,
                  .title = "Sale saved"_tr,
                  .message = "Invoice INV-100245 is ready to print."_tr,
                  .action = ToastAction{.label = "Print"_tr, .handler = [] {}}});
}

}  // namespace kelvaro::ui
