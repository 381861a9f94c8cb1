/*
 * Turns the text of a chosen file into a preview held in `result_`, and saves its ready rows on
 * request. `pick` and `read` bring the text in, `parse` combines it with the shop's contacts and
 * the default side into either a result or an error, and `commit` hands the ready rows to the
 * store. `refresh` rebuilds the widgets from the fields, so a changed field shows only after it
 * has run. `busy_` keeps a pick and a commit from overlapping, and `alive_` tells a suspended
 * `pick` whether the page still exists.
 */
#include "desktop/customers/party_import_screen.h"

#include <QBoxLayout>
#include <QFileInfo>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/interaction/sync_trigger.h"
#include "core/interaction/user_prompts.h"
#include "core/services/dovra_service.h"
#include "core/services/store_boxes.h"
#include "desktop/khata/import_parts.h"
#include "l10n/app_trans.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/chip.h"
#include "ui/kit/header.h"
#include "ui/kit/layout.h"
#include "ui/kit/table.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

// These words are compared with a row's type and passed to the parser, so they stay untranslated;
// the labels shown are translated separately.
const QString customer = u"customer"_s;
const QString supplier = u"supplier"_s;
/// The rows of each list shown; the rest are counted.
constexpr std::size_t shownRows = 50;

}  // namespace

PartyImportScreen::PartyImportScreen(DovraService& dovra, const Observable<QString>& shopId, UserPrompts& prompts,
                                     SyncTrigger& sync, FileSystem& files, QWidget* parent)
    : QWidget(parent),
      dovra_(dovra),
      shopId_(shopId),
      prompts_(prompts),
      sync_(sync),
      files_(files),
      defaultType_(customer) {
  using namespace ui;
  // `parts_` must exist before `refresh`, which empties and fills it. The heading lies outside
  // this layout, so it stays while the content below is rebuilt.
  auto* host = new QWidget;
  parts_ = new QVBoxLayout(host);
  parts_->setContentsMargins({});
  parts_->setSpacing(metric::sectionGap);
  Page{Header{"Import Customers & Suppliers"_tr, "From a CSV file"_tr, Icon::upload}, host}.attachTo(this);
  refresh();
}

// `pick` holds its own share of the flag, so it can still read false here after the page's members
// are gone.
PartyImportScreen::~PartyImportScreen() {
  *alive_ = false;
}

void PartyImportScreen::setDefaultType(const QString& type) {
  if (type == defaultType_) return;
  defaultType_ = type;
  // With text held, the rows must be parsed again, because the side of an untyped row is settled
  // in parsing. Without text only the chips have to change.
  if (!text_.isEmpty()) {
    parse();
  } else {
    refresh();
  }
}

QCoro::Task<> PartyImportScreen::pick() {
  if (busy_) co_return;
  setBusy(true);
  // Copied into the coroutine before it suspends: once the page is destroyed, `alive_` itself can
  // no longer be read, but this copy can.
  const std::shared_ptr<bool> alive = alive_;
  try {
    const std::optional<QString> path =
        co_await prompts_.chooseFileToOpen({.title = "Pick a CSV file"_tr, .filter = u"CSV (*.csv *.txt)"_s});
    // The page may have been closed while the chooser was open, so nothing of it is touched before
    // this test. The handler below needs the same test, since the wait itself can end in an
    // exception.
    if (!*alive) co_return;
    // Malformed bytes read as replacement characters, so that the rest of the file still comes through.
    if (path) read(QFileInfo(*path).fileName(), QString::fromUtf8(files_.read(*path)));
  } catch (const std::exception&) {
    if (!*alive) co_return;
    // A failed file read happens before `read` runs, so the text, name and preview of an earlier
    // file stay, shown together with this message.
    error_ = "That file could not be read."_tr;
  }
  // Reached after success, failure and a dismissed chooser alike, otherwise the buttons would stay
  // disabled. A dismissed chooser leaves the earlier preview as it was.
  setBusy(false);
}

