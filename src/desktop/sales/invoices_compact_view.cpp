/*
 * Draws the invoices page as a header, status chips and painted cards, and turns presses on them
 * into the page's actions. The filter object is shared by reference with the page: the search, the
 * chips and the filter sheet write into it and then call refilter, and the page answers through
 * showFigures. Cards are not widgets, so cardAt() describes a row afresh for painting, for finding
 * the part that was pressed and for the context menu. Optional actions are tested before they are
 * called, so a page may leave some unset.
 */
#include "desktop/sales/invoices_compact_view.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "core/format/date_formatter.h"
#include "core/format/pkr_formatter.h"
#include "desktop/sales/invoice_plan_dialog.h"
#include "desktop/sales/invoices_page.h"
#include "l10n/app_trans.h"
#include "platform/clock.h"
#include "ui/feedback/bottom_sheet.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/kit/button.h"
#include "ui/kit/card_grid.h"
#include "ui/kit/date_field.h"
#include "ui/kit/empty_state.h"
#include "ui/kit/field.h"
#include "ui/kit/filter_sheet.h"
#include "ui/kit/gradient_header.h"
#include "ui/kit/layout.h"
#include "ui/kit/sort_controls.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;
using namespace ui;

namespace {

/// The narrowest a card may be: one under another where the page is narrow, two side by side where it is wide.
constexpr int cardNarrowest = 440;

QDate today() {
  return Clock::today().date();
}

/// The days a preset of the date filter stands for.
struct Preset {
  QString label;
  QDate from;
  QDate to;
};

// Each range ends today, not at the end of its week or month. Qt numbers the days from Monday as
// 1, so on a Wednesday (3) the week starts 1 - 3 = -2 days away, on Monday; on a Sunday (7) it
// starts 6 days back.
std::vector<Preset> presets() {
  const QDate now = today();
  return {{"Today"_tr, now, now},
          {"This week"_tr, now.addDays(1 - now.dayOfWeek()), now},
          {"This month"_tr, QDate(now.year(), now.month(), 1), now}};
}

QString shortDay(QDate day) {
  return day.toString(u"dd/MM/yy"_s);
}

/// The sheet of the compact page's filters: status, days and order. Each choice is written into the filter at once
/// and the page shows it while the sheet stays open.
class InvoiceFilterSheet final : public BottomSheet {
public:
  InvoiceFilterSheet(InvoiceFilter& filter, std::function<void()> changed, QWidget* parent)
      : BottomSheet(parent), filter_(filter), changed_(std::move(changed)) {
    setObjectName(u"invoiceFilters"_s);
    body_ = new PartHolder;
    // Its parts are made anew at each choice: the body clears what they leave, in the sheet's own white.
    fillWithPageBackground(body_);
    QPalette white = body_->palette();
    white.setColor(QPalette::Window, QColor(colour::surface));
    body_->setPalette(white);
    // Clears the days and the status but leaves the order and the search text alone. picked() then
    // redraws the tiles and tells the page.
    clearAll_ = layOutFilterSheet(*this, "Filter invoices"_tr, body_, [this] {
      filter_.from.reset();
      filter_.to.reset();
      filter_.owedOnly = false;
      filter_.paidOnly = false;
      picked();
    });
    refresh();
  }

  /// As tall as its options, never more than 88 % of the window.
  QSize sizeHint() const override {
    // In a window 600 pixels high the limit is 600 * 88 / 100 = 528; at 800 it would be 704, so
    // the 620 cap holds. Without a parent the cap alone applies.
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    const int room = owner ? owner->height() * 88 / 100 : 620;
    return {BottomSheet::maximumSheetWidth, std::min(620, room)};
  }

private:
  // Each choice ends here once the filter is written. The sheet redraws itself because the page's
  // callback reaches only the page.
  void picked() {
    refresh();
    if (changed_) changed_();
  }

  /// A section's tiles, two to a row.
  static QWidget* tiles(std::vector<QWidget*> shown) {
    auto* holder = new QWidget;
    auto* flow = new FlowLayout(holder);
    flow->setContentsMargins({});
    flow->setGap(10);
    // Two columns whatever the width, so the given width is ignored.
    flow->setColumns([](int) { return 2; });
    for (QWidget* tile : shown) flow->addWidget(tile);
    return holder;
  }

