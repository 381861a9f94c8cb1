/*
 * Runs the repairs page: a searchable, sortable table of tickets, a side panel for the form and a
 * dialog for one ticket. The notifier holds the search, sort, status filter and tickets; the page
 * passes input to it and redraws from its state in refresh. Pressing a row opens the dialog, whose
 * actions lead back here to edit, move, cancel or delete. One form at a time lives in the side
 * panel, and formKey_ records which ticket it is for.
 */
#include "desktop/repairs/repairs_page.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include "core/interaction/failed_writes.h"
#include "core/interaction/user_prompts.h"
#include "desktop/repairs/repair_detail_dialog.h"
#include "desktop/repairs/repair_form.h"
#include "desktop/repairs/repair_rows.h"
#include "l10n/app_trans.h"
#include "modules/repairs/repairs_notifier.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/chip.h"
#include "ui/kit/layout.h"
#include "ui/kit/register_page.h"
#include "ui/kit/table.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

/// The status chips, in their order, with their labels as the shop reads them.
const std::vector<std::pair<QString, QString>>& statusChips() {
  static const std::vector<std::pair<QString, QString>> chips{
      {RepairsState::openFilter, u"Open"_s},      {RepairsState::allFilter, u"All"_s},
      {repair_status::received, u"Received"_s},   {repair_status::inProgress, u"In progress"_s},
      {repair_status::completed, u"Completed"_s}, {repair_status::delivered, u"Delivered"_s},
      {repair_status::cancelled, u"Cancelled"_s},
  };
  return chips;
}

// One ticket takes the singular, every other count the plural, so 0 reads "0 open tickets on the
// bench."
QString openSubtitle(int open) {
  return open == 1 ? "@n open ticket on the bench."_tr.trParams({{"n", open}})
                   : "@n open tickets on the bench."_tr.trParams({{"n", open}});
}

}  // namespace

DesktopRepairsPage::DesktopRepairsPage(RepairsPageSources sources, QWidget* parent)
    : QWidget(parent), sources_(std::move(sources)), rows_(new RepairRows) {
  using namespace ui;
  // The model was made without a parent, so this ties its lifetime to the page.
  rows_->setParent(this);
  const RepairsState& state = sources_.repairs.state();

  // Both holders go into the view below and are filled later: the chips whenever the filter
  // changes, the form when it is opened.
  chips_ = new PartHolder;
  formHolder_ = new PartHolder;
  view_ = RegisterView::fill(
      *this,
      {.title = "Repair Tickets"_tr,
       .subtitle = openSubtitle(state.openCount()),
       .icon = Icon::build,
       .actions = {Button::action("New ticket"_tr, Icon::add, [this] { openForm(nullptr); }).build()},
       .search = {.hint = "Search customer, phone, device"_tr,
                  .onChange = [this](const QString& text) { sources_.repairs.setSearch(text); },
                  .text = state.searchQuery},
       .filters = {chips_},
       .sort = {.onChange = [this](const ListSort& sort) { sources_.repairs.setSort(sort); }, .current = state.sort},
       .onClear =
           [this] {
             // The view's own controls are reset first, then the state the notifier keeps. The
             // status comes last because setStatusFilter also refreshes the page.
             view_->resetFilters();
             sources_.repairs.setSearch({});
             setStatusFilter(RepairsState::openFilter);
           },
       .table = {.columns = {{.title = "CUSTOMER"_tr, .flex = 3, .kind = CellKind::twoLines},
                             {.title = "DEVICE"_tr, .flex = 2},
                             {.title = "RECEIVED"_tr, .flex = 2},
                             {.title = "STATUS"_tr, .flex = 2, .kind = CellKind::pill},
                             {.title = "COST"_tr, .flex = 2, .kind = CellKind::amount}},
                 .model = rows_,
                 .minimumWidth = 560,
                 .onActivate = [this](int row) { openDetail(row); }},
       .side = formHolder_,
       .sideWidth = 400,
       .sideBreakpoint = 1000,
       .sideAbove = true});
  // The width is set on the box around the search field, not on the field inside it.
  if (QLineEdit* search = view_->searchEdit()) search->parentWidget()->setFixedWidth(260);
  view_->setEmptyState({.icon = Icon::build, .title = "No repair tickets found"_tr});
  view_->setSideShown(false);

  // Changes that arrive while the page is hidden are skipped; showEvent refreshes and so catches
  // up on them.
  changed_ = sources_.repairs.changed().connect([this] {
    if (isVisible()) refresh();
  });
  refresh();
}

DesktopRepairsPage::~DesktopRepairsPage() {
  // The connected function captures this page, so the connection must not outlast it.
  changed_.disconnect();
}

void DesktopRepairsPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The kept search, which a sign-out may have cleared meanwhile.
  if (QLineEdit* search = view_->searchEdit(); search && search->text() != sources_.repairs.state().searchQuery) {
    // Without this the text written below would come back as a typed search. Text that already
    // matches is left alone, as setting it would move the cursor to the end.
    const QSignalBlocker quiet(search);
    search->setText(sources_.repairs.state().searchQuery);
  }
  refresh();
}

void DesktopRepairsPage::refresh() {
  const RepairsState& state = sources_.repairs.state();
  const int open = state.openCount();
  view_->setSubtitle(openSubtitle(open));
  rows_->showRows(state.tickets());
  // The open filter is the page's resting state, so it does not count as filtered while "All"
  // does. A search of blanks alone does not count either.
  view_->setFiltered(!state.searchQuery.trimmed().isEmpty() || state.statusFilter != RepairsState::openFilter);
  // Chips are remade when the filter differs from the one they were made for, not on every search
  // or ticket change.
  if (chipsFor_ != state.statusFilter) showChips();
}

