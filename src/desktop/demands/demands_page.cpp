/*
 * Shows the shared list of demands and complaints as a table with ticks, filter chips and a form
 * for logging a new one. The notifier owns the records, the type tab and the sort, while the
 * status filter belongs to this page. Ticks, deletions and saves go to the notifier, whose change
 * signal leads back to `showRows`, which rebuilds table, chips and count together. Work set off by
 * a tick or a chip is put off to the next turn of the event loop, because that rebuild replaces
 * what was pressed.
 */
#include "desktop/demands/demands_page.h"

#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <exception>

#include <QCoro/QCoroTask>

#include "core/interaction/user_prompts.h"
#include "l10n/app_trans.h"
#include "modules/demands/demands_notifier.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/chip.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/field.h"
#include "ui/kit/layout.h"
#include "ui/kit/refresh_on_changes.h"
#include "ui/kit/register_page.h"
#include "ui/kit/text.h"
#include "ui/kit/tick_rows.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

constexpr int formWidth = 340;
// Beside a narrower list the summaries would be cut after a word or two: the form stands under it then.
constexpr int formBeside = 1000;
// A filter value of this page alone: `showRows` takes it to mean no test of the status, and it is
// not passed on to the notifier.
const QString allStatuses = u"all"_s;
const QString mediumPriority = u"medium"_s;

// The match is exact and in lower case, so "low" and any unknown priority come out neutral.
ui::PillTone toneOf(const QString& priority) {
  if (priority == u"high"_s) return ui::PillTone::danger;
  if (priority == mediumPriority) return ui::PillTone::warning;
  return ui::PillTone::neutral;
}

ui::TickRow rowOf(const CustomerDemand& demand) {
  // Blank parts are left out before joining, so the dash appears only between two parts: details
  // alone, or a customer alone, stand without one.
  QStringList below;
  if (const QString details = orEmpty(demand.description).trimmed(); !details.isEmpty()) below << details;
  if (const QString customer = ui::customerLine(demand.customerName, demand.customerPhone, "Customer"_tr);
      !customer.isEmpty())
    below << customer;
  return {.done = demand.isCompleted(),
          .title = demand.title,
          .below = below.join(u"  —  "_s),
          .badge = demand.priority.toUpper(),
          .badgeTone = toneOf(demand.priority)};
}

/// The text of a typed input, trimmed; none when blank.
OptionalText typed(const QString& text) {
  const QString trimmed = text.trimmed();
  return trimmed.isEmpty() ? std::nullopt : OptionalText(trimmed);
}

/// Runs a change of the list and says so when the server refused it: the list already shows it as it was.
QCoro::Task<> reporting(QCoro::Task<> change, UserPrompts* prompts) {
  try {
    // The callers drop the returned task. It runs on regardless, so a failure has to be caught
    // here or nobody would hear of it. The change and the pointer are parameters by value, kept in
    // the coroutine's own frame after the caller has returned.
    co_await std::move(change);
  } catch (const std::exception&) {
    prompts->error("Could not save. Check your connection and try again."_tr);
  }
}

}  // namespace

// Opens on the pending entries. The tick handler copies the demand at once instead of remembering
// the row, since by the time the timer fires `shown_` may have been filled anew and the same row
// number may mean another demand.
DemandsScreen::DemandsScreen(DemandsPageSources sources, QWidget* parent)
    : QWidget(parent),
      sources_(std::move(sources)),
      status_(demand_status::pending),
      rows_(new ui::TickRows(true, [this](int row) {
        // The tick changes the list, which is shown again: not from inside the table's own call.
        QTimer::singleShot(0, this, [this, demand = shown_.at(size_t(row))] { toggle(demand); });
      })) {
  using namespace ui;
  rows_->setParent(this);
  // Must exist before the view is filled, which takes it as its filter bar; `showChips` later
  // swaps only its content.
  chips_ = new PartHolder;

  // Sets `view_`, which `showRows` uses without a check, so nothing may call `showRows` before
  // this. `makeForm` runs within it and sets the fields that `save` reads.
  view_ = RegisterView::fill(*this,
                             {.title = "Demands & Complaints"_tr,
                              .subtitle =
                                  "Phones customers asked for, and issues they reported — so you can follow up."_tr,
                              .icon = Icon::chat,
                              .filters = {chips_},
                              .sort = {.onChange = [this](const ListSort& sort) { sources_.demands->setSort(sort); },
                                       .current = sources_.demands->state().sort},
                              .table = {.columns = TickRows::columns("SUMMARY"_tr, 84, 48),
                                        .model = rows_,
                                        .minimumWidth = 320,
                                        .rowActions = {{.icon = Icon::trash,
                                                        .tooltip = "Delete"_tr,
                                                        .colour = colour::slate,
                                                        .run = [this](int row) { remove(shown_.at(size_t(row))); }}},
                                        // The keyboard reaches the same actions through the row's menu.
                                        .rowMenu =
                                            [this](QMenu& menu, int row) {
                                              // A copy, because the list can change while the menu
                                              // is open: the chosen action then still applies to
                                              // the demand the menu was opened on, not to whatever
                                              // has moved into its row.
                                              const CustomerDemand demand = shown_.at(size_t(row));
                                              menu.addAction(demand.isCompleted() ? QString("Mark as open"_tr)
                                                                                  : QString("Mark as done"_tr),
                                                             this, [this, demand] { toggle(demand); });
                                              menu.addAction("Delete"_tr, this, [this, demand] { remove(demand); });
                                            }},
                              .side = makeForm(),
                              .sideWidth = formWidth,
                              .sideBreakpoint = formBeside});

  // `setType`, `toggle` and `remove` do not redraw anything themselves; the table follows their
  // effect, and changes made elsewhere, through this.
  new RefreshOnChanges(*this, sources_.demands->changed(), [this] { showRows(); });
}

