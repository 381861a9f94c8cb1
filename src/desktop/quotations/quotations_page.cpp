/*
 * Shows the saved quotations with their figures, search, chips and row actions. The service holds
 * the list and the search text, while the page adds the chip's choice and cached item counts.
 * Changes to the list, the search or the day lead through one callback to refresh, which
 * recomputes figures, rows and empty state together. Showing the page runs reload, which has the
 * service load the list again first. Row actions turn a model row into its quotation and pass that
 * to the till, the document callback or the service.
 */
#include "desktop/quotations/quotations_page.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include "core/access/access.h"
#include "core/format/pkr_formatter.h"
#include "core/interaction/failed_writes.h"
#include "core/interaction/user_prompts.h"
#include "core/navigation/routes.h"
#include "desktop/quotations/quotation_rows.h"
#include "l10n/app_trans.h"
#include "modules/khata/pos_inbox.h"
#include "modules/quotation/quotation_service.h"
#include "platform/clock.h"
#include "ui/kit/button.h"
#include "ui/kit/chip.h"
#include "ui/kit/layout.h"
#include "ui/kit/register_page.h"
#include "ui/kit/table.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

QuotationScreen::QuotationScreen(QuotationsPageSources sources, QWidget* parent)
    : QWidget(parent), sources_(std::move(sources)), rows_(new QuotationRows) {
  using namespace ui;
  // The model was created without a parent, so the page takes ownership of it here.
  rows_->setParent(this);
  // The holder and its first chips must exist before the view is filled, as the view receives the
  // holder among its filters.
  chips_ = new PartHolder;
  showChips();
  view_ = RegisterView::fill(
      *this,
      {.title = "quotationTitle"_tr,
       .subtitle = "Quotes made at the till — print them, share them, or turn one into a sale."_tr,
       .icon = Icon::quote,
       .actions = {Button::action("Manual quotation"_tr, Icon::edit, [this] { sources_.open(route::quotationManual); })
                       .build(),
                   Button{.label = "New quotation"_tr,
                          .icon = Icon::cart,
                          .onPress = [this] { sources_.open(route::pos); },
                          .height = 44}
                       .build()},
       .search = {.hint = "searchQuotationsHint"_tr,
                  .onChange = [this](const QString& text) { sources_.quotations.setSavedSearch(text); },
                  .text = sources_.quotations.savedSearch().value()},
       .filters = {chips_},
       .table = {
           .columns = {{.title = "CUSTOMER"_tr, .flex = 3, .kind = CellKind::twoLines},
                       {.title = "DATE"_tr, .flex = 2},
                       {.title = "ITEMS"_tr, .flex = 1, .kind = CellKind::amount},
                       {.title = {}, .flex = 0, .width = 24, .sortable = false, .shownFrom = 760},
                       {.title = "STATUS"_tr, .flex = 2, .kind = CellKind::pill},
                       {.title = "TOTAL"_tr, .flex = 2, .kind = CellKind::amount},
                       {.title = "ACTION"_tr, .flex = 0, .width = 132, .kind = CellKind::actions, .sortable = false}},
           .model = rows_,
           .minimumWidth = 640,
           .rowActions = {{.icon = Icon::print,
                           .tooltip = "View / print / share"_tr,
                           .colour = colour::primary,
                           .run = [this](int row) { openDocument(row); }},
                          {.icon = Icon::cart,
                           .tooltip = "Open in the till to sell"_tr,
                           .colour = colour::success,
                           .run = [this](int row) { openInTill(row); },
                           .shownFor = [this](int row) { return !rows_->rowAt(row)->isManual; }},
                          {.icon = Icon::trash,
                           .tooltip = "Delete"_tr,
                           .colour = colour::error,
                           .run = [this](int row) { remove(row); }}},
           .onActivate = [this](int row) { openDocument(row); }}});

  // A hidden page skips the work of refreshing; showEvent catches up on whatever it missed.
  const auto follow = [this] {
    if (isVisible()) refresh();
  };
  watching_.push_back(sources_.quotations.saved().changed().connect(follow));
  watching_.push_back(sources_.quotations.savedSearch().changed().connect(follow));
  // Open and expired move with the days.
  watching_.push_back(Clock::newDay().connect(follow));
  reload();
}

// The connected callbacks capture this page, so they are cut before its members are destroyed.
QuotationScreen::~QuotationScreen() {
  for (Connection& connection : watching_) connection.disconnect();
}

void QuotationScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The search text belongs to the service and may have changed while the page was hidden, so the
  // field is brought in line. Signals are blocked meanwhile, or setting the text would be reported
  // back as if the user had typed it.
  if (QLineEdit* search = view_->searchEdit(); search && search->text() != sources_.quotations.savedSearch().value()) {
    const QSignalBlocker quiet(search);
    search->setText(sources_.quotations.savedSearch().value());
  }
  reload();
}

void QuotationScreen::reload() {
  // The branch shown may have changed since the list was loaded.
  sources_.quotations.reloadSaved();
  refresh();
}

