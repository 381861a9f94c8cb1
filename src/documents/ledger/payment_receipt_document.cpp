/*
 * Builds the receipt or voucher for one payment, on an A5 page or an 80 mm roll. A request fixes
 * the number and the page format at once; its builder later looks up the shop, its logo and the
 * instalment's place in the plan, and lays the page out. The entry decides the wording and colour,
 * the page width decides the sizes, and the settlement part comes from the plan or else from the
 * party's balance. Vouchers are first turned into entries, so they share the same path.
 */
#include "documents/ledger/payment_receipt_document.h"

#include "core/format/date_formatter.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "core/services/services.h"
#include "core/services/store_boxes.h"
#include "core/settings/settings.h"
#include "data/models/party_type.h"
#include "documents/builder/blocks.h"
#include "documents/sales/till_receipt_document.h"
#include "documents/shared/current_shop.h"
#include "documents/shared/money_text.h"
#include "l10n/app_trans.h"
#include "modules/sales/invoice_book.h"
#include "modules/settings/shop_logo.h"
#include "platform/text.h"
#include "store/dovra_error.h"

namespace kelvaro::documents {
namespace {

// There are 72 points and 25.4 mm to an inch, so 80 mm is about 226.8 pt.
constexpr qreal pointsPerMm = 72.0 / 25.4;
// Page width in points under which the compact sizes apply: the roll, at about 227, falls below
// it, and A5, at about 420 on its short side, does not.
constexpr qreal compactBelow = 400;

const QColor inColour{0x16, 0xA3, 0x4A};
const QColor outColour{0xC6, 0x28, 0x28};
const QColor labelGrey{0x75, 0x75, 0x75};
const QColor ruleColour{0xE0, 0xE0, 0xE0};
const QColor signatureGrey{0x9E, 0x9E, 0x9E};

/// The sizes of one layout, in points.
struct Sizes {
  qreal base, shopName, shopLine, logo, heading, amount, thanks, gap, bandPadding;
  bool signatures;
};
// Both sets are filled by position, so they must follow the order of the fields above; two sizes
// swapped by mistake would still compile. The last value leaves the signature lines off the
// compact layout.
constexpr Sizes full{10.5, 16, 9, 42, 15, 24, 9.5, 10, 14, true};
constexpr Sizes compact{8.5, 11, 7.5, 28, 11, 16, 7.5, 6, 8, false};

// The last four ASCII letters and digits of an id, in capitals. Other characters are dropped
// before the cut: "ab-12-x9" becomes "ab12x9", then "12X9". A shorter id is kept whole, and one
// with no such characters gives an empty string.
QString lettersAndDigits(const QString& id) {
  QString kept;
  for (const QChar c : id) {
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) kept += c;
  }
  return (kept.size() > 4 ? kept.right(4) : kept).toUpper();
}

// Serves both as the heading on the page and as the PDF's title.
QString headingOf(const PaymentEntry& entry) {
  if (entry.isIn) return entry.kind == PaymentKind::supplierRefund ? "REFUND RECEIVED"_tr : "PAYMENT RECEIPT"_tr;
  return entry.kind == PaymentKind::refund ? "REFUND VOUCHER"_tr : "PAYMENT VOUCHER"_tr;
}

// Money out to someone who is not a supplier is worded as a refund.
QString partyLabel(const PaymentEntry& entry, bool supplier) {
  if (entry.isIn) return supplier ? "Received from supplier"_tr : "Received from"_tr;
  return supplier ? "Paid to"_tr : "Refunded to"_tr;
}

QString balanceLabel(bool supplier, bool owed) {
  if (supplier) return owed ? "Still owed to supplier"_tr : "Advance with supplier"_tr;
  return owed ? "Balance still due"_tr : "Advance with the shop"_tr;
}

// Gathers label and value rows in one style, to be appended to the page in the order they were
// added. It keeps a reference to the sizes, which must outlive it; here they are the constants
// above.
class Lines {
public:
  explicit Lines(const Sizes& sizes) : sizes_(sizes) {}