void PartyImportScreen::read(const QString& name, const QString& text) {
  text_ = text;
  fileName_ = name;
  parse();
}

void PartyImportScreen::parse() {
  const QString shop = shopId_.value();
  Records<ContactEntry> contacts;
  // An empty shop id lets the contacts of every shop through; otherwise only those of the current
  // shop go to the parser.
  for (Shared<ContactEntry> contact : dovra_.box(boxes::contacts).records()) {
    if (shop.isEmpty() || contact->shopId == shop) contacts.push_back(std::move(contact));
  }
  PartyImportResult parsed = PartyImport::parse(text_, contacts, defaultType_);
  if (parsed.isEmpty()) {
    // The old result is dropped along with the message, so that rows of an earlier file can't be
    // imported under the new file's name.
    result_.reset();
    error_ = "No rows were found in that file."_tr;
  } else {
    result_ = std::move(parsed);
    error_.clear();
  }
  refresh();
}

void PartyImportScreen::commit() {
  // The right is checked at the write itself, because `refresh` enables the import button without
  // looking at rights.
  if (Access::deny(permission::customersCreate, prompts_)) return;
  if (busy_ || !result_ || result_->ready.empty()) return;
  setBusy(true);
  // Taken now because the result is gone by the time the success message is shown.
  const qsizetype count = qsizetype(result_->ready.size());
  try {
    PartyImport::save(dovra_, result_->ready, shopId_.value(), Clock::now());
  } catch (const std::exception&) {
    // Nothing was written: the preview stays, to be imported again.
    prompts_.error("error"_tr, "somethingWentWrong"_tr);
    setBusy(false);
    return;
  }
  // Sync starts only once the save has returned without an exception.
  sync_.triggerSync();
  result_.reset();
  fileName_.reset();
  // Set directly instead of through `setBusy`, so that one rebuild covers the dropped result, the
  // cleared name and the idle state.
  busy_ = false;
  refresh();
  prompts_.success("Imported"_tr, QString::number(count));
}

void PartyImportScreen::setBusy(bool busy) {
  busy_ = busy;
  refresh();
}

