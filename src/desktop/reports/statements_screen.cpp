/*
 * Shows a shop's balance sheet, trial balance and book lock, rebuilt together from one reading of
 * the records. The constructor makes three empty holders, the polish event lays them out, and
 * refresh() fills them with new cards. Showing the page, a change in a watched box or in the
 * directory, a new day and a changed lock all lead to refresh(). The lock card's buttons go
 * through pickLock() and setLock(), which check for the owner again before acting.
 */
#include "desktop/reports/statements_screen.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QShowEvent>

#include "core/format/date_formatter.h"
#include "core/interaction/user_prompts.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "core/services/services.h"
#include "core/services/store_boxes.h"
#include "desktop/reports/balance_sheet_view.h"
#include "l10n/app_trans.h"
#include "modules/accounting/date_lock.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/reports/statement_books.h"
#include "platform/clock.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/date_field.h"
#include "ui/kit/layout.h"
#include "ui/kit/page_scaffold.h"
#include "ui/kit/refresh_on_changes.h"
#include "ui/kit/shell_scope.h"
#include "ui/kit/stat_tile.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;
using ui::Icon;

namespace {

/// The trial balance's column headings, over the two 110 px columns of its lines.
class TrialHeading final : public QWidget {
public:
  TrialHeading() {
    setFixedHeight(24);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }

protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    painter.setFont(ui::textFont(11.5, ui::Weight::bold));
    painter.setPen(QColor(ui::colour::slate));
    const bool mirrored = isRightToLeft();
    const int column = 110;
    // Gives the 110 px column that begins the given distance before the trailing edge. In a widget
    // 700 px wide, Debit (220) covers x 480 to 590 and Credit (110) covers 590 to 700. Mirrored,
    // the trailing edge is x 0, so Debit covers 110 to 220 and Credit 0 to 110.
    const auto at = [&](int fromEnd) {
      return mirrored ? QRect(fromEnd - column, 0, column, height()) : QRect(width() - fromEnd, 0, column, height());
    };
    const Qt::Alignment end = Qt::AlignVCenter | Qt::AlignTrailing;
    painter.drawText(at(2 * column), end, "Debit"_tr);
    painter.drawText(at(column), end, "Credit"_tr);
  }
};

}  // namespace

// The holders exist from the start although they are laid out later, so refresh() can fill them
// without asking whether the page has been arranged.
StatementsScreen::StatementsScreen(Parts parts, QWidget* parent) : QWidget(parent), parts_(parts) {
  sheetPlace_ = new ui::PartHolder(this);
  trialPlace_ = new ui::PartHolder(this);
  lockPlace_ = new ui::PartHolder(this);
  DovraService& dovra = parts_.dovra;
  // Whatever the page reads: a burst of changes of any of them while it is shown works the figures out once. The
  // accounts and vouchers are every branch's, as the boxes hold them, so the page needs no cash book of its own.
  new ui::RefreshOnChanges(*this,
                           {&dovra.box(boxes::accounts), &dovra.box(boxes::vouchers), &dovra.box(boxes::phones),
                            &dovra.box(boxes::products), &dovra.box(boxes::stockMovements), &dovra.box(boxes::expenses),
                            &dovra.box(boxes::invoices), &dovra.box(boxes::shopExtras)},
                           {&parts_.directory.changed()}, [this] { refresh(); });
  // A hidden page can skip the change of day, because showEvent() works the figures out afresh
  // when it is next shown.
  newDay_ = Clock::newDay().connect([this] {
    if (isVisible()) refresh();
  });
}

// No auth service and no current user both count as not the owner, so the lock stays closed to a
// session that cannot be identified.
bool StatementsScreen::signedInAsOwner() {
  const auto* session = Services::maybeFind<AuthService>();
  const auto user = session ? session->currentUser().value() : nullptr;
  return user && user->isOwner();
}

// With today at 10 March, no lock gives 9 March, a lock through 5 March gives 5 March, and a lock
// through 12 March gives 9 March. The result must not pass yesterday, which is the last day
// pickLock() lets the picker offer.
QDate StatementsScreen::pickerStart(std::optional<DateTime> lockedThrough) {
  const QDate yesterday = Clock::today().date().addDays(-1);
  if (!lockedThrough) return yesterday;
  const QDate locked = lockedThrough->toLocal().date();
  return locked > yesterday ? yesterday : locked;
}

// A widget can be polished more than once; the test for an existing layout keeps the parts from
// being arranged a second time.
bool StatementsScreen::event(QEvent* event) {
  // Where the page stands is known once it has its parents, at the latest when it is polished before it is shown.
  if (event->type() == QEvent::Polish && !layout()) arrange(ui::DesktopShellScope::isIn(this));
  return QWidget::event(event);
}

void StatementsScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  refresh();
}

void StatementsScreen::arrange(bool insideShell) {
  ui::PageScaffold{.title = "navStatements"_tr,
                   .subtitle = "Trial balance, balance sheet and book lock"_tr,
                   .icon = Icon::bank,
                   .children = {sheetPlace_, trialPlace_,
                                ui::Text{.text = "Worked out from your vouchers, stock, sales and balances as of "
                                                 "today. Owner's capital is the balancing figure — it is not typed "
                                                 "in anywhere."_tr,
                                         .size = 12,
                                         .colour = ui::colour::slate}
                                    .build(),
                                lockPlace_},
                   .maxWidth = 900}
      .attachTo(this, insideShell);
}

