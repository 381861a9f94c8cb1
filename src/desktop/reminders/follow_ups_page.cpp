/*
 * Shows the device's reminders in two tables, open above done, with a form for adding one. The
 * reminders box is the source of truth: ticking, deleting and adding write through the follow-ups
 * helper, and the resulting box change calls reload, which sorts the records, splits them into two
 * lists and fills both tables. A row number in a table is an index into the matching list, so
 * lists and rows have to be refilled together.
 */
#include "desktop/reminders/follow_ups_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>

#include "core/interaction/system_actions.h"
#include "core/interaction/user_prompts.h"
#include "core/services/dovra_service.h"
#include "l10n/app_trans.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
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

/// The width of the add form beside the lists, and the page width from which it stands there.
constexpr int formWidth = 340;
// Beside a narrower list the summaries would be cut after a word or two: the form stands under it then.
constexpr int formBeside = 1000;

// Empty parts are left out before joining, so the dash appears only when both details and a
// customer line exist. Details made of spaces alone count as empty.
ui::TickRow rowOf(const Reminder& reminder) {
  QStringList below;
  if (const QString details = orEmpty(reminder.details).trimmed(); !details.isEmpty()) below << details;
  if (const QString customer = ui::customerLine(reminder.customerName, reminder.customerPhone, "Unknown"_tr);
      !customer.isEmpty())
    below << customer;
  return {.done = reminder.isCompleted, .title = reminder.title, .below = below.join(u"  —  "_s)};
}

/// The header's line, which counts the reminders.
QString subtitleOf(size_t open, size_t done) {
  return "@v1 to do · @v2 done. Follow-ups so nothing slips."_tr.trParams({{"v1", qint64(open)}, {"v2", qint64(done)}});
}

// Keeps the order and number of the records: row 2 of the result is record 2 of the list, which
// the row actions rely on.
std::vector<ui::TickRow> rowsOf(const Records<Reminder>& reminders) {
  std::vector<ui::TickRow> rows;
  rows.reserve(reminders.size());
  for (const Shared<Reminder>& reminder : reminders) rows.push_back(rowOf(*reminder));
  return rows;
}

}  // namespace

FollowUpsScreen::FollowUpsScreen(FollowUpsPageSources sources, QWidget* parent)
    : QWidget(parent),
      sources_(std::move(sources)),
      followUps_(sources_.dovra.box(boxes::reminders), sources_.prompts),
      // A tick changes the record, whose box change shows the lists again: not from inside the table's own call.
      openRows_(new ui::TickRows(false,
                                 [this](int row) {
                                   // The record is looked up at the moment of the tick and shared
                                   // with the delayed call. Keeping the row number instead could
                                   // hit another reminder if the list were rebuilt in between.
                                   QTimer::singleShot(0, this,
                                                      [this, reminder = open_.at(size_t(row))] { toggle(*reminder); });
                                 })),
      doneRows_(new ui::TickRows(false, [this](int row) {
        QTimer::singleShot(0, this, [this, reminder = done_.at(size_t(row))] { toggle(*reminder); });
      })) {
  using namespace ui;
  openRows_->setParent(this);
  doneRows_->setParent(this);

  // These helpers keep a reference to the list they are given, not a copy, so the actions see its
  // current content after each reload. That is why they may only be given lists that live as long
  // as the page, such as its two members.
  const auto chat = [this](const Records<Reminder>& list) {
    return RowAction{.icon = Icon::chat,
                     .tooltip = "Send on WhatsApp"_tr,
                     .colour = colour::success,
                     .run = [this, &list](int row) { openChat(*list.at(size_t(row))); },
                     .shownFor = [&list](int row) { return list.at(size_t(row))->digits().has_value(); }};
  };
  const auto bin = [this](const Records<Reminder>& list) {
    return RowAction{
        .icon = Icon::trash, .tooltip = "Delete"_tr, .colour = colour::slate, .run = [this, &list](int row) {
          remove(*list.at(size_t(row)));
        }};
  };
  // The keyboard reaches the same actions through the row's menu.
  const auto menu = [this](const Records<Reminder>& list) {
    return [this, &list](QMenu& menu, int row) {
      // The menu entries share the record itself, so they still act on the reminder the menu was
      // opened for if the lists are rebuilt while it is open.
      const Shared<Reminder> reminder = list.at(size_t(row));
      menu.addAction(reminder->isCompleted ? QString("Mark as open"_tr) : QString("Mark as done"_tr), this,
                     [this, reminder] { toggle(*reminder); });
      // A done reminder gets no chat entry even with a phone number, in line with the done table,
      // whose single row action is the bin.
      if (!reminder->isCompleted && reminder->digits())
        menu.addAction("Send on WhatsApp"_tr, this, [this, reminder] { openChat(*reminder); });
      menu.addAction("Delete"_tr, this, [this, reminder] { remove(*reminder); });
    };
  };

  // Built ahead of the card, which takes it as its footer; reload later writes the count into it.
  doneCount_ = Text{.colour = colour::slate}.build();
  doneCount_->setContentsMargins(TableView::sidePadding, metric::labelGap, TableView::sidePadding, metric::labelGap);
  doneCard_ = TableCard{.columns = TickRows::columns("Done"_tr, 0, 48),
                        .model = doneRows_,
                        .minimumWidth = 300,
                        .rowActions = {bin(done_)},
                        .rowMenu = menu(done_),
                        .footer = doneCount_}
                  .build();
  doneCard_->setObjectName(u"remindersDone"_s);

  // The done card must be built by now, and the form is made during this call, which also sets the
  // pointers to its fields. The zeros in the subtitle stand until the first reload.
  view_ = RegisterView::fill(
      *this, {.title = "Reminders"_tr,
              .subtitle = subtitleOf(0, 0),
              .icon = Icon::bell,
              .sort = {.onChange = [this](const ListSort& sort) { setSort(sort); }, .current = FollowUps::order()},
              .table = {.columns = TickRows::columns("To do"_tr, 0, 88),
                        .model = openRows_,
                        .minimumWidth = 300,
                        .rowActions = {chat(open_), bin(open_)},
                        .rowMenu = menu(open_)},
              .belowTable = {doneCard_},
              .side = makeForm(),
              .sideWidth = formWidth,
              .sideBreakpoint = formBeside});
  view_->setEmptyState({.icon = Icon::check, .title = "Nothing outstanding."_tr});

  // Each change of the box leads to reload, so the methods that add, tick and delete don't refresh
  // the tables themselves.
  new RefreshOnChanges(*this, {&sources_.dovra.box(boxes::reminders)}, [this] { reload(); });
}

