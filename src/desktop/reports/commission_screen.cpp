/*
 * Works out, for a range of days, what each salesman sold and earned in commission, and lets the
 * user set a salesman's rate. Control runs through refresh(): it asks a fresh Salesmen for the
 * report, hands the rows to the shared model and fills whichever of the two layouts stands. The
 * page starts without a layout; its first polish picks one, so a refresh before that only updates
 * the rows and the day buttons. Showing the page, a change in the watched boxes, a new day, a
 * picked day and a saved rate all end in refresh(). Rates travel as basis points, and rateText()
 * and parseRate() are the way to text and back.
 */
#include "desktop/reports/commission_screen.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QShowEvent>

#include "core/format/date_formatter.h"
#include "core/format/pkr_formatter.h"
#include "core/interaction/user_prompts.h"
#include "core/services/dovra_service.h"
#include "core/services/store_boxes.h"
#include "l10n/app_trans.h"
#include "platform/clock.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/kit/avatar.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/date_field.h"
#include "ui/kit/empty_state.h"
#include "ui/kit/field.h"
#include "ui/kit/kpi_strip.h"
#include "ui/kit/layout.h"
#include "ui/kit/page_scaffold.h"
#include "ui/kit/refresh_on_changes.h"
#include "ui/kit/report_view.h"
#include "ui/kit/shell_scope.h"
#include "ui/kit/stat_tile.h"
#include "ui/kit/table.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;
using ui::Icon;

namespace {

/// Basis points stay within 12 digits.
constexpr qint64 largestRate = 999'999'999'999;
/// The table's width from which it shows the phones sold: they are also in the figures, and narrower the amounts
/// need their room.
constexpr int phonesFrom = 760;

QString money(Rupees amount) {
  return u"PKR "_s + PkrFormatter::formatNoPrefix(amount);
}

/// The first of this month.
QDate monthStart(QDate day) {
  return QDate(day.year(), day.month(), 1);
}

}  // namespace

// Answers the view role by role from one row. Text is formatted for reading, while sorting gets
// the raw values, so that 9,000 sorts below 10,000 as a number and not as text.
QVariant CommissionRows::data(const QModelIndex& index, int role) const {
  // An index that the model does not hold gets an empty answer, so rowAt() below is not asked for
  // a row out of range.
  if (!holds(index)) return {};
  const SalesmanRow& row = rowAt(index.row());
  const auto column = static_cast<Column>(index.column());
  if (role == Qt::DisplayRole) {
    switch (column) {
      case salesman:
        return row.name;
      case phones:
        return QString::number(row.phones);
      case sales:
        return money(row.sales);
      case profit:
        return money(row.profit);
      case rate:
        // A rate of 0 means that none is set; the same test decides between "Set rate" and "Edit
        // rate" in both layouts.
        return row.rateBps == 0 ? u"—"_s : CommissionScreen::rateText(row.rateBps) + u'%';
      case commission:
        return money(row.commission());
      // The last column has no text of its own: its buttons come from the table's row actions.
      // Both names are listed instead of a default, so that a compiler warning about unhandled
      // enumerators can point out a new column.
      case action:
      case columnCount_:
        return {};
    }
  }
  if (role == ui::TableRole::sortKey) {
    switch (column) {
      case salesman:
        // Lower case on both sides makes the order of names ignore capitals: "ali" stands before
        // "Bilal".
        return row.name.toLower();
      case phones:
        return row.phones;
      case sales:
        return row.sales;
      case profit:
        return row.profit;
      case rate:
        return row.rateBps;
      case commission:
        return row.commission();
      default:
        return {};
    }
  }
  // The salesman's round avatar, in the page's blue, shows the name's initial ("?" for none).
  if (role == ui::TableRole::avatar && column == salesman) return QColor(ui::colour::primary);
  // A profit of exactly 0 keeps the usual colour; only a loss turns red.
  if (role == Qt::ForegroundRole && column == profit && row.profit < 0) return QColor(ui::colour::error);
  if (role == Qt::FontRole && (column == salesman || column == commission)) {
    QFont bold;
    bold.setBold(true);
    return bold;
  }
  // Any other role gets an empty value, which leaves the view to its defaults.
  return {};
}