  // A label at the left and, 12 pt further, its value right-aligned across the rest.
  void add(const QString& label, const QString& value, bool bold = false, std::optional<QColor> colour = {}) {
    blocks_.push_back(
        row({{text(label, {.size = sizes_.base, .color = labelGrey}), Width::content()},
             {text(value,
                   {.size = sizes_.base, .bold = bold, .color = colour.value_or(Qt::black), .align = Qt::AlignRight}),
              Width::weight(1)}},
            {.gap = 12}));
  }
  // Moves the rows out, so it is meant to be called once, after the last `add`.
  std::vector<BlockPtr> take() { return std::move(blocks_); }

private:
  const Sizes& sizes_;
  std::vector<BlockPtr> blocks_;
};

// The shop's name, with a line of phone and city below it when there is one. The text takes the
// full width when there is no logo.
BlockPtr bandOf(const PaymentReceiptShop& shop, const Sizes& sizes) {
  const QColor white(Qt::white);
  std::vector<BlockPtr> texts{text(shop.shop.name, {.size = sizes.shopName, .bold = true, .color = white})};
  const QString line = joinedDetails({shop.shop.phone, shop.shop.city});
  if (!line.isEmpty()) texts.push_back(text(line, {.size = sizes.shopLine, .color = white}));
  std::vector<RowItem> items;
  if (!shop.logo.isNull()) {
    // A white margin of a tenth on each side of the logo: a 42 pt square leaves 4.2 pt around an
    // image of 33.6 pt.
    const qreal inset = sizes.logo / 10;
    items.push_back({box(image(shop.logo, sizes.logo - 2 * inset), {.padding = QMarginsF(inset, inset, inset, inset),
                                                                    .fill = white,
                                                                    .radius = sizes.logo / 6,
                                                                    .width = sizes.logo,
                                                                    .height = sizes.logo}),
                     Width::of(sizes.logo)});
  }
  items.push_back({column(std::move(texts), 2), Width::weight(1)});
  const qreal pad = sizes.bandPadding;
  return box(row(std::move(items), {.gap = pad, .align = Qt::AlignVCenter}),
             {.padding = QMarginsF(pad, pad, pad, pad), .fill = colours::blue, .radius = 10});
}

BlockPtr signatureOf(const QString& label) {
  return column({rule(0.6, signatureGrey), text(label, {.size = 8.5, .color = labelGrey, .align = Qt::AlignHCenter})},
                3);
}

}  // namespace

// Counts and adds up instalments as far as the entry's own, itself included, so `counted` must be
// in the plan's order. With 5,000, 3,000 and 2,000 on a plan of 30,000, the second gives number 2
// of 3, 8,000 paid and 22,000 remaining. An instalment that is not in the list leaves the loop at
// its end, with all of them counted. Entries without a phone or an instalment have no position.
std::optional<PlanPosition> planPositionOf(const PaymentEntry& entry, const Records<InstallmentEntry>& counted) {
  if (!entry.phone || !entry.installment) return std::nullopt;
  PlanPosition position{.count = static_cast<qint64>(counted.size())};
  for (const auto& instalment : counted) {
    position.paidSoFar += instalment->amount;
    ++position.number;
    if (instalment->clientId == entry.installment->clientId) break;
  }
  // The agreed instalment total comes first, then the selling price, then 0 when neither is set.
  position.planTotal = entry.phone->installmentTotal.value_or(entry.phone->sellPrice.value_or(0));
  // Held at zero, so that 31,000 paid on a plan of 30,000 does not print as -1,000.
  position.remaining = std::max<Rupees>(0, position.planTotal - position.paidSoFar);
  return position;
}

// A voucher's own number is used when it has one. Otherwise the number is made from the kind, the
// day and the id, with nothing stored, so the same entry gives the same number each time. Month
// and day are padded to two digits: the 7th of March gives "0307".
QString paymentReceiptNumber(const PaymentEntry& entry) {
  if (entry.voucher && !entry.voucher->number.isEmpty()) return entry.voucher->number;
  QString prefix = u"PAY"_s;
  if (entry.kind == PaymentKind::installment) prefix = u"QST"_s;
  if (entry.kind == PaymentKind::refund || entry.kind == PaymentKind::supplierRefund) prefix = u"RFD"_s;
  const QDate day = entry.date.date();
  const QString date = QString::number(day.year() % 100) +
                       u"%1%2"_s.arg(day.month(), 2, 10, QChar(u'0')).arg(day.day(), 2, 10, QChar(u'0'));
  // The instalment's own id is used without the "inst-" of the entry's id, whose letters would
  // otherwise fill up a short one: "7" would come out as "NST7".
  const QString id = entry.installment ? entry.installment->clientId : entry.id;
  return prefix + u'-' + date + u'-' + lettersAndDigits(id);
}

