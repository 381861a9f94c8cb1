/*
 * Shows a person's payments as a table with totals above it, a receipt menu on the rows and a
 * button that unfolds the rest. setPerson() loads the entries, and showEntries() redraws head,
 * rows and button from them; setExpanded() redraws without loading again. Table row n is
 * entries_[n], in the same order, and the row actions depend on that.
 */
#include "desktop/reports/payment_history_panel.h"

#include <QCursor>
#include <QMenu>

#include "core/format/date_formatter.h"
#include "core/format/pkr_formatter.h"
#include "desktop/reports/person_rows.h"
#include "documents/ledger/payment_receipt_document.h"
#include "l10n/app_trans.h"
#include "ui/accounting/payment_actions.h"
#include "ui/documents/document_openers.h"
#include "ui/kit/button.h"
#include "ui/kit/empty_state.h"
#include "ui/kit/layout.h"
#include "ui/kit/table.h"
#include "ui/kit/text.h"
#include "ui/products/product_label_options.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

// Only the amount takes the given colour. The parameter does not hide the namespace of the same
// name, because a name before :: is looked up without regard to variables.
QWidget* total(const QString& label, Rupees amount, QRgb colour) {
  using namespace ui;
  return Row{Text{.text = label, .colour = colour::slate}.build(),
             Text{.text = PkrFormatter::format(amount), .weight = Weight::bold, .colour = colour}.build()}
      .gap(8)
      .build();
}

}  // namespace

PaymentHistoryPanel::PaymentHistoryPanel(const LedgerPersonSources& sources, int collapsedRows, QWidget* parent)
    : QWidget(parent), sources_(sources), collapsedRows_(collapsedRows), rows_(new PersonRows(4)) {
  using namespace ui;
  // The panel owns the row model from here on. Its four columns match the four declared for the
  // table below.
  rows_->setParent(this);
  head_ = new PartHolder;
  // The label stays empty until showEntries() sets it from the number of hidden entries.
  more_ = Button{.label = {}, .onPress = [this] { setExpanded(!expanded_); }, .type = ButtonType::text}.build();
  table_ =
      TableCard{
          .columns = {{.title = "dateColumn"_tr, .flex = 0, .width = 82, .sortable = false},
                      {.title = "descriptionColumn"_tr, .flex = 1, .kind = CellKind::twoLines, .sortable = false},
                      {.title = "Amount"_tr, .flex = 0, .width = 120, .kind = CellKind::amount, .sortable = false},
                      {.title = {}, .flex = 0, .width = 48, .kind = CellKind::actions, .sortable = false}},
          .model = rows_,
          .minimumWidth = 520,
          .rowActions = {{.icon = Icon::receipt,
                          .tooltip = "Receipt"_tr,
                          .run =
                              [this](int row) {
                                QMenu menu(this);
                                fillReceiptMenu(menu, row);
                                // Null when the menu is dismissed. The choice travels in the
                                // action's data, so it does not depend on the translated label.
                                if (QAction* chosen = menu.exec(QCursor::pos())) {
                                  openReceipt(row, chosen->data().toString());
                                }
                              },
                          .shownFor =
                              [this](int row) { return entries_.at(size_t(row)).kind != PaymentKind::atPurchase; }}},
          .onActivate = [this](int row) { open(row); },
          .emptyState = EmptyState{.icon = Icon::wallet, .title = "No payments yet."_tr}.build(),
          .toolbar = head_,
          .footer = Row{Stretch{}, more_, Stretch{}}.build()}
          .build();
  Column{table_}.attachTo(this);
}

QWidget* PaymentHistoryPanel::more() const {
  return more_;
}

// Reads the whole history again but leaves expanded_ alone, so an unfolded list stays unfolded
// when the page refreshes.
void PaymentHistoryPanel::setPerson(const LedgerPerson& person) {
  person_ = person;
  entries_ = PaymentHistory(sources_.dovra, sources_.invoices).forPerson(person);
  showEntries();
}

void PaymentHistoryPanel::setExpanded(bool expanded) {
  expanded_ = expanded;
  showEntries();
}