// Splits the basis points at the hundred and drops one trailing zero: 250 gives 2 and 50, so
// "2.5"; 1205 gives 12 and 5, so "12.05".
QString CommissionScreen::rateText(qint64 bps) {
  const qint64 whole = bps / 100;
  const qint64 part = std::abs(bps % 100);
  // The whole part carries its own minus sign, except when it is 0: -50 has the whole part 0, and
  // without the sign added here it would read "0.5" instead of "-0.5".
  QString text = (bps < 0 && whole == 0 ? u"-"_s : QString()) + QString::number(whole) + u'.';
  if (part == 0) return text + u'0';
  if (part % 10 == 0) return text + QString::number(part / 10);
  // The part is padded to two digits, or 5 hundredths would read as 5 tenths.
  return text + QString::number(part).rightJustified(2, u'0');
}

// Takes the text apart as digits instead of going through a floating-point number. Either side of
// the point may be missing, but not both: "2." is 200 and ".5" is 50, while a lone "." is refused.
std::optional<qint64> CommissionScreen::parseRate(const QString& typed) {
  const QString text = typed.trimmed();
  // An empty field counts as the rate 0, which is how the rate dialog takes a rate away.
  if (text.isEmpty()) return 0;
  static const QRegularExpression number(u"^(\\d*)(?:\\.(\\d*))?$"_s);
  const QRegularExpressionMatch match = number.match(text);
  const QString whole = match.captured(1);
  const QString fraction = match.captured(2);
  if (!match.hasMatch() || (whole.isEmpty() && fraction.isEmpty())) return std::nullopt;
  // Worked out in whole numbers, so that 7.5 is exactly 750 and 0.005 rounds up to 1.
  QString digits = whole.isEmpty() ? u"0"_s : whole;
  while (digits.size() > 1 && digits.startsWith(u'0')) digits.remove(0, 1);
  // Leading zeros are gone by now, so this counts digits that matter. Ten digits times 100 make at
  // most 12 digits, far within qint64, so the multiplication below cannot overflow.
  if (digits.size() > 10) return std::nullopt;
  qint64 bps = digits.toLongLong() * 100;
  // Padding first makes one digit count as tenths: "5" becomes "500", cut to "50", and no fraction
  // at all becomes "00".
  const QString hundredths = (fraction + u"00"_s).left(2);
  bps += hundredths.toLongLong();
  // The third decimal alone decides the rounding, and a carry runs into the whole part by itself:
  // 2.999 is 299, then 300.
  if (fraction.size() > 2 && fraction.at(2) >= u'5') ++bps;
  // Needed after the digit check because rounding can add one more: 9999999999.995 comes to
  // 1,000,000,000,000, one past the limit.
  if (bps > largestRate) return std::nullopt;
  return bps;
}

// Sets the default days and makes what both layouts share: the two day buttons and the reasons to
// refresh. The layout itself waits for the polish event.
CommissionScreen::CommissionScreen(Parts parts, QWidget* parent)
    : QWidget(parent), parts_(parts), from_(monthStart(Clock::today().date())), to_(Clock::today().date()) {
  using namespace ui;
  // The buttons have no text yet, since refresh() writes the days on them. They belong to the page
  // from the start because the layout that takes them in is not chosen until later.
  fromButton_ = Button::action({}, Icon::calendar, [this] { pick(true); }).build();
  toButton_ = Button::action({}, Icon::calendar, [this] { pick(false); }).build();
  fromButton_->setParent(this);
  toButton_->setParent(this);

  // Sales, their salesmen and the rates: a change while the page is shown works the report out again.
  new RefreshOnChanges(
      *this,
      {&parts_.dovra.box(boxes::phones), &parts_.dovra.box(boxes::invoices), &parts_.dovra.box(boxes::shopExtras)},
      [this] { refresh(); });
  // Moves the range along at midnight, for instance from 1–31 March to 1–1 April. Days that the
  // user picked are left alone, and a hidden page only stores the new ones, since showing it
  // refreshes anyway.
  newDay_ = Clock::newDay().connect([this] {
    if (picked_) return;
    const QDate today = Clock::today().date();
    from_ = monthStart(today);
    to_ = today;
    if (isVisible()) refresh();
  });
}