FollowUpsScreen::~FollowUpsScreen() = default;

// Builds the form's card and keeps pointers to its inputs, which add reads and clears. The
// constructor calls it once, while filling the view.
QWidget* FollowUpsScreen::makeForm() {
  using namespace ui;
  auto* title = TextField{.label = "WHAT NEEDS DOING *"_tr, .hint = "e.g. Call Ziv about his qist"_tr}.build();
  title_ = title->edit();
  auto* details = TextArea{.label = "DETAILS"_tr, .minLines = 3, .maxLines = 3}.build();
  // The built text area is a widget around the actual editor, so the editor is searched for inside
  // it; the outer widget is what goes into the card.
  details_ = details->findChild<QPlainTextEdit*>();
  // Tab moves on to the next field instead of inserting a tab character into the details.
  details_->setTabChangesFocus(true);
  // The form stands in a narrow column, so the phone goes under the name, its caption left empty.
  auto* phone = TextField{.hint = "Phone"_tr}.build();
  phone_ = phone->edit();
  phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  // The phone input has to exist first, since the name field is linked to it as well as to the
  // customer suggestions.
  customer_ = new PartyNameField(
      {.label = "CUSTOMER (OPTIONAL)"_tr, .hint = "Name"_tr, .candidates = sources_.customers, .phone = phone_});
  auto* button =
      Button{.label = "Add reminder"_tr, .icon = Icon::add, .onPress = [this] { add(); }, .fullWidth = true}.build();
  const auto note = [](const QString& text) { return Text{.text = text, .size = 12, .colour = colour::hint}.build(); };
  return Card{
      Column{Text{.text = "Add a reminder"_tr, .size = 16, .weight = Weight::bold}, title, details, customer_, phone,
             note("Adding a phone number lets you send this reminder straight to them via WhatsApp or SMS."_tr), button,
             note("Reminders here stay on this device only — they are not shared with the rest of your team."_tr)}
          .gap(metric::rowGap),
      18}
      .build();
}

void FollowUpsScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // What changed while the page was hidden.
  reload();
}

// Reads the records again and brings lists, tables and counts in step. With five reminders of
// which two are done, the subtitle counts 3 to do and 2 done, the header count says 3 to do, and
// the done card is visible with a footer of 2.
void FollowUpsScreen::reload() {
  const Records<Reminder> sorted = sortFollowUps(followUps_.all(), FollowUps::order());
  // Cleared and refilled in place, because the row actions hold references to these two lists.
  open_.clear();
  done_.clear();
  // Appending in sorted order means both lists keep the chosen order without being sorted again.
  for (const Shared<Reminder>& reminder : sorted) (reminder->isCompleted ? done_ : open_).push_back(reminder);
  openRows_->showRows(rowsOf(open_));
  doneRows_->showRows(rowsOf(done_));
  view_->setSubtitle(subtitleOf(open_.size(), done_.size()));
  // With nothing open the count is left blank rather than showing a zero.
  view_->setCount(open_.empty() ? QString() : "@n to do"_tr.trParams({{"n", qint64(open_.size())}}));
  doneCard_->setVisible(!done_.empty());
  doneCount_->setText("@n done"_tr.trParams({{"n", qint64(done_.size())}}));
}

// The order is stored outside the page, through the reference that order() returns. A page made
// later starts with it, and reload reads it from there, so it has to be set first.
void FollowUpsScreen::setSort(ListSort sort) {
  FollowUps::order() = sort;
  reload();
}

void FollowUpsScreen::add() {
  const bool added = followUps_.add({.title = title_->text(),
                                     .details = details_->toPlainText(),
                                     .customerName = customer_->edit()->text(),
                                     .customerPhone = phone_->text()});
  // When the reminder isn't added, the fields keep what was typed. After a success they are
  // emptied and the cursor returns to the title, ready for the next one.
  if (!added) return;
  title_->clear();
  details_->clear();
  customer_->edit()->clear();
  phone_->clear();
  title_->setFocus();
}

void FollowUpsScreen::toggle(const Reminder& reminder) {
  followUps_.toggle(reminder);
}

void FollowUpsScreen::remove(const Reminder& reminder) {
  followUps_.remove(reminder);
}

void FollowUpsScreen::openChat(const Reminder& reminder) {
  const std::optional<QUrl> link = FollowUps::chatLink(reminder);
  // A reminder that yields no link and a link that fails to open end in the same message; without
  // a link, opening isn't attempted.
  if (!link || !sources_.system.openLink(*link)) sources_.prompts.error("Could not open WhatsApp."_tr);
}

}  // namespace kelvaro