void DesktopRepairsPage::showChips() {
  using namespace ui;
  const QString current = sources_.repairs.state().statusFilter;
  chipsFor_ = current;
  auto* row = new QWidget;
  auto* flow = new FlowLayout(row);
  flow->setContentsMargins({});
  flow->setGap(8);
  for (const auto& [filter, label] : statusChips()) {
    // A chip that was pressed is made again with the others, so not from inside its press.
    flow->addWidget(Chip::choice(label, current == filter, [this, filter](bool) {
                      // With the page as context, the delayed call is dropped if the page is
                      // destroyed before the next turn.
                      QTimer::singleShot(0, this, [this, filter] { setStatusFilter(filter); });
                    }).build());
  }
  chips_->setPart(row);
}

// Refreshes directly because the handler of the notifier's change signal does nothing while the
// page is hidden.
void DesktopRepairsPage::setStatusFilter(const QString& filter) {
  sources_.repairs.setStatusFilter(filter);
  refresh();
}

// Opening the ticket whose form is already there keeps what was typed: pressing "New ticket" twice
// shows the same half-filled form. Asking for another ticket replaces the form, and unsaved input
// in the old one is lost.
void DesktopRepairsPage::openForm(Shared<RepairTicket> ticket) {
  // Taken before the ticket is moved into the form's options, after which it can no longer be
  // read.
  const QString key = ticket ? ticket->clientId : u"new"_s;
  if (!form_ || formKey_ != key) {
    form_ = new RepairForm({.repairs = sources_.repairs,
                            .prompts = sources_.prompts,
                            .customers = sources_.customers,
                            .ticket = std::move(ticket),
                            .onClose = [this] { closeForm(); },
                            .onDone = [this](Shared<RepairTicket> created) { formDone(std::move(created)); }});
    formHolder_->setPart(ui::Card{form_, 18}.build());
    formKey_ = key;
  }
  view_->setSideShown(true);
  form_->name()->edit()->setFocus();
}

// Reached from the form's own button handlers, so the form must not be used once this returns.
// Clearing form_ and its key makes the next openForm build a fresh one.
void DesktopRepairsPage::closeForm() {
  formHolder_->setPart(nullptr);
  form_ = nullptr;
  formKey_.clear();
  view_->setSideShown(false);
}

// A newly created ticket goes straight on to its job slip, while an edit arrives with null and
// just closes the panel.
void DesktopRepairsPage::formDone(Shared<RepairTicket> created) {
  closeForm();
  if (created) sources_.openSlip(*created);
}

ui::DialogFrame* DesktopRepairsPage::openDetail(int row) {
  // The row is not checked here, so it must be one the table holds now. The actions keep the id or
  // the shared ticket and not the row number, which may mean another ticket once the table is
  // sorted or refreshed.
  const Shared<RepairTicket> ticket = rows_->rowAt(row);
  const QString id = ticket->clientId;
  // The dialog's actions may run a turn after it has closed, so each one checks that the page
  // still exists.
  QPointer<DesktopRepairsPage> page(this);
  ui::DialogFrame* dialog = repairDetailDialog(this, *ticket,
                                               {.remove =
                                                    [page, id] {
                                                      if (page) page->askToDelete(id);
                                                    },
                                                .jobSlip =
                                                    [page, ticket] {
                                                      if (page) page->sources_.openSlip(*ticket);
                                                    },
                                                .edit =
                                                    [page, ticket] {
                                                      if (page) page->openForm(ticket);
                                                    },
                                                .move =
                                                    [page, id](const QString& status, std::optional<Rupees> finalCost) {
                                                      if (page) page->moveTo(id, status, finalCost);
                                                    },
                                                .cancelTicket =
                                                    [page, id] {
                                                      if (page) page->moveTo(id, repair_status::cancelled, {});
                                                    }});
  // Does not wait for the dialog to be closed, so the pointer returned next is to one that is
  // still open.
  dialog->open();
  return dialog;
}

// The id is taken by value because this is a coroutine: its copy lives on while the question is
// open, where a reference could outlast the caller's string.
QCoro::Task<> DesktopRepairsPage::askToDelete(QString ticketId) {
  QPointer<DesktopRepairsPage> page(this);
  UserPrompts& prompts = sources_.prompts;
  const bool confirmed = co_await prompts.confirm({.title = "Delete this repair ticket?"_tr,
                                                   .message = "This cannot be undone."_tr,
                                                   .confirmLabel = "Delete"_tr,
                                                   .destructive = true});
  // The page may have gone while the question stood open, so it is tested before its sources are
  // used, even when the answer was yes.
  if (!confirmed || !page) co_return;
  tellingFailure(prompts, [&] { page->sources_.repairs.deleteTicket(ticketId); });
}

// Serves both the forward moves and cancelling, which passes no cost. It does not refresh the
// table itself but leaves that to the notifier's change signal.
void DesktopRepairsPage::moveTo(const QString& ticketId, const QString& status, std::optional<Rupees> finalCost) {
  tellingFailure(sources_.prompts, [&] { sources_.repairs.setStatus(ticketId, status, finalCost); });
}

}  // namespace kelvaro
