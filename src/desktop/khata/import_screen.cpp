/*
 * Shows one stock import from the choice of a file to the write. The importer holds the state: its
 * changed signal leads to refresh(), which takes the page apart and builds it again from the
 * importer's error, file name and preview. The two table models are members of the page and are
 * refilled before the cards that show them are made. commit() checks the permission and writes,
 * and the finished signal then leaves the page.
 */
#include "desktop/khata/import_screen.h"

#include <QBoxLayout>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/format/pkr_formatter.h"
#include "core/interaction/user_prompts.h"
#include "core/navigation/routes.h"
#include "core/routing/app_navigator.h"
#include "desktop/khata/import_parts.h"
#include "l10n/app_trans.h"
#include "modules/khata/stock_import.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/header.h"
#include "ui/kit/layout.h"
#include "ui/kit/pill.h"
#include "ui/kit/table.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

// Trimmed, so that a missing brand or model leaves no stray space and a row with neither gives an
// empty name, which the skipped rows show as a dash.
QString phoneName(const ImportRow& row) {
  return (row.brand + u' ' + row.model).trimmed();
}

// The header row a file may have, named as the shop's suppliers name it; the same in every language.
QString columnsLine() {
  // clang-format off
  return u"Supplier, Brand, Model, IMEI, Condition, Purchase Price, Purchase Date, Color, Warranty, RAM, Storage, Quantity"_s;
  // clang-format on
}

}  // namespace

ImportScreen::ImportScreen(StockImport& import, UserPrompts& prompts, QWidget* parent)
    : QWidget(parent), importer_(import), prompts_(prompts) {
  using namespace ui;
  auto* host = new QWidget;
  parts_ = new QVBoxLayout(host);
  parts_->setContentsMargins({});
  parts_->setSpacing(metric::sectionGap);
  Page{Header{"importStock"_tr, "actionImportStockHint"_tr, Icon::upload}, host}.attachTo(this);
  changed_ = importer_.changed().connect([this] { refresh(); });
  finished_ = importer_.finished().connect([] {
    // When pop() returns false the navigator is reset to the khata list, so that a finished import
    // leaves the page either way.
    if (!AppNavigator::current().pop()) AppNavigator::current().resetTo(route::khata);
  });
  // The signal tells of later changes; the first state has to be drawn by hand.
  refresh();
}

ImportScreen::~ImportScreen() = default;

// Only the ownership moves here. The page goes on working through the reference it was constructed
// with.
void ImportScreen::own(std::unique_ptr<StockImport> import) {
  owned_ = std::move(import);
}

QString ImportScreen::error() const {
  return error_;
}