  // Rebuilds the tiles from the filter, which is the only record of what is chosen; no tile keeps
  // a state of its own.
  void refresh() {
    // A range counts only with both ends set, and the dereferences below rely on that.
    const bool ranged = filter_.from && filter_.to;
    // Follows what the button clears, so a changed order alone does not bring it up.
    clearAll_->setVisible(ranged || filter_.owedOnly || filter_.paidOnly);
    // A tile is lit only when both flags match its own, and tapping it writes both. That keeps
    // Owed and Paid exclusive, while All stands for neither.
    const auto status = [this](const QString& label, Icon icon, bool owed, bool paid, QRgb tint) {
      return filterTile(
          label, icon, filter_.owedOnly == owed && filter_.paidOnly == paid,
          [this, owed, paid] {
            filter_.owedOnly = owed;
            filter_.paidOnly = paid;
            picked();
          },
          QColor(tint));
    };
    std::vector<QWidget*> days{filterTile("All time"_tr, Icon::calendar, !ranged, [this] {
      filter_.from.reset();
      filter_.to.reset();
      picked();
    })};
    bool preset = false;
    for (const Preset& each : presets()) {
      // Presets are recognised by their dates, not by which tile was tapped. Ranges can coincide:
      // on a Monday both Today and This week are lit, as they cover the same single day.
      const bool chosen = ranged && *filter_.from == each.from && *filter_.to == each.to;
      preset = preset || chosen;
      // The preset is captured by value, since the list it comes from is gone once the loop ends.
      days.push_back(filterTile(each.label, Icon::calendar, chosen, [this, each] {
        filter_.from = each.from;
        filter_.to = each.to;
        picked();
      }));
    }
    // A range that equals no preset lights the custom tile, which then shows its two days in place
    // of the general label.
    const bool custom = ranged && !preset;
    days.push_back(
        filterTile(custom ? shortDay(*filter_.from) + u"  -  "_s + shortDay(*filter_.to) : QString("Custom range"_tr),
                   Icon::calendar, custom, [this] { pickRange(); }));
    body_->setPart(Column{
        fieldLabel("Status"_tr),
        tiles({status("All"_tr, Icon::receipt, false, false, colour::primary),
               status("Owed"_tr, Icon::wallet, true, false, toneColour(PillTone::danger)),
               status("Paid"_tr, Icon::checkCircle, false, true, toneColour(PillTone::success))}),
        Space{12}, fieldLabel("Filter by date range"_tr), tiles(std::move(days)), Space{12}, fieldLabel("Sort by"_tr),
        standardSort(
            filter_.sort,
            [this](const ListSort& sort) {
              filter_.sort = sort;
              picked();
            },
            SortLook::chips)
            .build(),
        Stretch{}}.gap(10)
                       .build());
  }

  void pickRange() {
    const QDate now = today();
    // Work on copies, so that cancelling leaves the filter as it was. An unset end starts at
    // today; accepting that unchanged gives today to today, which then lights the Today tile and
    // not the custom one.
    QDate from = filter_.from.value_or(now);
    QDate to = filter_.to.value_or(now);
    DialogFrame dialog({.title = "Custom range"_tr, .confirmLabel = "Done"_tr, .cancelLabel = "Cancel"_tr}, this);
    dialog.setBody(new DateRangeInput("From"_tr, "To"_tr, from, to, DateBounds{.first = QDate(2020, 1, 1)},
                                      [&from, &to](QDate first, QDate last) {
                                        from = first;
                                        to = last;
                                      }));
    // exec() blocks until the dialog closes, so the local dates that the input's callback refers
    // to stay alive throughout.
    if (dialog.exec() != QDialog::Accepted) return;
    filter_.from = from;
    filter_.to = to;
    picked();
  }

  InvoiceFilter& filter_;
  std::function<void()> changed_;
  QAbstractButton* clearAll_ = nullptr;
  PartHolder* body_ = nullptr;
};

}  // namespace