void PartyImportScreen::refresh() {
  using namespace ui;
  // The buttons belong to the content removed here, so their pointers are reset at once; `import_`
  // stays null unless a result is shown.
  import_parts::clear(parts_);
  file_ = nullptr;
  import_ = nullptr;

  auto* choose = new QWidget;
  auto* chooseLayout = new QVBoxLayout(choose);
  chooseLayout->setContentsMargins({});
  chooseLayout->setSpacing(12);
  chooseLayout->addWidget(Text{.text = "Choose the file"_tr, .size = 15, .weight = Weight::bold}.build());
  chooseLayout->addWidget(
      IconText{.icon = Icon::document,
               .text = "Columns: name (required), phone, type (customer or supplier), cnic, address, notes."_tr,
               .colour = colour::slate}
          .build());
  // A chip also reports being deselected, which is ignored: the side changes only through the chip
  // that becomes selected.
  const auto side = [this](const QString& type, const QString& label) {
    return Chip::choice(label, defaultType_ == type,
                        [this, type](bool selected) {
                          if (selected) setDefaultType(type);
                        })
        .build();
  };
  auto* sides = new QWidget;
  auto* flow = new FlowLayout(sides);
  flow->setContentsMargins({});
  flow->setGap(metric::rowGap);
  flow->addWidget(side(customer, "Rows without a type are customers"_tr));
  flow->addWidget(side(supplier, "Rows without a type are suppliers"_tr));
  chooseLayout->addWidget(sides);
  // The task returned by `pick` is not awaited; a QCoro task starts at once and runs on by itself.
  file_ = Button{.label = fileName_.value_or("Pick a CSV file"_tr),
                 .icon = Icon::upload,
                 .onPress = [this] { pick(); },
                 .type = ButtonType::outlined,
                 .enabled = !busy_,
                 .loading = busy_}
              .build();
  chooseLayout->addWidget(file_);
  if (!error_.isEmpty()) chooseLayout->addWidget(import_parts::errorCard(error_));
  parts_->addWidget(Card{.content = choose}.build());

  // The two models are members that outlast each rebuild, so the rows of the previous preview must
  // be emptied before new ones are added.
  ready_.clear();
  skipped_.clear();
  if (result_) {
    parts_->addWidget(
        Row{import_parts::countBox("Ready to import"_tr, qsizetype(result_->ready.size()), colour::success),
            import_parts::countBox("Skipped"_tr, qsizetype(result_->skipped.size()), colour::error)}
            .gap(metric::rowGap)
            .build());

    // Limits the preview only: `commit` saves the whole ready list, including rows not shown here.
    for (std::size_t i = 0; i < result_->ready.size() && i < shownRows; ++i) {
      const PartyRow& row = result_->ready[i];
      auto* item = new QStandardItem(row.name);
      item->setData((row.phone.isEmpty() ? u"—"_s : row.phone) + u" · "_s +
                        (row.type == supplier ? "Supplier"_tr : "Customer"_tr),
                    TableRole::secondLine);
      ready_.appendRow(item);
    }
    parts_->addWidget(IconText{
        .icon = Icon::checkCircle, .text = "Will be imported"_tr, .weight = Weight::bold, .colour = colour::success}
                          .build());
    // A result may hold skipped rows alone. The page then says so, and the import button below is
    // shown but disabled.
    if (result_->ready.empty()) {
      parts_->addWidget(Text{.text = "Nothing to import."_tr, .colour = colour::slate}.build());
    } else {
      parts_->addWidget(
          TableCard{.columns = {{.title = "Name"_tr, .flex = 3, .kind = CellKind::twoLines, .sortable = false}},
                    .model = &ready_,
                    .minimumWidth = 0}
              .build());
      // With 120 ready rows the table shows 50 and this line reads "+ 70 more".
      if (result_->ready.size() > shownRows) {
        parts_->addWidget(Text{.text = u"+ "_s + QString::number(result_->ready.size() - shownRows) + u' ' + "more"_tr,
                               .colour = colour::slate}
                              .build());
      }
    }

    if (!result_->skipped.empty()) {
      for (std::size_t i = 0; i < result_->skipped.size() && i < shownRows; ++i) {
        const PartyRow& row = result_->skipped[i];
        // The row's own number is shown, not its place in this list, so that the user can find it
        // in the file even when the name is missing.
        auto* item = new QStandardItem("Row"_tr + u' ' + QString::number(row.row) + u": "_s +
                                       (row.name.isEmpty() ? u"—"_s : row.name));
        // The parser's reason is a translation key, turned into the user's language here.
        item->setData(AppTrans::translate(row.error.value_or(QString())), TableRole::secondLine);
        skipped_.appendRow(item);
      }
      parts_->addWidget(
          IconText{.icon = Icon::warning, .text = "Skipped rows"_tr, .weight = Weight::bold, .colour = colour::error}
              .build());
      parts_->addWidget(
          TableCard{.columns = {{.title = "Row"_tr, .flex = 3, .kind = CellKind::twoLines, .sortable = false}},
                    .model = &skipped_,
                    .minimumWidth = 0}
              .build());
    }

    import_ = Button{.label = "Import"_tr + u' ' + QString::number(result_->ready.size()),
                     .icon = Icon::check,
                     .onPress = [this] { commit(); },
                     .fullWidth = true,
                     .background = QColor(colour::success),
                     .enabled = !busy_ && !result_->ready.empty(),
                     .loading = busy_}
                  .build();
    parts_->addWidget(import_);
  }
  parts_->addStretch(1);
}

}  // namespace kelvaro