DemandsScreen::~DemandsScreen() = default;

void DemandsScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // What changed while the page was hidden.
  showRows();
}

// Builds the card and keeps pointers to the inner editors, which `save` reads and clears. The
// widgets themselves belong to the card, so the pointers are good for as long as the form stands.
QWidget* DemandsScreen::makeForm() {
  using namespace ui;
  type_ = Dropdown{.label = "Type"_tr,
                   .entries = {{"Demand"_tr, demand_type::demand}, {"Complaint"_tr, demand_type::complaint}},
                   .current = demand_type::demand}
              .build();
  auto* summary = TextField{.label = "Summary"_tr, .hint = "e.g. Wants iPhone 13, 128GB"_tr}.build();
  summary_ = summary->edit();
  auto* details = TextArea{.label = "Details"_tr, .hint = "Enter details"_tr, .minLines = 2, .maxLines = 3}.build();
  details_ = details->findChild<QPlainTextEdit*>();
  // Without this the Tab key would type a tab into the details, and the keyboard could not move on
  // to the priority.
  details_->setTabChangesFocus(true);
  priority_ = Dropdown{.label = "Priority"_tr,
                       .entries = {{"Low"_tr, u"low"_s}, {"Medium"_tr, mediumPriority}, {"High"_tr, u"high"_s}},
                       .current = mediumPriority}
                  .build();
  // Made before the name field although it stands below it in the card, because the name field is
  // given `phone_`.
  auto* phone = TextField{.label = "Customer Phone"_tr, .hint = u"03001234567"_s}.build();
  phone_ = phone->edit();
  phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  customer_ = new PartyNameField({.label = "Customer Name"_tr,
                                  .hint = "Enter customer name"_tr,
                                  .candidates = sources_.customers,
                                  .phone = phone_});
  saveButton_ =
      Button{.label = "Save"_tr, .icon = Icon::check, .onPress = [this] { save(); }, .fullWidth = true}.build();
  return Card{
      Column{Text{.text = "Log a demand"_tr, .size = 16, .weight = Weight::bold}, type_, summary, details, priority_,
             customer_, phone, saveButton_,
             Text{.text = "These are shared with the mobile app, so anything logged on a phone appears here too."_tr,
                  .size = 12,
                  .colour = colour::hint}}
          .gap(metric::rowGap),
      18}
      .build();
}

// Makes every chip anew from the state, so the counts and the selected chip cannot drift from the
// table. The type chips are marked from the notifier's tab, the status chips from `status_`.
void DemandsScreen::showChips() {
  using namespace ui;
  const DemandsState& state = sources_.demands->state();
  // A chip that was pressed is made again with the others, so not from inside its press.
  const auto later = [this](std::function<void()> choose) {
    // Wraps a choice so that pressing only schedules it. The page is the timer's context, so a
    // choice still waiting when the page is destroyed is dropped.
    return [this, choose = std::move(choose)] { QTimer::singleShot(0, this, choose); };
  };
  std::vector<QWidget*> chips;
  for (const auto& [type, label] : {std::pair{demand_type::demand, QString("Demands"_tr)},
                                    std::pair{demand_type::complaint, QString("Complaints"_tr)}}) {
    chips.push_back(
        Chip::filter(label, state.countForType(type), state.activeTab == type, later([this, type] { setType(type); }))
            .build());
  }
  chips.push_back(chipDivider());
  for (const auto& [status, label] :
       {std::pair{demand_status::pending, QString("demandsOpenChip"_tr)},
        std::pair{demand_status::completed, QString("Done"_tr)}, std::pair{allStatuses, QString("All"_tr)}}) {
    // This kind of chip passes a bool to its handler, which is ignored: pressing the chosen status
    // again just chooses it again. `later` is captured by copy, as the local one is gone by the
    // time of the press.
    chips.push_back(Chip::choice(label, status_ == status, [later, this, status](bool) {
                      later([this, status] { setStatus(status); })();
                    }).build());
  }
  chips_->setPart(chipRow(chips));
}