// Chooses the layout on the first polish. Once the page has a layout, a later polish passes
// straight on to QWidget.
bool CommissionScreen::event(QEvent* event) {
  // Where the page stands is known once it has its parents, at the latest when it is polished before it is shown.
  if (event->type() == QEvent::Polish && !layout()) arrange(ui::DesktopShellScope::isIn(this));
  return QWidget::event(event);
}

// Works the report out at each show, which catches up with changes made while the page was hidden.
// Qt polishes a widget before its first show event, so the layout already stands here.
void CommissionScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  refresh();
}

// Builds one of the two layouts over the same buttons and rows. Inside the shell it sets view_ and
// table_, otherwise figures_ and cards_; the other pair stays null, and refresh() goes by that.
void CommissionScreen::arrange(bool insideShell) {
  using namespace ui;
  compact_ = !insideShell;
  if (insideShell) {
    // The order must follow CommissionRows::Column, because the model answers by column number. A
    // title moved here without its enumerator would head the wrong values.
    std::vector<TableColumn> columns{
        {.title = "SALESMAN"_tr, .flex = 3, .kind = CellKind::twoLines},
        {.title = "PHONES"_tr, .flex = 1, .kind = CellKind::amount, .shownFrom = phonesFrom},
        {.title = "SALES"_tr, .flex = 2, .kind = CellKind::amount},
        {.title = "PROFIT"_tr, .flex = 2, .kind = CellKind::amount},
        {.title = "RATE"_tr, .flex = 1, .kind = CellKind::amount},
        {.title = "COMMISSION"_tr, .flex = 2, .kind = CellKind::amount},
        {.title = {}, .width = 80, .kind = CellKind::actions, .sortable = false}};
    view_ = ReportView::fill(
        *this, {.title = "navCommission"_tr,
                .subtitle = "Each sale is credited to whoever recorded it. Commission is a % of the profit."_tr,
                .icon = Icon::people,
                .actions = {fromButton_, toButton_},
                .panels = {{.table = {.columns = std::move(columns), .model = &rows_, .minimumWidth = 640}}}});
    table_ = view_->table()->table();
    // Reads the rate when asked, not when the actions are set up, so that a row changes from "Set
    // rate" to "Edit rate" after a refresh. The two conditions are opposites, so a row offers
    // exactly one of them.
    const auto rateOf = [this](int row) { return rows_.rowAt(row).rateBps; };
    table_->setRowActions({{.tooltip = "Edit rate"_tr,
                            .label = "Edit rate"_tr,
                            .colour = colour::primary,
                            .run = [this](int row) { editRate(row); },
                            .shownFor = [rateOf](int row) { return rateOf(row) != 0; }},
                           {.tooltip = "Set rate"_tr,
                            .label = "Set rate"_tr,
                            .colour = colour::primary,
                            .run = [this](int row) { editRate(row); },
                            .shownFor = [rateOf](int row) { return rateOf(row) == 0; }}});
    view_->setEmptyState({.icon = Icon::people,
                          .title = "No commission yet"_tr,
                          .message = "No sales credited to a salesman in this period."_tr});
    return;
  }
  // On its own, a thin view over the same rows: the two days as outlined buttons, two figures, then a card per
  // salesman.
  figures_ = new PartHolder;
  // Both holders start empty and are filled by the refresh that follows when the page is shown.
  cards_ = new PartHolder;
  for (PushButton* button : {fromButton_, toButton_}) button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  PageScaffold{.title = "navCommission"_tr,
               .subtitle = "Sales and commission by salesman"_tr,
               .icon = Icon::people,
               .children = {Row{fromButton_, toButton_}.gap(10), figures_, cards_},
               .maxWidth = 560}
      .attachTo(this, false);
}

// Made anew for each use, so that it works with the shop id of that moment.
Salesmen CommissionScreen::salesmen() const {
  return Salesmen(parts_.dovra, parts_.shopId.value(), parts_.sync);
}