InvoicesCompactView::InvoicesCompactView(InvoiceFilter& filter, const InvoiceRows& rows, Actions actions,
                                         QWidget* parent)
    : QWidget(parent), filter_(filter), rows_(rows), actions_(std::move(actions)) {
  head_ = new GradientHeaderView({
      .title = "Invoices"_tr,
      .subtitle = "Every bill from the counter, with what is still owed on it."_tr,
      .icon = Icon::receipt,
      .stats = {{u"0"_s, "Invoices"_tr},
                {PkrFormatter::format(0), "Billed"_tr},
                {PkrFormatter::format(0), "Owed to you"_tr}},
      .search = HeaderSearchRow{.hint = "Invoice no., customer or phone"_tr,
                                .onChanged =
                                    [this](const QString& text) {
                                      filter_.search = text;
                                      if (actions_.refilter) actions_.refilter();
                                    },
                                .onFilter = [this] { openFilters(); }},
      .onClose = actions_.close,
  });
  chips_ = new PartHolder;
  chips_->setFixedHeight(40);
  // The card is put together at paint time from the current row. Painting gets the same layout
  // direction that pressCard() uses, so a mirrored card is also hit-tested mirrored.
  cards_ = new CardGrid(cardNarrowest, invoiceCardHeight,
                        [this](QPainter& painter, const QRectF& face, const QModelIndex& row) {
                          paintInvoiceCard(painter, face, cardAt(row.row()), layoutDirection() == Qt::RightToLeft);
                        });
  cards_->setObjectName(u"invoiceCards"_s);
  // The cast is there only to hand the rows over as a model; the view itself keeps them as const
  // and they remain the page's.
  cards_->setModel(const_cast<InvoiceRows*>(&rows_));
  cards_->onActivate([this](int row) {
    if (actions_.open) actions_.open(row, false);
  });
  cards_->onPressAt([this](int row, QPointF onFace, QPoint global) { return pressCard(row, onFace, global); });
  // Lets eventFilter() catch context menu requests made on the grid.
  cards_->installEventFilter(this);
  empty_ = new PartHolder;

  auto* list = Column{chips_, cards_, empty_, Stretch{}}.gap(12).margins({16, 12, 16, 16}).build();
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidget(list);
  fillWithPageBackground(list);
  Column{head_, scroll}.gap(0).margins({}).attachTo(this);
}

// Counts groups, not fields: a full date range, a status and an order other than newest first add
// one each. A range with Owed and the default order gives 2. The search text is not counted.
int InvoicesCompactView::activeFilters() const {
  return int(filter_.from && filter_.to) + int(filter_.owedOnly || filter_.paidOnly) +
         int(filter_.sort != ListSort::dateNewest);
}

void InvoicesCompactView::showFigures(const InvoiceRegisterView& shown) {
  // Kept as members so that the chips and the empty state below use the same counts as the header.
  liveCount_ = shown.liveCount;
  owedCount_ = shown.owed.size();
  head_->setStats({{QString::number(liveCount_), "Invoices"_tr},
                   {PkrFormatter::formatCompact(shown.billed), "Billed"_tr},
                   {PkrFormatter::formatCompact(shown.owedTotal), "Owed to you"_tr}});
  head_->setActiveFilters(activeFilters());
  // The flags are captured by value, as each chip outlives this call and must write its own pair.
  const auto chip = [this](const QString& label, qsizetype count, Icon icon, QRgb tint, bool selected, bool owed,
                           bool paid) {
    return iconFilterChip(label + u" ("_s + QString::number(count) + u')', icon, QColor(tint), selected,
                          [this, owed, paid] { chooseStatus(owed, paid); });
  };
  chips_->setPart(Row{
      chip("All"_tr, liveCount_, Icon::receipt, colour::primary, !filter_.owedOnly && !filter_.paidOnly, false, false),
      chip("Owed"_tr, owedCount_, Icon::wallet, toneColour(PillTone::danger), filter_.owedOnly, true, false),
      chip("Paid"_tr, liveCount_ - owedCount_, Icon::checkCircle, toneColour(PillTone::success), filter_.paidOnly,
           false, true),
      Stretch{}}.gap(8)
                      .build());
  // The grid and the empty state take turns. The counts come from the register and not from the
  // cards, so with no card left a live count above 0 reads as a filter that matched nothing, and 0
  // as no invoices at all.
  const bool nothing = shown.shown.empty();
  cards_->setVisible(!nothing);
  empty_->setVisible(nothing);
  if (nothing) {
    empty_->setPart(
        EmptyState{.icon = Icon::receipt, .title = liveCount_ > 0 ? "Nothing matches"_tr : "No invoices yet"_tr}
            .build());
  }
}