// Keeps the rule that row n of the table is `shown_[n]`, on which the tick, the delete button and
// the row menu rely. The two are filled in the same order in one go, so any filter or sort must be
// applied before `rows_` is filled, not in the model alone.
void DemandsScreen::showRows() {
  const DemandsState& state = sources_.demands->state();
  shown_.clear();
  for (CustomerDemand& demand : state.visibleDemands()) {
    if (status_ == allStatuses || demand.status == status_) shown_.push_back(std::move(demand));
  }
  std::vector<ui::TickRow> rows;
  rows.reserve(shown_.size());
  for (const CustomerDemand& demand : shown_) rows.push_back(rowOf(demand));
  rows_->showRows(std::move(rows));
  showChips();
  const bool complaints = state.activeTab == demand_type::complaint;
  const bool done = status_ == demand_status::completed;
  const QString empty =
      done ? (complaints ? QString("No completed complaints."_tr) : QString("No completed demands."_tr))
           : (complaints ? QString("No open complaints."_tr) : QString("No open demands."_tr));
  view_->setEmptyState({.icon = ui::Icon::chat, .title = empty});
  // With no rows the count is left blank, as the empty state already says so; three complaints
  // read "3 Complaints".
  view_->setCount(shown_.empty()
                      ? QString()
                      : QString::number(shown_.size()) + u' ' + (complaints ? "Complaints"_tr : "Demands"_tr));
}

// The status is the page's own, so no signal follows from it and the rows have to be shown again
// here.
void DemandsScreen::setStatus(const QString& status) {
  status_ = status;
  showRows();
}

// The tab lives in the notifier, so the page is redrawn by the notifier's change and not from
// here.
void DemandsScreen::setType(const QString& type) {
  sources_.demands->setTab(type);
}

void DemandsScreen::toggle(const CustomerDemand& demand) {
  reporting(sources_.demands->toggleStatus(demand), &sources_.prompts);
}

void DemandsScreen::remove(const CustomerDemand& demand) {
  reporting(sources_.demands->deleteDemand(demand), &sources_.prompts);
}

void DemandsScreen::save() {
  // The save runs on after this method returns, so a second press meanwhile would log the same
  // entry twice. The flag is set only once the summary has passed its check, so a refused blank
  // one leaves the form ready for another press.
  if (saving_) return;
  const QString summary = summary_->text().trimmed();
  if (summary.isEmpty()) {
    sources_.prompts.info("Error"_tr, "Summary is required."_tr);
    return;
  }
  saving_ = true;
  saveButton_->setLoading(true);
  // Everything is read from the form now, before the first wait, so typing during the save does
  // not alter what is stored. Optional fields left blank become none rather than an empty string,
  // and a new entry starts as pending, whichever status is being shown.
  CustomerDemand demand{.type = type_->value().toString(),
                        .title = summary,
                        .customerName = typed(customer_->edit()->text()),
                        .customerPhone = typed(phone_->text()),
                        .description = typed(details_->toPlainText()),
                        .priority = priority_->value().toString(),
                        .status = demand_status::pending};
  // Takes what it needs as parameters and captures nothing: the lambda object is gone at the end
  // of this statement, while parameters live on in the coroutine's frame. The shared pointer keeps
  // the notifier alive through the wait, and the `QPointer` tells whether the page still exists.
  // The prompts are a plain pointer and must outlive the save.
  [](QPointer<DemandsScreen> page, std::shared_ptr<DemandsNotifier> demands, UserPrompts* prompts,
     CustomerDemand demand) -> QCoro::Task<> {
    std::optional<bool> added;
    try {
      added = co_await demands->addDemand(std::move(demand));
    } catch (const std::exception&) {
      prompts->error("Error"_tr, "Could not save. Check your connection and try again."_tr);
    }
    // The page may have been closed during the wait, so no member may be touched before this test.
    // A failure has been told by then, with or without a page.
    if (!page) co_return;
    page->saving_ = false;
    page->saveButton_->setLoading(false);
    // No value means that the save threw, false that the notifier reported nothing added. Either
    // way the typed text stays in the form for another try.
    if (!added || !*added) co_return;
    // The type is left as chosen, while the priority goes back to medium.
    page->summary_->clear();
    page->details_->clear();
    page->customer_->edit()->clear();
    page->phone_->clear();
    page->priority_->setValue(mediumPriority);
    prompts->info("Saved"_tr, "Logged successfully."_tr);
  }(this, sources_.demands, &sources_.prompts, std::move(demand));
}

}  // namespace kelvaro