// Marks the days as picked even if only one end is given; from then on a new day moves neither
// end.
void CommissionScreen::showDays(std::optional<QDate> from, std::optional<QDate> to) {
  picked_ = true;
  if (from) from_ = *from;
  if (to) to_ = *to;
  refresh();
}

// Rereads the report for the current days and brings the buttons, the rows and the figures into
// line with it. The rows go into the model before the figures and cards are drawn, because
// fillCompact() reads them back from there.
void CommissionScreen::refresh() {
  using namespace ui;
  ++refreshes_;
  fromButton_->setText("From"_tr.tr() + u' ' + DateFormatter::toDisplay(DateTime::fromDate(from_)));
  toButton_->setText("To"_tr.tr() + u' ' + DateFormatter::toDisplay(DateTime::fromDate(to_)));
  std::vector<SalesmanRow> rows = salesmen().report(DateTime::fromDate(from_), DateTime::fromDate(to_));
  qint64 phones = 0;
  Rupees sales = 0;
  Rupees profit = 0;
  Rupees commission = 0;
  // The commission to pay is the sum of the salesmen's own commissions, since each has a rate of
  // his own; it cannot be worked out from the total profit.
  for (const SalesmanRow& row : rows) {
    phones += row.phones;
    sales += row.sales;
    profit += row.profit;
    commission += row.commission();
  }
  // Counted before the rows are moved into the model, after which the vector can no longer be
  // relied on for its size.
  const qsizetype count = static_cast<qsizetype>(rows.size());
  rows_.showRows(std::move(rows));
  if (compact_ && figures_) {
    figures_->setPart(StatRow{{{.label = "Profit on these sales"_tr, .amount = profit, .colour = colour::primary},
                               {.label = "Commission to pay"_tr, .amount = commission, .colour = colour::orange}}}
                          .build());
    fillCompact();
    return;
  }
  // Before the layout is chosen there is nothing to fill; the rows above are kept all the same.
  if (!view_) return;
  view_->setFigures({{.label = "Phones sold"_tr,
                      .value = QString::number(phones),
                      .icon = Icon::phone,
                      .colour = QColor(colour::primary),
                      .hint = QString::number(count) + u' ' + "salesmen"_tr.tr()},
                     {.label = "Sales"_tr,
                      .value = PkrFormatter::format(sales),
                      .icon = Icon::cart,
                      .colour = QColor(colour::success)},
                     {.label = "Profit on these sales"_tr,
                      .value = PkrFormatter::format(profit),
                      .icon = Icon::trendingUp,
                      .colour = QColor(colour::primary)},
                     {.label = "Commission to pay"_tr,
                      .value = PkrFormatter::format(commission),
                      .icon = Icon::wallet,
                      .colour = QColor(colour::orange)}});
}

// Builds the cards again from the rows in the model, in their order. Each card's button remembers
// its row number, so the cards must be rebuilt whenever the rows change, as refresh() does.
void CommissionScreen::fillCompact() {
  using namespace ui;
  // The old cards go first, or each refresh would add another set below them.
  cards_->clearParts();
  cards_->setSpacing(10);
  if (rows_.rowCount() == 0) {
    QLabel* none = Text{.text = "No sales credited to a salesman in this period."_tr, .colour = colour::slate}.build();
    none->setAlignment(Qt::AlignCenter);
    cards_->addPart(none);
    return;
  }
  for (int at = 0; at < rows_.rowCount(); ++at) {
    const SalesmanRow& row = rows_.rowAt(at);
    const QString line = QString::number(row.phones) + u' ' + "phones"_tr.tr() + u" · "_s + "Sales"_tr.tr() + u' ' +
                         money(row.sales) + u" · "_s + "Profit"_tr.tr() + u' ' + money(row.profit);
    auto* rate = Button{.label = row.rateBps == 0 ? QString("Set rate"_tr) : rateText(row.rateBps) + u"% ✎"_s,
                        .onPress = [this, at] { editRate(at); },
                        .type = ButtonType::text,
                        .height = 28}
                     .build();
    auto* card = Card{Row{Avatar{.name = row.name, .size = 36},
                          Column{Text{.text = row.name, .weight = Weight::semiBold, .oneLine = true},
                                 Text{.text = line, .size = 12, .colour = colour::slate}}
                              .gap(2),
                          Stretch{},
                          Column{Text{.text = money(row.commission()), .weight = Weight::bold}, rate}.gap(2).align(
                              Qt::AlignTrailing)}
                          .gap(12),
                      14}
                     .build();
    cards_->addPart(card);
  }
}