// Two pairings give an entry: money received from a customer and money paid to a supplier. Other
// vouchers, and a null one, give nothing, which callers take to mean that there is no receipt.
std::optional<PaymentEntry> paymentEntryFromVoucher(const Shared<Voucher>& voucher) {
  if (!voucher) return std::nullopt;
  const QString party = orEmpty(voucher->partyType);
  PaymentEntry entry;
  if (voucher->type == voucher_type::receive && party == party_type::customer) {
    entry = {.id = u"col-"_s + voucher->clientId,
             .isIn = true,
             .kind = PaymentKind::collection,
             .title = u"Payment received"_s};
  } else if (voucher->type == voucher_type::payment && party == party_type::supplier) {
    entry = {.id = u"pay-"_s + voucher->clientId,
             .isIn = false,
             .kind = PaymentKind::supplierPayment,
             .title = u"Payment to supplier"_s};
  } else {
    return std::nullopt;
  }
  // Set after the branches, since each of them replaces the whole entry and would wipe out
  // anything filled in earlier.
  entry.date = voucher->date;
  entry.amount = voucher->amount;
  if (!orEmpty(voucher->description).trimmed().isEmpty()) entry.detail = voucher->description;
  entry.methodLabel = voucher->accountName;
  entry.reference = voucher->number;
  // Through this link the receipt prints the voucher's own number.
  entry.voucher = voucher;
  return entry;
}

// One signed figure: above zero is still owed, below zero is money held in advance. A supplier
// with nothing outstanding and an advance of 2,000 gives -2,000, which the receipt prints as an
// advance of 2,000.
Rupees receiptBalanceOf(const LedgerPerson& person) {
  if (person.outstanding() != 0) return person.outstanding();
  return person.isSupplier() ? -person.advance() : -person.creditAvailable();
}

// Fills in what it can, step by step: the shop's details first, then the logo, then the plan.
// Without a store it returns the details alone; without a session it skips the logo but still
// looks for the plan. A store error ends the lookup and keeps what was already filled in.
PaymentReceiptShop currentPaymentReceiptShop(const PaymentEntry& entry) {
  PaymentReceiptShop shop{.shop = currentShopBlock()};
  auto* store = Services::maybeFind<DovraService>();
  const auto* session = Services::maybeFind<AuthService>();
  if (!store) return shop;
  try {
    if (session && session->hasShop()) {
      const auto logo = ShopLogo(Settings(store->box(boxes::settings))).read(session->shopId().value());
      if (logo) shop.logo = QImage::fromData(*logo);
    }
    // Tested before the invoice book is made, so other payments skip that work and `entry.phone`
    // is not dereferenced when null.
    if (entry.phone && entry.installment) {
      const InvoiceBook book(*store);
      shop.plan = planPositionOf(entry, PaymentHistory(*store, book).installmentsOf(*entry.phone));
    }
  } catch (const DovraError&) {
    // Before the store opens the receipt still prints, without a logo or a plan.
  }
  return shop;
}

// The roll page has a fixed size of about 227 by 425 pt, with margins of about 8.5 pt.
PageFormat paymentReceiptFormat(bool roll) {
  if (roll) return PageFormat::fixed(QSizeF(80, 150) * pointsPerMm, 3 * pointsPerMm);
  return PageFormat::a5(false, 24);
}