// Rebuilds what the page shows from the service's current list without asking it to load again.
// Figures are taken from the whole list, rows from the searched list narrowed by the chip.
void QuotationScreen::refresh() {
  using namespace ui;
  const Records<SavedQuotation>& saved = sources_.quotations.saved().value();
  // The counts ask the service once per quotation, so they are worked out again only when the list
  // differs from the one last counted. Pressing a chip or typing a search reuses them.
  if (saved != countedFor_) {
    QHash<QString, int> counts;
    for (const Shared<SavedQuotation>& quotation : saved)
      counts.insert(quotation->clientId, sources_.quotations.itemCount(*quotation));
    rows_->setItemCounts(std::move(counts));
    countedFor_ = saved;
  }
  qsizetype open = 0;
  Rupees openValue = 0;
  // Search and chip don't affect these figures. With 10 quotations saved and 3 of them expired,
  // the open figure stays 7 and the value sums those 7, even while the expired chip shows 3 rows.
  for (const Shared<SavedQuotation>& quotation : saved) {
    if (quotation->isExpired()) continue;
    ++open;
    openValue += quotation->total;
  }
  view_->setFigures({
      {.label = "Quotations"_tr, .value = QString::number(saved.size()), .icon = Icon::quote},
      {.label = "quotationStatusOpen"_tr,
       .value = QString::number(open),
       .icon = Icon::checkCircle,
       .colour = QColor(colour::success),
       .hint = "Still valid"_tr},
      {.label = "Value of open quotes"_tr, .value = PkrFormatter::format(openValue), .icon = Icon::money},
  });

  Records<SavedQuotation> shown;
  for (const Shared<SavedQuotation>& quotation : sources_.quotations.filteredSaved()) {
    // The chip filters on top of the search; with all chosen neither test applies and each match
    // is kept.
    if ((show_ == Show::open && quotation->isExpired()) || (show_ == Show::expired && !quotation->isExpired())) {
      continue;
    }
    shown.push_back(quotation);
  }
  rows_->showRows(std::move(shown));
  // The whole list decides here, not the rows shown: an invitation to the till appears when
  // nothing is saved, and the message about no results is set otherwise, for a search or chip that
  // matches nothing.
  if (saved.empty()) {
    view_->setEmptyState({.icon = Icon::quote,
                          .title = "noQuotationsYet"_tr,
                          .message = "Add items at the till and press Quotation."_tr,
                          .action = Button{.label = "Open the till"_tr, .icon = Icon::cart, .onPress = [this] {
                                             sources_.open(route::pos);
                                           }}});
  } else {
    view_->setEmptyState({.icon = Icon::search, .title = "noSearchResults"_tr});
  }
}

// Builds a new row of chips with the current choice marked and gives it to the holder, which stays
// the same widget in the view's filters. It reads the choice when building, so a change of choice
// needs another call.
void QuotationScreen::showChips() {
  using namespace ui;
  auto* row = new QWidget;
  auto* flow = new FlowLayout(row);
  flow->setContentsMargins({});
  flow->setGap(8);
  for (const auto& [show, label] :
       {std::pair{Show::all, QString("All"_tr)}, std::pair{Show::open, QString("quotationStatusOpen"_tr)},
        std::pair{Show::expired, QString("Expired"_tr)}}) {
    // A chip that was pressed is made again with the others, so not from inside its press.
    flow->addWidget(Chip::choice(label, show_ == show, [this, show](bool) {
                      QTimer::singleShot(0, this, [this, show] { setShow(show); });
                    }).build());
  }
  chips_->setPart(row);
}

// The choice is stored first, because both calls after it read it.
void QuotationScreen::setShow(Show show) {
  show_ = show;
  showChips();
  refresh();
}

void QuotationScreen::openDocument(int row) {
  sources_.openDocument(*rows_->rowAt(row));
}

void QuotationScreen::openInTill(int row) {
  // A user who may not open the till hands nothing over: the lines would wait for whoever opens one next.
  if (!Access::canOpen(route::pos)) {
    sources_.prompts.error("No access"_tr, Access::deniedMessage());
    return;
  }
  // The quotation is put in the inbox before the route opens, so it is already waiting when the
  // till appears.
  sources_.inbox.load(*rows_->rowAt(row));
  sources_.open(route::pos);
}

// Asks first, then deletes. The wait for the answer may outlast the page or see the rows change,
// so everything needed afterwards is fetched before it: the id by value, because the row number
// may mean another quotation by then, and the prompts and service as references that don't go
// through the page.
QCoro::Task<> QuotationScreen::remove(int row) {
  const QString id = rows_->rowAt(row)->clientId;
  QPointer<QuotationScreen> page(this);
  UserPrompts& prompts = sources_.prompts;
  QuotationService& quotations = sources_.quotations;
  const bool confirmed = co_await prompts.confirm({.title = "Delete this quotation?"_tr,
                                                   .message = "This cannot be undone."_tr,
                                                   .confirmLabel = "Delete"_tr,
                                                   .destructive = true});
  if (!confirmed) co_return;
  bool deleted = false;
  // A failed write ends here, before the list is refreshed or success is announced.
  if (!tellingFailure(prompts, [&] { deleted = quotations.deleteSaved(id); })) co_return;
  // The deletion itself doesn't depend on the page still existing, but the refresh does. If the
  // page has gone, or the service reports nothing deleted, no success message follows.
  if (!page || !deleted) co_return;
  page->refresh();
  prompts.success("Deleted"_tr);
}

}  // namespace kelvaro