// Opens the picker on the day now in use, from 1 January 2020 to tomorrow. The chosen day goes to
// showDays() for one end only; the other end is passed as none and so stays.
ui::DialogFrame* CommissionScreen::pick(bool fromDay) {
  const QDate current = fromDay ? from_ : to_;
  // The picker calls back later, when the page may have been destroyed; the guarded pointer is
  // then null and the day is dropped.
  QPointer self = this;
  return ui::openDatePicker(this, {}, {.first = QDate(2020, 1, 1), .last = Clock::today().date().addDays(1)}, current,
                            [self, fromDay](QDate day) {
                              if (!self) return;
                              self->showDays(fromDay ? std::optional(day) : std::nullopt,
                                             fromDay ? std::nullopt : std::optional(day));
                            });
}

// Opens a dialog filled with the present rate, empty if none is set, and saves on confirm. A row
// out of range gives null, so callers must check the result.
ui::DialogFrame* CommissionScreen::editRate(int row) {
  using namespace ui;
  if (row < 0 || row >= rows_.rowCount()) return nullptr;
  // A copy, because a refresh while the dialog is open replaces the rows and the number could then
  // stand for another salesman.
  const SalesmanRow salesman = rows_.rowAt(row);
  // The dialog belongs to the window and not to the page, so it can outlive the page. Its confirm
  // handler therefore carries its own references to the services instead of reaching them through
  // the page.
  auto* dialog = new DialogFrame(
      {.title = "Commission for"_tr.tr() + u' ' + salesman.name, .confirmLabel = "Save"_tr, .cancelLabel = "Cancel"_tr},
      window());
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  auto* field = TextField{.label = "% of profit"_tr,
                          .hint = u"2.5"_s,
                          .text = salesman.rateBps == 0 ? QString() : rateText(salesman.rateBps),
                          .maxLength = 20}
                    .build();
  field->setObjectName(u"rate-field"_s);
  QLineEdit* edit = field->edit();
  // Keeps out anything but digits and points while typing. A text such as "1.2.3" still gets
  // through here and is refused by parseRate() on confirm.
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9.]*"_s), edit));
  edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  dialog->setBody(Row{field, Text{.text = u"%"_s, .weight = Weight::semiBold, .colour = colour::slate}}
                      .gap(8)
                      .align(Qt::AlignBottom)
                      .build());
  QPointer self = this;
  SyncTrigger& sync = parts_.sync;
  DovraService& dovra = parts_.dovra;
  // The shop is fixed when the dialog opens, so the rate goes to the shop whose salesman was shown
  // even if another is chosen meanwhile.
  const QString shopId = parts_.shopId.value();
  UserPrompts& prompts = parts_.prompts;
  dialog->onConfirm([=, &sync, &dovra, &prompts] {
    // A refused text leaves the dialog open with the error at the field. An empty one is accepted
    // as 0 and removes the rate.
    const std::optional<qint64> bps = parseRate(edit->text());
    if (!bps) {
      field->setError("Enter the rate as a number, such as 2.5."_tr);
      return;
    }
    try {
      // Stored also when the page has gone meanwhile.
      Salesmen(dovra, shopId, sync).setRate(salesman.name, *bps);
    } catch (const std::exception& failure) {
      // Told as an error; the dialog stays with the rate typed for another try.
      prompts.error("The rate was not saved"_tr, QString::fromUtf8(failure.what()));
      return;
    }
    // Reached only once the rate is stored. The page is touched after this, and only if it still
    // exists; without it the success message is left out as well.
    dialog->accept();
    if (!self) return;
    self->refresh();
    prompts.success("Commission saved"_tr, salesman.name + u": "_s + rateText(*bps) + u'%');
  });
  // Opened before the focus is set; the whole rate is then selected, so that typing replaces it.
  dialog->open();
  edit->setFocus();
  edit->selectAll();
  return dialog;
}

}  // namespace kelvaro