void PaymentHistoryPanel::showEntries() {
  using namespace ui;
  const bool supplier = person_ && person_->isSupplier();
  // Both totals cover every entry, including those folded away, so they do not change when the
  // list is unfolded.
  const Rupees in = PaymentHistory::totalIn(entries_);
  const Rupees out = PaymentHistory::totalOut(entries_);
  auto* head = Flow{Text{.text = "Payment history"_tr, .size = 16, .weight = Weight::bold}.build()}.gap(16).build();
  // Without entries the head is the title alone, with no totals of zero.
  if (!entries_.empty()) {
    auto* layout = head->layout();
    // The side decides which direction is the main one: money out for a supplier, money in for a
    // customer. The opposite direction counts as refunds and appears only above zero.
    if (supplier) {
      layout->addWidget(total("Paid to supplier"_tr, out, colour::success));
      if (in > 0) layout->addWidget(total("Refunded"_tr, in, colour::warning));
    } else {
      layout->addWidget(total("Collected"_tr, in, colour::success));
      if (out > 0) layout->addWidget(total("Refunded"_tr, out, colour::warning));
    }
    layout->addWidget(
        Text{.text = "@n payments"_tr.trParams({{"n", qint64(entries_.size())}}), .colour = colour::slate}.build());
  }
  head_->setPart(head);

  // With 12 entries and 5 collapsed rows, 5 are shown and the button offers 7 more; unfolded, all
  // 12 are shown. With 3 entries all 3 are shown either way.
  const size_t shown = expanded_ ? entries_.size() : std::min(entries_.size(), size_t(collapsedRows_));
  std::vector<std::vector<PersonCell>> rows;
  rows.reserve(shown);
  for (size_t at = 0; at < shown; ++at) {
    const PaymentEntry& entry = entries_[at];
    QStringList subtitle;
    // Null and empty parts are skipped, so the subtitle has no stray separators.
    for (const OptionalText& part : {entry.detail, entry.methodLabel, entry.reference}) {
      if (part && !part->isEmpty()) subtitle << *part;
    }
    // Green when money moved the person's usual way: a customer paying, the shop paying a supplier.
    const bool usual = supplier ? !entry.isIn : entry.isIn;
    // Money moving the other way is a warning for a supplier and an error for a customer.
    const QRgb tone = usual ? colour::success : supplier ? colour::warning : colour::error;
    // The empty fourth cell stands for the actions column.
    rows.push_back({{.text = DateFormatter::toDisplay(entry.date)},
                    {.text = entry.title, .second = subtitle.join(u"  ·  "_s)},
                    {.text = PkrFormatter::format(entry.amount), .colour = tone},
                    {}});
  }
  rows_->showRows(std::move(rows));
  // Signed, so 3 entries against 5 collapsed rows give -2 and hide the button instead of wrapping
  // to a huge count. It does not depend on expanded_, so the button remains to fold the list
  // again.
  const qsizetype hidden = qsizetype(entries_.size()) - collapsedRows_;
  more_->setVisible(hidden > 0);
  more_->setText(expanded_ ? QString("Show less"_tr) : "@n more"_tr.trParams({{"n", qint64(hidden)}}));
}

// Leaves the menu empty for a row out of range or a payment made at purchase. An entry with its
// own receipt offers that in two formats; any other offers the papers of its sale.
void PaymentHistoryPanel::fillReceiptMenu(QMenu& menu, int row) {
  if (row < 0 || size_t(row) >= entries_.size()) return;
  const PaymentEntry& entry = entries_[size_t(row)];
  // The value is the fixed word that openReceipt() compares, so the two methods must use the same
  // four.
  const auto add = [&menu](const QString& label, const QString& value) { menu.addAction(label)->setData(value); };
  if (entry.kind == PaymentKind::atPurchase) return;
  if (entry.hasOwnReceipt()) {
    add("Receipt (A5)"_tr, u"a5"_s);
    add("Till receipt (80 mm)"_tr, u"roll"_s);
  } else {
    add("Invoice"_tr, u"invoice"_s);
    add("Till receipt"_tr, u"sale-roll"_s);
  }
}

void PaymentHistoryPanel::openReceipt(int row, const QString& choice) {
  if (row < 0 || size_t(row) >= entries_.size() || !person_) return;
  // A copy, so it stays valid even if entries_ is replaced while a document is being opened.
  const PaymentEntry entry = entries_[size_t(row)];
  const ui::DocumentPlace place = sources_.placeOf(this);
  if (choice == u"a5"_s || choice == u"roll"_s) {
    documents::openPaymentReceipt(ui::documentOpenerAt(place), entry, *person_, choice == u"roll"_s);
  } else if (choice == u"invoice"_s) {
    // The invoice comes first and the single phone is the fallback; with neither, nothing opens.
    // The till receipt below follows the same order.
    if (entry.invoice) {
      ui::openInvoicePdf(place, sources_.dovra, sources_.invoices, *entry.invoice);
    } else if (entry.phone) {
      ui::openPhoneInvoicePdf(place, sources_.dovra, sources_.invoices, *entry.phone);
    }
  } else if (choice == u"sale-roll"_s) {
    if (entry.invoice) {
      ui::openInvoiceReceipt(place, sources_.dovra, sources_.invoices, *entry.invoice);
    } else if (entry.phone) {
      ui::openPhoneReceiptPdf(place, sources_.dovra, sources_.invoices, *entry.phone);
    }
  }
}

void PaymentHistoryPanel::open(int row) {
  if (row < 0 || size_t(row) >= entries_.size() || !person_) return;
  const PaymentEntry& entry = entries_[size_t(row)];
  // Only a payment with a voucher has actions to show; activating any other row does nothing.
  if (!entry.voucher) return;
  ui::showPaymentActions(
      this,
      {.dovra = sources_.dovra,
       .form = {.parts = sources_.voucherParts, .openDocument = ui::documentOpenerAt(sources_.placeOf(this))}},
      entry.voucher, *person_);
}

}  // namespace kelvaro