// Replaces all three cards, so pointers taken earlier from sheetView(), lockStatus() or the button
// getters should be fetched again after a call.
void StatementsScreen::refresh() {
  ++refreshes_;
  const QString& shopId = parts_.shopId.value();
  // One reading of the records serves both: the trial balance and the balance sheet's profit to date.
  ShopStatementRecords records =
      ShopStatementRecords::read(parts_.dovra, shopId, parts_.expenses, parts_.directory.directory());
  const StatementBooks::Position position = records.books().position(std::nullopt);
  // Must be set before trialCard() runs below, since that card takes its rows and totals from
  // statements_ and not from the position.
  statements_ = position.statements;
  sheet_ = new BalanceSheetView(position.sheet);
  sheetPlace_->setPart(sheet_);
  trialPlace_->setPart(trialCard());
  lockPlace_->setPart(lockCard());
  // Comes last because it moves the records away; nothing here may read them afterwards.
  releaseInParallel(std::move(records));
}

// The heading is the first item of the same column as the lines, so its 110 px columns stand over
// their debit and credit amounts. The totals come from the statements and are not added up here.
QWidget* StatementsScreen::trialCard() const {
  std::vector<ui::Item> lines{new TrialHeading};
  for (const TrialRow& row : statements_.trialBalance()) {
    lines.emplace_back(
        ui::LedgerLine{.label = AppTrans::translate(row.label), .debit = row.debit, .credit = row.credit});
  }
  lines.emplace_back(ui::Divider{});
  lines.emplace_back(ui::LedgerLine{
      .label = "Total"_tr, .debit = statements_.trialDebits(), .credit = statements_.trialCredits(), .bold = true});
  auto* card = ui::SectionCard{.title = "Trial balance"_tr, .content = ui::Column(std::move(lines)).gap(2)}.build();
  card->setObjectName(u"trial-balance"_s);
  return card;
}

// Builds the card from the lock as stored now, and sets lockStatus_ and the two button pointers as
// it goes, which is why it is not const like trialCard().
QWidget* StatementsScreen::lockCard() {
  using namespace ui;
  const auto locked = DateLock(parts_.dovra).lockedThrough(parts_.shopId.value());
  lockStatus_ = Text{.text = locked ? "Entries dated on or before"_tr.tr() + u' ' + DateFormatter::toDisplay(*locked) +
                                          u' ' + "cannot be added, changed or cancelled."_tr.tr()
                                    : "Nothing is locked. Anyone can add or cancel entries for any date."_tr.tr()}
                    .build();
  lockStatus_->setObjectName(u"lock-status"_s);
  // Cleared first so that the getters do not keep pointing at the previous card's buttons when
  // this card has none, as after the owner signs out.
  lockButton_ = nullptr;
  unlockButton_ = nullptr;
  std::vector<Item> content{lockStatus_};
  if (signedInAsOwner()) {
    lockButton_ = Button{
        .label = locked ? "Change lock date"_tr : "Lock books up to…"_tr, .icon = Icon::lock, .onPress = [this] {
          pickLock();
        }}.build();
    // Unlocking is offered while a lock exists; without one, unlockButton_ stays null and the row
    // holds the lock button alone.
    if (locked) {
      unlockButton_ =
          Button{.label = "Unlock"_tr, .onPress = [this] { setLock(std::nullopt); }, .type = ButtonType::outlined}
              .build();
      content.emplace_back(Row{lockButton_, unlockButton_, Stretch{}}.gap(10));
    } else {
      content.emplace_back(Row{lockButton_, Stretch{}});
    }
  } else {
    content.emplace_back(Text{.text = "Only the owner can change this."_tr, .colour = colour::slate});
  }
  auto* card = SectionCard{.title = "Lock the books"_tr, .content = Column(std::move(content)).gap(12)}.build();
  card->setObjectName(u"book-lock"_s);
  return card;
}

// Returns null without opening anything when the user is not the owner. Choosing a day does not
// lock by itself: the day goes to setLock(), which checks the owner again.
ui::DialogFrame* StatementsScreen::pickLock() {
  if (!signedInAsOwner()) return nullptr;
  const QDate yesterday = Clock::today().date().addDays(-1);
  const QDate start = pickerStart(DateLock(parts_.dovra).lockedThrough(parts_.shopId.value()));
  // The picker answers later, when the page may already be gone. The guarded pointer is null by
  // then and the chosen day is dropped.
  QPointer self = this;
  return ui::openDatePicker(this, "Lock the books up to and including"_tr,
                            {.first = QDate(2020, 1, 1), .last = yesterday}, start, [self](QDate day) {
                              if (self) self->setLock(day);
                            });
}

// Without a day the lock is cleared. A refusal or a failure shows an error and returns before
// refresh(), leaving the cards as they were.
void StatementsScreen::setLock(std::optional<QDate> day) {
  // The buttons were drawn for the owner; whoever presses now must still be the owner.
  if (!signedInAsOwner()) {
    parts_.prompts.error("Only the owner can change this."_tr);
    return;
  }
  // An exception must not escape into Qt's event handling, from which a button press or the
  // picker's answer arrives, so it is turned into a message here.
  try {
    DateLock(parts_.dovra)
        .set(parts_.shopId.value(), day ? std::optional(DateTime::fromDate(*day)) : std::nullopt, &parts_.sync);
  } catch (const std::exception& failure) {
    parts_.prompts.error("The lock was not changed"_tr, QString::fromUtf8(failure.what()));
    return;
  }
  // Redraws the lock card with the new date and the matching buttons. The success message below is
  // for locking; unlocking shows just the changed card.
  refresh();
  if (day) parts_.prompts.success("Books locked"_tr, DateFormatter::toDisplay(DateTime::fromDate(*day)));
}

}  // namespace kelvaro