// Writes both flags together, so one status replaces the other. The chips are not touched here;
// they change when the page answers the refilter with showFigures().
void InvoicesCompactView::chooseStatus(bool owedOnly, bool paidOnly) {
  filter_.owedOnly = owedOnly;
  filter_.paidOnly = paidOnly;
  if (actions_.refilter) actions_.refilter();
}

void InvoicesCompactView::openFilters() {
  // The sheet writes into the same filter object and gets its own copy of the callback, so its
  // choices reach the page without passing through this view again.
  auto* sheet = new InvoiceFilterSheet(filter_, actions_.refilter, this);
  sheet->setAttribute(Qt::WA_DeleteOnClose);
  sheet->open();
}

// The single description of a card: what is painted, what can be pressed and part of the context
// menu follow from it. Empty or false fields, such as `collect` on an invoice that owes nothing,
// stand for parts that are not offered.
InvoiceCard InvoicesCompactView::cardAt(int row) const {
  const Invoice& invoice = rows_.invoiceAt(row);
  const std::optional<Rupees> owed = rows_.owedAt(row);
  const bool returned = rows_.isFullyReturned(row);
  const Rupees returnedValue = rows_.returnedValueAt(row);
  // An invoice without customer details is labelled as a walk-in, so the line is never blank.
  const QString customer = InvoiceRegister::customerLine(invoice);
  InvoiceCard card{
      .number = invoice.number,
      .customer = customer.isEmpty() ? QString("Walk-in"_tr) : customer,
      .date = DateFormatter::toDisplay(invoice.date),
      .total = PkrFormatter::format(rows_.netTotalAt(row)),
      .fullyReturned = returned,
      .underTotal = returned            ? PkrFormatter::format(invoice.total)
                    : returnedValue > 0 ? QString("Returned"_tr) + u' ' + PkrFormatter::format(returnedValue)
                                        : QString(),
      .underTotalStruck = returned,
      .status = returned ? QString("Returned"_tr)
                : owed   ? QString("Owed"_tr) + u' ' + PkrFormatter::format(*owed)
                         : QString("Paid"_tr),
      .statusTone = returned ? PillTone::warning
                    : owed   ? PillTone::danger
                             : PillTone::success,
      .collect = owed ? QString("Collect payment"_tr) : QString(),
      .canSendOnWhatsApp = !invoice.customerPhone.value_or(QString()).trimmed().isEmpty(),
      .hasMore = !returned && ((actions_.canCancel && actions_.canCancel(row)) || rows_.canReturnItems(row)),
  };
  if (const std::optional<PlanChipLine> plan = rows_.planAt(row)) {
    card.plan = plan->text;
    card.planTone = toneOf(plan->state);
  }
  return card;
}

// Finds the part under the press from the same description, face size and direction that painting
// uses. Changing one of these for painting alone would shift the buttons away from where they
// react. Every path reports the press as handled.
bool InvoicesCompactView::pressCard(int row, QPointF onFace, QPoint global) {
  const InvoiceCard card = cardAt(row);
  const QSizeF face = cards_->faceRect(row).size();
  // An action the page left unset still counts as handled, so the press does nothing.
  const auto run = [&](const std::function<void(int)>& action) {
    if (action) action(row);
    return true;
  };
  switch (invoiceCardPartAt(card, face, onFace, layoutDirection() == Qt::RightToLeft)) {
    case InvoiceCardPart::open:
    case InvoiceCardPart::view:
      if (actions_.open) actions_.open(row, false);
      return true;
    case InvoiceCardPart::receipt:
      // The flag picks the form: true asks for the receipt, false for the invoice.
      if (actions_.open) actions_.open(row, true);
      return true;
    case InvoiceCardPart::whatsApp:
      return run(actions_.sendOnWhatsApp);
    case InvoiceCardPart::collect:
      return run(actions_.collect);
    case InvoiceCardPart::plan:
      return run(actions_.showPlan);
    case InvoiceCardPart::more:
      moreMenu(row, global);
      return true;
    case InvoiceCardPart::none:
      // A press that hits no part is used up here without opening anything.
      return true;
  }
  return true;
}