QByteArray buildPaymentReceiptPdf(const PaymentEntry& entry, const ReceiptParty& party, const PageFormat& format,
                                  const PaymentReceiptShop& shop) {
  // Chosen by the page's width, not by a roll flag, so any narrow format gets the compact layout.
  const Sizes& sizes = format.size.width() < compactBelow ? compact : full;
  const QColor accent = entry.isIn ? inColour : outColour;
  // The room inside the margins, needed below to measure the blocks as they will be laid out.
  const qreal width = format.size.width() - format.margins.left() - format.margins.right();
  const qreal height = format.size.height() - format.margins.top() - format.margins.bottom();

  std::vector<BlockPtr> top{bandOf(shop, sizes)};
  top.push_back(
      text(headingOf(entry), {.size = sizes.heading, .bold = true, .color = accent, .align = Qt::AlignHCenter}));
  top.push_back(box(
      text(moneyText(entry.amount), {.size = sizes.amount, .bold = true, .color = accent, .align = Qt::AlignHCenter}),
      {.padding = QMarginsF(8, sizes.gap, 8, sizes.gap), .fill = colours::lightBlue, .radius = 8}));

  Lines lines(sizes);
  lines.add("Receipt no."_tr, paymentReceiptNumber(entry), true);
  lines.add("Date"_tr, DateFormatter::toDisplay(entry.date));
  lines.add(partyLabel(entry, party.supplier), customerLine(party.name, orEmpty(party.phone)), true);
  // Entries carry their title in English; it is translated here, at printing. The detail is added
  // as it was written.
  QString purpose = AppTrans::translate(entry.title);
  if (!orEmpty(entry.detail).isEmpty()) purpose += u"  \u00B7  "_s + *entry.detail;
  lines.add("For"_tr, purpose);
  if (!orEmpty(entry.methodLabel).isEmpty()) lines.add("Paid by"_tr, *entry.methodLabel);
  if (entry.invoice) lines.add("Invoice"_tr, entry.invoice->number);
  for (auto& line : lines.take()) top.push_back(std::move(line));

  // The plan takes precedence over the balance. With neither, the rule is left out as well, so no
  // line stands over an empty part.
  if (shop.plan || party.balance) {
    top.push_back(rule(0.6, ruleColour));
    Lines settlement(sizes);
    if (const auto& plan = shop.plan) {
      settlement.add("Installment"_tr, u"%1 / %2"_s.arg(plan->number).arg(plan->count));
      settlement.add("Plan total"_tr, moneyText(plan->planTotal));
      settlement.add("Paid so far"_tr, moneyText(plan->paidSoFar), false, inColour);
      settlement.add("Still to pay"_tr, moneyText(plan->remaining), true, plan->remaining == 0 ? inColour : outColour);
    } else {
      // Without a plan, the outer condition guarantees a balance. Its sign picks the label and
      // colour, and the amount is printed without a minus.
      const Rupees balance = *party.balance;
      const bool owed = balance > 0;
      settlement.add(balanceLabel(party.supplier, owed), moneyText(owed ? balance : -balance), true,
                     owed ? outColour : inColour);
    }
    for (auto& line : settlement.take()) top.push_back(std::move(line));
  }

  std::vector<BlockPtr> bottom;
  if (sizes.signatures) {
    // The shop signs at the left in both cases, as receiver of money in or payer of money out; the
    // other party signs at the right.
    const QString left = entry.isIn ? "Received by"_tr : "Paid by (shop)"_tr;
    const QString right = entry.isIn ? "Paid by"_tr : "Received by"_tr;
    bottom.push_back(
        row({{signatureOf(left), Width::of(120)}, {spacer(0), Width::weight(1)}, {signatureOf(right), Width::of(120)}},
            {.align = Qt::AlignBottom}));
  }
  bottom.push_back(
      text("Thank you"_tr, {.size = sizes.thanks, .color = labelGrey, .align = Qt::AlignHCenter, .italic = true}));

  // Head and foot are built apart so that each can be measured. With 540 pt of height, a head of
  // 300 and a foot of 60, the filler is 180. If head and foot took 535, the 5 left would be raised
  // to the layout's gap, 10 on the full one.
  const BlockPtr head = column(std::move(top), sizes.gap);
  const BlockPtr foot = column(std::move(bottom), sizes.gap);
  // What is left of the page goes between the two, so that the signatures and the thanks sit at its foot.
  const qreal filler = std::max<qreal>(sizes.gap, height - head->heightFor(width) - foot->heightFor(width));
  Document document(format);
  document.setTitle(headingOf(entry));
  document.add(column({head, spacer(filler), foot}));
  return document.toPdf();
}

// The number and the format are worked out before the entry is moved into the builder. The shop,
// logo and plan are looked up when the builder runs, so they are as of that moment.
DocumentRequest paymentReceiptRequest(PaymentEntry entry, ReceiptParty party, bool roll) {
  const QString number = paymentReceiptNumber(entry);
  const PageFormat format = paymentReceiptFormat(roll);
  return {.title = u"Receipt "_s + number,
          .fileName = u"Kelvaro_"_s + number + u"_receipt.pdf"_s,
          .format = format,
          .builder = [entry = std::move(entry), party = std::move(party), format] {
            return buildPaymentReceiptPdf(entry, party, format, currentPaymentReceiptShop(entry));
          }};
}

// The party copies what it needs from `person` before the request is made, so the builder holds no
// reference to it. The balance is also taken now, and is printed when the entry has no plan.
QCoro::Task<> openPaymentReceipt(DocumentOpener open, PaymentEntry entry, const LedgerPerson& person, bool roll) {
  ReceiptParty party{.supplier = person.isSupplier(),
                     .name = person.name(),
                     .phone = person.phone(),
                     .balance = receiptBalanceOf(person)};
  return open(paymentReceiptRequest(std::move(entry), std::move(party), roll));
}

}  // namespace kelvaro::documents
