/*
 * Compares the cash counted in the drawer with what the books expect for one day, stores the count
 * and prints a report. A refresh starts with the day's summary, and the cards, the stored close,
 * the difference, saving and the report all work from that summary, so it has to be made first.
 * The parts are created in the constructor but placed later, when the page is polished and knows
 * whether it stands inside the desktop shell. Midnight is handled with a flag: a page showing the
 * day just ended moves on to the new one, but waits while a count is typed.
 */
#include "desktop/accounting/day_close_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QTimer>
#include <algorithm>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/branches/branches.h"
#include "core/format/date_formatter.h"
#include "core/interaction/user_prompts.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "core/services/services.h"
#include "core/services/store_boxes.h"
#include "desktop/app/app_documents.h"
#include "documents/accounting/day_close_document.h"
#include "documents/shared/money_text.h"
#include "l10n/app_trans.h"
#include "modules/accounting/accounting_notifier.h"
#include "platform/clock.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/date_field.h"
#include "ui/kit/field.h"
#include "ui/kit/gradient_header.h"
#include "ui/kit/kpi_strip.h"
#include "ui/kit/layout.h"
#include "ui/kit/page_scaffold.h"
#include "ui/kit/refresh_on_changes.h"
#include "ui/kit/shell_scope.h"
#include "ui/kit/table.h"
#include "ui/kit/text.h"
#include "ui/products/product_label_options.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;
using documents::moneyText;

namespace {

/// The day's three cards: what came in, what went out and the count.
constexpr int narrowestCard = 300;
// Used both as the layout's gap and in the sum for the number of columns; the two must agree, or
// cards could come out narrower than allowed.
constexpr int cardGap = 16;

/// The branch whose cash the page shows, as the report names it; none while the shop has no branches.
OptionalText branchShown(DovraService& dovra) {
  // Three outcomes: no text while branches are off, the name of the current branch, and "All
  // branches" when they are on but none is chosen.
  if (!Branches::isEnabled(dovra)) return std::nullopt;
  const std::optional<Branch> branch = Branches::current(dovra);
  return branch ? OptionalText(branch->name) : OptionalText(u"All branches"_s);
}

}  // namespace

// Replaces all rows inside a reset, so views drop the indexes they hold into the old list.
void DayCloseRows::show(Records<DayClose> closes) {
  beginResetModel();
  closes_ = std::move(closes);
  endResetModel();
}

int DayCloseRows::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(closes_.size());
}

int DayCloseRows::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : columnCount_;
}

// The day column has two lines, the date above the expected and counted cash; the difference
// column has a single line with its own colour and weight.
QVariant DayCloseRows::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const DayClose& close = *closeAt(index.row());
  if (index.column() == Column::day) {
    if (role == Qt::DisplayRole) return DateFormatter::toDisplay(close.date);
    if (role == ui::TableRole::secondLine)
      return "Expected @e · Counted @c"_tr.trParams(
          {{"e", moneyText(close.expectedCash)}, {"c", moneyText(close.countedCash)}});
  } else if (index.column() == Column::difference) {
    if (role == Qt::DisplayRole) {
      // A close without a difference gets the short "Matched" here, so the longer "Matches the
      // books" of differenceText() isn't reached from this table.
      return close.difference == 0 ? QString("Matched"_tr) : DesktopDayClosePage::differenceText(close.difference);
    }
    if (role == Qt::ForegroundRole) return QColor(close.difference == 0 ? ui::colour::success : ui::colour::error);
    if (role == Qt::FontRole) {
      QFont bold;
      bold.setBold(true);
      return bold;
    }
  }
  return {};
}

// Puts a difference, counted less expected, into words. No value gives an empty text, which is not
// the same as 0.
QString DesktopDayClosePage::differenceText(std::optional<Rupees> difference) {
  if (!difference) return {};
  if (*difference == 0) return "Matches the books"_tr;
  // The sign is turned because the words already say it: 4800 counted against 5000 expected is
  // -200 and reads as short by 200.
  if (*difference < 0) return "Short by @n"_tr.trParams({{"n", moneyText(-*difference)}});
  return "Extra @n"_tr.trParams({{"n", moneyText(*difference)}});
}