// Handles context menu requests on the grid and passes other events to the base class.
bool InvoicesCompactView::eventFilter(QObject* watched, QEvent* event) {
  if (watched != cards_ || event->type() != QEvent::ContextMenu) return QWidget::eventFilter(watched, event);
  auto* asked = static_cast<QContextMenuEvent*>(event);
  const bool byKey = asked->reason() == QContextMenuEvent::Keyboard;
  // A request from the keyboard has no meaningful pointer position, so it takes the current card
  // and opens at that card's centre. A mouse request takes the card under the pointer.
  const int row = byKey ? cards_->currentRow() : cards_->rowAt(asked->pos());
  // No card there, or a row beyond the present ones: the request is used up and no menu opens.
  if (row < 0 || row >= rows_.rowCount()) return true;
  cardMenu(row, byKey ? cards_->mapToGlobal(cards_->cardRect(row).center()) : asked->globalPos());
  return true;
}

// Offers by right click or menu key what the card's buttons do, and also the entries of
// moreMenu(). Viewing and the printer receipt are added unconditionally, so this menu is never
// empty and needs no check before it opens.
void InvoicesCompactView::cardMenu(int row, QPoint global) {
  const InvoiceCard card = cardAt(row);
  QMenu menu(this);
  const auto add = [&](const QString& label, std::function<void()> run) {
    // Using the view as context ties the connection to its lifetime.
    menu.addAction(label, this, std::move(run));
  };
  if (!card.collect.isEmpty()) add(card.collect, [this, row] { pressed(actions_.collect, row); });
  add("View / download invoice"_tr, [this, row] {
    if (actions_.open) actions_.open(row, false);
  });
  add("Receipt for a roll printer (80 mm)"_tr, [this, row] {
    if (actions_.open) actions_.open(row, true);
  });
  if (card.canSendOnWhatsApp) add("Send on WhatsApp"_tr, [this, row] { pressed(actions_.sendOnWhatsApp, row); });
  if (card.plan) add("Qist plan"_tr, [this, row] { pressed(actions_.showPlan, row); });
  // Returning items needs something returnable and a bill not yet fully returned; the same pair of
  // tests guards the entry in moreMenu().
  if (rows_.canReturnItems(row) && !rows_.isFullyReturned(row))
    add("Return accessories"_tr, [this, row] { pressed(actions_.returnItems, row); });
  if (actions_.canCancel && actions_.canCancel(row))
    add("Cancel invoice"_tr, [this, row] { pressed(actions_.cancel, row); });
  // Blocks until the menu closes, which is why the menu can live on the stack.
  menu.exec(global);
}

// Lets menu entries be added without first checking whether the page supplied the action; an unset
// one does nothing.
void InvoicesCompactView::pressed(const std::function<void(int)>& action, int row) {
  if (action) action(row);
}

void InvoicesCompactView::moreMenu(int row, QPoint global) {
  QMenu menu(this);
  // The conditions are asked again when the menu opens, not taken from the card, so the entries
  // reflect the row as it is at that moment.
  if (rows_.canReturnItems(row) && !rows_.isFullyReturned(row)) {
    menu.addAction("Return accessories"_tr, this, [this, row] {
      if (actions_.returnItems) actions_.returnItems(row);
    });
  }
  if (actions_.canCancel && actions_.canCancel(row)) {
    menu.addAction("Cancel invoice"_tr, this, [this, row] {
      if (actions_.cancel) actions_.cancel(row);
    });
  }
  // With neither entry available no menu is opened, so no empty popup appears.
  if (!menu.isEmpty()) menu.exec(global);
}

}  // namespace kelvaro
