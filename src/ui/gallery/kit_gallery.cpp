#include "ui/gallery/kit_gallery.h"

#include <QStandardItemModel>

#include "core/format/pkr_formatter.h"
#include "l10n/app_trans.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/cash_change.h"
#include "ui/kit/chip.h"
#include "ui/kit/empty_state.h"
#include "ui/kit/field.h"
#include "ui/kit/header.h"
#include "ui/kit/kpi_strip.h"
#include "ui/kit/layout.h"
#include "ui/kit/pill.h"
#include "ui/kit/table.h"

namespace kelvaro::ui {

namespace {

/// Phones as a stock page lists them. The names are what a user typed, so they stay as they are.
std::unique_ptr<QStandardItemModel> samplePhones() {
  struct Sample {
    const char* model;
    const char* imei;
    Rupees price;
    int status;
  };
  const Sample samples[] = {
      {"Galaxy A15, 128 GB", "356938035643809", 42'500, 0}, {"Redmi Note 13", "352099001761481", 51'999, 1},
      {"iPhone 12, 64 GB", "353918052365432", 118'000, 2},  {"Spark 20 Pro", "861234567890123", 33'750, 3},
      {"Vivo Y17s", "866543210987654", 36'200, 0},          {"<b>x</b>&y", "359876543210987", 2'650, 1},
  };
  const StatusPill pills[] = {{"In stock"_tr, PillTone::success},
                              {"Sold"_tr, PillTone::neutral},
                              {"Qist"_tr, PillTone::warning},
                              {"Returned"_tr, PillTone::danger}};
  auto model = std::make_unique<QStandardItemModel>(0, 5);
  for (const auto& sample : samples) {
    auto* name = new QStandardItem(QString::fromUtf8(sample.model));
    name->setData(QString::fromLatin1(sample.imei), TableRole::secondLine);
    auto* price = new QStandardItem(PkrFormatter::formatFull(sample.price));
    price->setData(QVariant::fromValue<qint64>(sample.price), TableRole::sortKey);
    const auto& pill = pills[sample.status];
    auto* status = new QStandardItem(pill.text);
    status->setData(static_cast<int>(pill.tone), TableRole::pillTone);
    auto* ticked = new QStandardItem;
    ticked->setData(sample.status == 1 ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    model->appendRow({name, price, status, ticked, new QStandardItem});
  }
  return model;
}

std::vector<TableColumn> phoneColumns() {
  return {{.title = "Phone"_tr, .flex = 3, .kind = CellKind::twoLines},
          {.title = "Price"_tr, .flex = 2, .kind = CellKind::amount},
          {.title = "Status"_tr, .width = 120, .kind = CellKind::pill},
          {.title = "Warranty"_tr, .width = 90, .kind = CellKind::tick},
          {.title = "", .width = 72, .kind = CellKind::actions, .sortable = false}};
}

}  // namespace

KitGallery::KitGallery(QWidget* parent) : QWidget(parent), model_(samplePhones()) {
  emptyModel_ = std::make_unique<QStandardItemModel>(0, 5);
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
      TableCard{.columns = phoneColumns(),
                .model = model_.get(),
                .minimumWidth = 760,
                .rowActions = {{.icon = Icon::edit, .tooltip = "Edit"_tr, .colour = colour::primary},
                               {.icon = Icon::trash, .tooltip = "Delete"_tr, .colour = colour::error}}},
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
          new CashChangeCalculator(2'650),
          Row{Stretch{}, Button{.label = "Cancel"_tr, .type = ButtonType::outlined},
              Button{.label = "Save"_tr, .icon = Icon::check}, Button{.label = "Saving"_tr, .loading = true},
              Button{.label = "Disabled"_tr, .enabled = false}}
              .gap(10),
      }
               .gap(18)},
  }
      .attachTo(this);
}

KitGallery::~KitGallery() = default;

}  // namespace kelvaro::ui