void ImportScreen::refresh() {
  using namespace ui;
  import_parts::clear(parts_);
  // The widgets behind these two pointers are now waiting for deletion. file_ is set again below
  // in each refresh, import_ only when the preview has ready rows, so callers must expect null.
  file_ = nullptr;
  import_ = nullptr;
  const bool busy = importer_.isBusy();
  error_ = importer_.error().value_or(QString());

  auto* intro = new QWidget;
  auto* introLayout = new QVBoxLayout(intro);
  introLayout->setContentsMargins({});
  introLayout->setSpacing(14);
  introLayout->addWidget(IconText{.icon = Icon::document, .text = "importIntro"_tr, .colour = colour::slate}.build());
  if (!error_.isEmpty()) introLayout->addWidget(import_parts::errorCard(error_));
  // Once a file is chosen its name replaces the label, and the same button picks another file.
  file_ = Button{.label = importer_.fileName().value_or("importChooseFile"_tr),
                 .icon = Icon::upload,
                 .onPress = [this] { importer_.pickFile(); },
                 .type = ButtonType::outlined,
                 .enabled = !busy}
              .build();
  introLayout->addWidget(file_);
  parts_->addWidget(Card{.content = intro}.build());

  // Emptied even when there is no preview, so that readyRows() and skippedRows() do not go on
  // telling of an earlier file.
  ready_.clear();
  skipped_.clear();
  if (const auto& preview = importer_.preview()) {
    parts_->addWidget(
        Row{import_parts::countBox("importReady"_tr, qsizetype(preview->ready.size()), colour::success),
            import_parts::countBox("importRejected"_tr, qsizetype(preview->rejected.size()), colour::error)}
            .gap(metric::rowGap)
            .build());
    if (const OptionalText notice = StockImport::unreadNotice(*preview)) {
      parts_->addWidget(IconText{.icon = Icon::info, .text = *notice, .colour = colour::warning}.build());
    }
    for (const ImportRow& row : preview->rejected) {
      auto* item = new QStandardItem("importRowLabel"_tr.trParams({{"row", qint64(row.row)}}) + u" · "_s +
                                     (phoneName(row).isEmpty() ? u"—"_s : phoneName(row)));
      // A row can break several rules at once; the reasons share one pill, parted by middle dots.
      QStringList reasons;
      for (const QString& key : row.errors) reasons << StockImport::describe(key);
      auto* why = new QStandardItem(reasons.join(u" · "_s));
      why->setData(static_cast<int>(PillTone::danger), TableRole::pillTone);
      skipped_.appendRow({item, why});
    }
    for (const ImportRow& row : preview->ready) {
      auto* item = new QStandardItem(phoneName(row));
      // The line reads IMEI, day and supplier, as in "356789012345678 · 05/03/2026 · City
      // Mobiles". A missing IMEI is said in words, while a missing supplier is left out together
      // with its dot.
      QString line = (row.imei.isEmpty() ? "noImei"_tr.tr() : row.imei) + u" · "_s +
                     QDateTime::fromMSecsSinceEpoch(row.buyDate.millisecondsSinceEpoch()).toString(u"dd/MM/yyyy"_s);
      if (!row.sellerName.isEmpty()) line += u" · "_s + row.sellerName;
      item->setData(line, TableRole::secondLine);
      auto* price = new QStandardItem(u"PKR "_s + PkrFormatter::formatNoPrefix(row.buyPrice));
      ready_.appendRow({item, price});
    }
    if (!preview->rejected.empty()) {
      parts_->addWidget(IconText{
          .icon = Icon::warning, .text = "importSkippedRows"_tr, .weight = Weight::bold, .colour = colour::error}
                            .build());
      // Sorting is off in both tables, so the rows keep the order in which the preview lists them
      // and can be compared with the file.
      parts_->addWidget(
          TableCard{.columns = {{.title = "Row"_tr, .flex = 2, .sortable = false},
                                {.title = "Why"_tr, .flex = 3, .kind = CellKind::pill, .sortable = false}},
                    .model = &skipped_,
                    .minimumWidth = 0}
              .build());
    }
    if (!preview->ready.empty()) {
      parts_->addWidget(IconText{
          .icon = Icon::checkCircle, .text = "importWillAdd"_tr, .weight = Weight::bold, .colour = colour::success}
                            .build());
      parts_->addWidget(
          TableCard{.columns = {{.title = "Phone"_tr, .flex = 3, .kind = CellKind::twoLines, .sortable = false},
                                {.title = "Price"_tr, .width = 160, .kind = CellKind::amount, .sortable = false}},
                    .model = &ready_,
                    .minimumWidth = 0}
              .build());
      // The count is that of the ready rows alone: with 12 ready and 3 rejected the button speaks
      // of 12. It is disabled while the importer is busy, so that a second press cannot start
      // another write.
      import_ = Button{.label = "importCommit"_tr.trParams({{"count", qint64(preview->ready.size())}}),
                       .icon = Icon::check,
                       .onPress = [this] { commit(); },
                       .fullWidth = true,
                       .background = QColor(colour::success),
                       .enabled = !busy}
                    .build();
      parts_->addWidget(import_);
    }
  }

  auto* help = Card{.content = Column{Text{.text = "importColumns"_tr, .weight = Weight::bold},
                                      Text{.text = columnsLine(), .size = 12.5},
                                      Text{.text = "importRules"_tr, .size = 12.5, .colour = colour::slate}}
                                   .gap(8),
                    .padding = 16}
                   .build();
  help->setTint(QColor(colour::lightBlue));
  parts_->addWidget(help);
  parts_->addStretch(1);
}

// Tells the three ways an import can fail: a missing permission, a write that throws and a refusal
// returned as an error. Success needs no word here, because the page is left through the finished
// signal.
void ImportScreen::commit() {
  if (Access::deny(permission::khataCreate, prompts_)) return;
  Result<qsizetype> added;
  try {
    // `added` is declared outside the try block because the refusal it may carry is read after it.
    added = importer_.commit();
  } catch (const std::exception&) {
    // The store refused the write: none of it was kept, and the rows can be imported again.
    prompts_.error("error"_tr, "somethingWentWrong"_tr);
    return;
  }
  // A locked day: said, so that the import is not taken for done.
  if (!added)
    prompts_.error(added.error().title.isEmpty() ? "Error"_tr.tr() : added.error().title, added.error().message);
}

}  // namespace kelvaro