// Creates the parts and connects them, but lays nothing out, since the page can't yet tell where
// it will stand. It starts on today's date.
DesktopDayClosePage::DesktopDayClosePage(DovraService& dovra, AccountingNotifier& accounting, UserPrompts& prompts,
                                         QWidget* parent)
    : QWidget(parent), dovra_(dovra), accounting_(accounting), prompts_(prompts), day_(Clock::today().date()) {
  using namespace ui;
  // The first day that can be picked lies 1,095 days back from today. The new-day handler below
  // moves this bound with the same number, so the two belong together.
  dayInput_ = DateField{.label = "Day"_tr,
                        .date = day_,
                        .onChange = [this](QDate day) { showDay(day); },
                        .bounds = {.first = day_.addDays(-1'095)}}
                  .build();
  // Fits the header row of the shell layout; arrange() lifts it again for the narrow page.
  dayInput_->setFixedWidth(metric::narrowField);
  figures_ = new PartHolder;
  inCard_ = new PartHolder;
  outCard_ = new PartHolder;

  auto* counted = TextField{.label = "CASH COUNTED"_tr, .hint = "PKR 0"_tr, .maxLength = 12}.build();
  counted_ = counted->edit();
  // Digits or nothing: counted() needs no check for a minus sign. At most 12 digits also stay far
  // inside a 64-bit number.
  counted_->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), counted_));
  counted_->setInputMethodHints(Qt::ImhDigitsOnly);
  // Runs on each change of the field, whether typed or made by clear(), which showEvent() relies
  // on.
  QObject::connect(counted_, &QLineEdit::textChanged, this, [this] {
    // A day passed while a count was typed shows once the count is cleared.
    if (counted_->text().isEmpty() && dayPassed_) {
      followNewDay();
      return;
    }
    showDifference();
  });
  difference_ = Text{.weight = Weight::semiBold}.build();
  auto* note = TextArea{.label = "NOTE (OPTIONAL)"_tr, .minLines = 1, .maxLines = 2}.build();
  // The builder returns the labelled field as a whole; the editor inside it is kept, as saving and
  // the report read its text.
  note_ = note->findChild<QPlainTextEdit*>();
  save_ =
      Button{.label = "Close the day"_tr, .icon = Icon::lock, .onPress = [this] { save(); }, .fullWidth = true}.build();
  already_ = Text{.size = 12, .colour = colour::slate}.build();
  countCard_ = Card{Column{Text{.text = "Count the drawer"_tr, .weight = Weight::semiBold}, counted, difference_, note,
                           save_, already_}
                        .gap(metric::rowGap),
                    16}
                   .build();

  recentTable_ = new TableView({{.title = "DAY"_tr, .flex = 3, .kind = CellKind::twoLines, .sortable = false},
                                {.title = "DIFFERENCE"_tr, .flex = 2, .kind = CellKind::amount, .sortable = false}});
  recentTable_->setModel(&recent_);
  // Activating a row takes the page to that day. The stored date is turned to local time first, so
  // that the calendar day taken from it is the local one.
  recentTable_->onActivate([this](int row) { showDay(recent_.closeAt(row)->date.toLocal().date()); });
  noCloses_ = Text{.text = "No days closed yet."_tr, .colour = colour::slate}.build();
  recentCard_ = Card{recentTable_, 0}.build();
  recentHeading_ = Text{.text = "Recent closes"_tr, .size = 15, .weight = Weight::semiBold}.build();

  // The page holds its parts until it is laid out, when it is first polished, and also when it never is.
  for (QWidget* part :
       {static_cast<QWidget*>(dayInput_), static_cast<QWidget*>(figures_), static_cast<QWidget*>(inCard_),
        static_cast<QWidget*>(outCard_), countCard_, recentHeading_, noCloses_, recentCard_}) {
    // A part that already has a parent is left alone. The others become children of the page, so
    // they are deleted with it even if it is never shown; the layout can still move them.
    if (!part->parent()) part->setParent(this);
  }

  // A close stored here, or brought by the sync, shows at once.
  new RefreshOnChanges(*this, accounting_.changed(), [this] { refresh(); });
  // Closes are kept in a box of their own, so the notifier's signal for the books is watched
  // separately above.
  new RefreshOnChanges(*this, {&dovra_.box(boxes::dayCloses)}, [this] { refresh(); });
  // The bound moves at once at midnight, while the day shown may have to wait for a typed count.
  newDay_ = Clock::newDay().connect([this] {
    dayInput_->setBounds({.first = Clock::today().date().addDays(-1'095)});
    // A count begun before midnight closes the day it was begun for: the page stays on it while the count is typed.
    dayPassed_ = true;
    // With nothing typed there is no count to protect, so the page moves on straight away.
    if (counted_->text().isEmpty()) followNewDay();
  });
}

// Settles a midnight that has passed, and does so once: the flag is lowered whether or not the day
// changes.
void DesktopDayClosePage::followNewDay() {
  if (!dayPassed_) return;
  dayPassed_ = false;
  const QDate today = Clock::today().date();
  // A page on the 7th goes to the 8th when the 8th begins. One on the 2nd was put there by choice
  // and stays.
  if (day_ == today.addDays(-1)) showDay(today);
}

// Lays the page out on its first polish. The test for an existing layout keeps a later polish from
// building it a second time.
bool DesktopDayClosePage::event(QEvent* event) {
  // Where the page stands is known once it has its parents, at the latest when it is about to be shown, which
  // polishes it first; laid out then, its widgets are shown with it.
  if (event->type() == QEvent::Polish && !layout()) arrange(ui::DesktopShellScope::isIn(this));
  return QWidget::event(event);
}

// Brings the page up to date when it is shown, and gives up a count left over from a day that has
// passed.
void DesktopDayClosePage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A spontaneous show comes from the window system, such as restoring a minimised window; the
  // user has not left the page then, so the typed count is kept.
  if (dayPassed_ && !event->spontaneous()) {
    // Clearing a typed count already moves the page on through textChanged, and the call after it
    // then finds the flag lowered and returns.
    counted_->clear();
    followNewDay();
  }
  refresh();
}

// Places the same parts in one of two ways: wide with cards side by side inside the shell, or as a
// single column on its own.
void DesktopDayClosePage::arrange(bool insideShell) {
  using namespace ui;
  // Kept for refresh(), which shows or hides the section of recent closes by it.
  alone_ = !insideShell;
  if (insideShell) {
    const Item printReport = Button::action("Report"_tr, Icon::print, [this] { report(); });
    // Three cards side by side, of equal width, as many in a line as leave each at least the narrowest a card may be.
    auto* cards = new QWidget;
    auto* flow = new FlowLayout(cards);
    flow->setContentsMargins({});
    flow->setGap(cardGap);
    flow->setAlignment(Qt::AlignTop | Qt::AlignLeading);
    // Each card needs its width plus a gap, except the last, so one gap is added to the width
    // first. At 616 pixels this is 632 / 316 = 2 columns of 300 each; at 615 it is 1. The clamp
    // keeps one column in a very narrow window and stops at the three cards there are.
    flow->setColumns([](int width) { return std::clamp((width + cardGap) / (narrowestCard + cardGap), 1, 3); });
    for (QWidget* card : std::initializer_list<QWidget*>{inCard_, outCard_, countCard_}) flow->addWidget(card);
    PageScaffold{.title = "Day-end cash count"_tr,
                 .subtitle = "Count the drawer and compare it with what the books say."_tr,
                 .icon = Icon::store,
                 .children = {figures_, cards, recentHeading_, noCloses_, recentCard_},
                 .actions = {dayInput_, printReport},
                 .maxWidth = 1240}
        .attachTo(this, true);
    return;
  }
  // On its own the page is one narrow column: the day and its figures, the count, then what came in and went out.
  dayInput_->setMinimumWidth(0);
  // Together with the minimum above, this undoes the fixed width from the constructor, so the
  // field can fill the column.
  dayInput_->setMaximumWidth(QWIDGETSIZE_MAX);
  PageScaffold{.title = "Day-end cash count"_tr,
               .subtitle = "Count the drawer and compare it with what the books say."_tr,
               .icon = Icon::store,
               .children = {dayInput_, figures_, countCard_, inCard_, outCard_, recentHeading_, recentCard_},
               .actions = {GradientHeaderView::roundButton(Icon::print, "Report"_tr, [this] { report(); })},
               .maxWidth = 560}
      .attachTo(this, false);
  // This text has no place in the narrow column. It is still a child of the page, so it must be
  // hidden or it would be drawn loose over the other parts.
  noCloses_->hide();
}

// Empty when no auth service is registered; reading, storing and listing closes all take the shop
// from here, so they agree on it.
QString DesktopDayClosePage::shopId() const {
  const auto* session = Services::maybeFind<AuthService>();
  return session ? session->shopId().value() : QString();
}

// Tells an empty field from a counted zero: empty text doesn't convert and gives no value, while
// "0" gives 0, a real count of an empty drawer.
std::optional<Rupees> DesktopDayClosePage::counted() const {
  bool ok = false;
  const Rupees value = counted_->text().trimmed().toLongLong(&ok);
  return ok ? std::optional(value) : std::nullopt;
}

// Looks the close up by an id made from the shop and the summary's day. It takes the day from
// summary_ and not from day_, so it answers for the day last refreshed. Null means that the day
// has no close yet.
Shared<DayClose> DesktopDayClosePage::storedClose() const {
  return dovra_.box(boxes::dayCloses).get(DayClose::idFor(shopId(), summary_.day));
}

// Moves the page to a day, whether picked, activated in the table or reached at midnight. The
// typed count and note stay, and the count is then compared with the new day's figures.
void DesktopDayClosePage::showDay(QDate day) {
  // A day chosen now settles a midnight still waiting, so clearing the count later doesn't move
  // the page away from it.
  dayPassed_ = false;
  day_ = day;
  dayInput_->setDate(day);
  refresh();
}

// Redraws all that depends on the day or the books, but leaves the fields the user types in as
// they are.
void DesktopDayClosePage::refresh() {
  using namespace ui;
  const AccountingState& state = accounting_.state();
  // Comes before everything else: storedClose() and showDifference() below read this summary, and
  // with an old one they would answer for another day.
  summary_ = DayClosing::summarize(state.accounts(), DateTime::fromDate(day_), state.vouchers());
  figures_->setPart(KpiStrip{{{.label = "Opening cash"_tr,
                               .value = moneyText(summary_.opening),
                               .icon = Icon::wallet,
                               .hint = "In the drawer at the start"_tr},
                              {.label = "Cash in"_tr,
                               .value = moneyText(summary_.totalIn()),
                               .icon = Icon::arrowDown,
                               .colour = QColor(colour::success),
                               .hint = "Received today"_tr},
                              {.label = "Cash out"_tr,
                               .value = moneyText(summary_.totalOut()),
                               .icon = Icon::arrowUp,
                               .colour = QColor(colour::error),
                               .hint = "Paid today"_tr},
                              {.label = "Should be in drawer"_tr,
                               .value = moneyText(summary_.expected()),
                               .icon = Icon::store,
                               .hint = "Opening + in − out"_tr}}}
                        .build());
  // Builds the card for one direction of cash, so that in and out look alike: a title, one row per
  // line or a sentence when there are none, then the total, which is shown even at zero.
  const auto linesCard = [](const QString& title, QRgb tone, const std::vector<DayLine>& lines, Rupees total) {
    std::vector<Item> items{Text{.text = title, .weight = Weight::semiBold, .colour = tone}};
    if (lines.empty()) items.emplace_back(Text{.text = "Nothing today"_tr, .colour = colour::slate});
    for (const DayLine& line : lines)
      items.emplace_back(TotalsRow{.label = line.label, .value = moneyText(line.amount)});
    items.emplace_back(Divider{});
    items.emplace_back(
        TotalsRow{.label = "Total"_tr, .value = moneyText(total), .weight = TotalsRow::Weight::emphasised});
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins({});
    layout->setSpacing(8);
    for (const Item& item : items) item.addTo(*layout);
    // A card beside a taller one keeps its lines at the top.
    layout->addStretch();
    return Card{column, 16}.build();
  };
  inCard_->setPart(linesCard("Cash in"_tr, colour::success, summary_.inLines, summary_.totalIn()));
  outCard_->setPart(linesCard("Cash out"_tr, colour::error, summary_.outLines, summary_.totalOut()));

  const Shared<DayClose> stored = storedClose();
  // The label follows the stored close, so the user sees beforehand that a day already has a
  // count.
  save_->setText(stored ? QString("Update the count"_tr) : QString("Close the day"_tr));
  already_->setVisible(stored != nullptr);
  // The difference here is the one kept in the close, while showDifference() works from the
  // present summary. Vouchers entered after closing can therefore make the two differ.
  if (stored) {
    already_->setText("Already counted: @counted (@diff)"_tr.trParams(
        {{"counted", moneyText(stored->countedCash)},
         {"diff", stored->difference == 0 ? QString("matched"_tr) : differenceText(stored->difference)}}));
  }
  recent_.show(DayClosing::recent(dovra_, shopId()));
  // Without closes the desktop says so; on its own the page leaves the section out.
  noCloses_->setVisible(recent_.rowCount() == 0 && !alone_);
  recentHeading_->setVisible(recent_.rowCount() > 0 || !alone_);
  recentCard_->setVisible(recent_.rowCount() > 0);
  // Needed although the count has not changed, because the expected cash may have.
  showDifference();
}

// Compares the typed count with the expected cash as the user types. Nothing is shown while no
// count is typed, so an empty field doesn't look like a drawer short by the full sum.
void DesktopDayClosePage::showDifference() {
  const std::optional<Rupees> count = counted();
  const std::optional<Rupees> difference = count ? std::optional(*count - summary_.expected()) : std::nullopt;
  difference_->setText(differenceText(difference));
  difference_->setVisible(difference.has_value());
  // An absent difference isn't equal to 0 and gets the error colour, which nobody sees as the text
  // is hidden then.
  ui::setTextColour(difference_, difference == 0 ? ui::colour::success : ui::colour::error);
}

// Stores the count for the day on show. It stops before writing when no count is typed or the user
// lacks the permission, and the messages come in that order.
void DesktopDayClosePage::save() {
  const std::optional<Rupees> count = counted();
  if (!count) {
    prompts_.error("Count the drawer"_tr, "Enter the cash you counted."_tr);
    return;
  }
  if (Access::deny(permission::accountingCreate, prompts_)) return;
  const auto* session = Services::maybeFind<AuthService>();
  // Both the service and the user may be missing; the close is then stored without a name.
  const auto user = session ? session->currentUser().value() : nullptr;
  save_->setLoading(true);
  try {
    // Passes the summary that is on the screen, so the expected cash in the close is the figure
    // the user compared with.
    DayClosing::close(dovra_, shopId(), summary_, *count, note_->toPlainText(),
                      user ? OptionalText(user->name) : OptionalText());
  } catch (const std::exception& failure) {
    // Nothing was stored: the count and the note stay for another try.
    save_->setLoading(false);
    // The button is released before this message, so the user can try again once it has been read.
    prompts_.error("The count was not saved"_tr, QString::fromUtf8(failure.what()));
    return;
  }
  save_->setLoading(false);
  prompts_.success("Day closed"_tr, DateFormatter::toDisplay(summary_.day));
  // Shows the close as already counted and changes the button to the update label without waiting
  // for the store's signal.
  refresh();
}

// Prints the day on show, closed or not. What is typed comes before what is stored, so a new count
// can be printed before it is saved.
void DesktopDayClosePage::report() {
  const Shared<DayClose> stored = storedClose();
  const QString typedNote = note_->toPlainText().trimmed();
  // With 4800 typed and 5000 stored the report says 4800; with an empty field it says 5000, and
  // without a close it has no count. The note follows the same order, but the name comes from the
  // stored close alone.
  documents::DayCloseReport facts{.closedBy = stored ? stored->closedBy : OptionalText(),
                                  .counted = counted() ? counted()
                                             : stored  ? std::optional(stored->countedCash)
                                                       : std::nullopt,
                                  .note = !typedNote.isEmpty() ? OptionalText(typedNote)
                                          : stored             ? stored->note
                                                               : OptionalText(),
                                  .branch = branchShown(dovra_)};
  ui::documentOpenerAt(documentPlace(this, prompts_))(documents::dayCloseRequest(summary_, std::move(facts)));
}

}  // namespace kelvaro
