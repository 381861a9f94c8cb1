/*
 * Prints a repair job slip that is meant to fill one A5 page, with the ticket's details at the top
 * and the terms and signature lines at the bottom. buildRepairSlipPdf measures the foot first,
 * gives the head what is left, and shortens the reported problem when the head is too tall. headOf
 * is therefore called again for each trial length and must depend only on its arguments. The
 * labels are fixed English text.
 */
#include "documents/repairs/repair_slip_document.h"

#include "core/format/date_formatter.h"
#include "documents/builder/blocks.h"
#include "documents/shared/money_text.h"
#include "modules/repairs/repairs_notifier.h"

namespace kelvaro::documents {
namespace {

const QColor labelGrey{0x75, 0x75, 0x75};
const QColor signatureGrey{0x9E, 0x9E, 0x9E};
constexpr qreal margin = 24;
// Bounds the search for the cut: from 4000 characters it needs at most 12 trial layouts.
constexpr qsizetype maxIssueLength = 4000;

// Text of spaces alone counts as missing and prints "-"; other text is returned as typed, with its
// outer spaces.
QString valueOr(const OptionalText& value) {
  return value && !value->trimmed().isEmpty() ? *value : u"-"_s;
}

// Raises the first letter only: "ready" becomes "Ready", and the rest stays as stored.
QString statusText(const QString& status) {
  if (status.isEmpty()) return u"-"_s;
  return status.left(1).toUpper() + status.mid(1);
}

BlockPtr bandOf(const ShopBlock& shop, const QString& number) {
  const QColor white(Qt::white);
  std::vector<BlockPtr> left{text(shop.name, {.size = 16, .bold = true, .color = white})};
  if (!shop.phone.isEmpty()) left.push_back(text(shop.phone, {.size = 9, .color = white}));
  BlockPtr right =
      column({text(u"REPAIR JOB SLIP"_s, {.size = 12, .bold = true, .color = white, .align = Qt::AlignRight}),
              text(number, {.size = 10, .color = white, .align = Qt::AlignRight})});
  return box(row({{column(std::move(left)), Width::weight(1)}, {std::move(right), Width::content()}}, {.gap = 10}),
             {.padding = QMarginsF(14, 14, 14, 14), .fill = colours::blue, .radius = 8});
}

// The label's fixed width makes the values of all rows start at the same place.
BlockPtr detailRow(const QString& label, const QString& value) {
  return box(row({{text(label, {.size = 10, .color = labelGrey}), Width::of(100)},
                  {text(value, {.size = 11}), Width::weight(1)}}),
             {.padding = QMarginsF(0, 3, 0, 3)});
}

BlockPtr signatureOf(const QString& label) {
  return column(
      {rule(0.8, signatureGrey), spacer(4), text(label, {.size = 9, .color = labelGrey, .align = Qt::AlignHCenter})});
}

/// Everything above the free space, with the issue as given.
BlockPtr headOf(const RepairTicket& ticket, const ShopBlock& shop, const QString& issue) {
  QStringList device;
  // Missing parts are left out before joining, so a lone model has no leading space; with neither
  // part the join is empty and valueOr prints "-".
  for (const OptionalText& part : {ticket.deviceBrand, ticket.deviceModel}) {
    if (part && !part->isEmpty()) device.push_back(*part);
  }
  // A final cost replaces the estimate as soon as it is set, even at 0. With neither, the slip
  // says "To be confirmed".
  const bool final = ticket.finalCost.has_value();
  const std::optional<Rupees> cost = final ? ticket.finalCost : ticket.estimatedCost;

  std::vector<BlockPtr> blocks{bandOf(shop, repairTicketNumber(ticket.clientId)), spacer(14)};
  blocks.push_back(detailRow(u"Customer"_s, valueOr(ticket.customerName)));
  blocks.push_back(detailRow(u"Phone"_s, valueOr(ticket.customerPhone)));
  blocks.push_back(detailRow(u"Device"_s, valueOr(device.join(u' '))));
  blocks.push_back(detailRow(u"IMEI"_s, valueOr(ticket.deviceImei)));
  blocks.push_back(detailRow(u"Received"_s, DateFormatter::toDisplay(ticket.receivedDate)));
  blocks.push_back(
      detailRow(u"Promised by"_s, ticket.promisedDate ? DateFormatter::toDisplay(*ticket.promisedDate) : u"-"_s));
  blocks.push_back(detailRow(u"Status"_s, statusText(ticket.status)));
  blocks.push_back(spacer(10));
  blocks.push_back(text(u"Problem reported"_s, {.size = 10, .color = labelGrey}));
  blocks.push_back(spacer(4));
  blocks.push_back(
      box(text(issue, {.size = 11}), {.padding = QMarginsF(10, 10, 10, 10), .fill = colours::lightBlue, .radius = 6}));
  blocks.push_back(spacer(12));
  blocks.push_back(
      row({{text(final ? u"Final cost"_s : u"Estimated cost"_s, {.size = 11, .color = labelGrey}), Width::weight(1)},
           {text(cost ? moneyText(*cost) : u"To be confirmed"_s, {.size = 15, .bold = true, .align = Qt::AlignRight}),
            Width::content()}},
          {.gap = 10, .align = Qt::AlignVCenter}));
  return column(std::move(blocks));
}

// Takes nothing from the ticket, so its height can be measured once before the head is built. The
// weighted spacer pushes the two signatures to opposite edges.
BlockPtr footOf() {
  return column(
      {text(u"Please bring this slip when collecting your phone. The shop is not responsible for devices left "
            u"uncollected for more than 30 days after completion."_s,
            {.size = 8, .color = labelGrey}),
       spacer(18),
       row({{signatureOf(u"Customer signature"_s), Width::of(140)},
            {spacer(0), Width::weight(1)},
            {signatureOf(u"Shop signature"_s), Width::of(140)}},
           {.align = Qt::AlignBottom})});
}

}  // namespace

PageFormat repairSlipFormat() {
  return PageFormat::a5(false, margin);
}

// Built from the ticket's number without a date, so printing a ticket again gives the same name.
QString repairSlipFileName(const RepairTicket& ticket) {
  return u"Kelvaro_Repair_"_s + repairTicketNumber(ticket.clientId) + u".pdf"_s;
}

QByteArray buildRepairSlipPdf(const RepairTicket& ticket, const ShopBlock& shop) {
  const PageFormat format = repairSlipFormat();
  const qreal width = format.size.width() - format.margins.left() - format.margins.right();
  const qreal height = format.size.height() - format.margins.top() - format.margins.bottom();
  const BlockPtr foot = footOf();
  // At least a line's room between the cost and the terms.
  const qreal room = height - foot->heightFor(width) - 12;

  // The whole issue is tried first, so one that fits is printed unchanged and without "…".
  BlockPtr head = headOf(ticket, shop, ticket.issueDescription);
  if (head->heightFor(width) > room) {
    // The longest start of the issue that still leaves the terms and signatures on the page; more than a page
    // of characters never fits.
    const QString issue = ticket.issueDescription.left(maxIssueLength);
    qsizetype fits = 0;
    qsizetype tooLong = issue.size() + 1;
    // Halves the range between `fits`, which is 0 or a length that passed, and `tooLong`, which
    // failed or lies just past the end. If 6 of 10 characters fit, the trials are 5, 8, 6 and 7,
    // and the loop ends with 6. This relies on a longer issue never making the head shorter.
    while (tooLong - fits > 1) {
      const qsizetype middle = (fits + tooLong) / 2;
      // Measured with the "…" in place, since that character can itself start a new line.
      if (headOf(ticket, shop, issue.left(middle) + u'…')->heightFor(width) <= room) {
        fits = middle;
      } else {
        tooLong = middle;
      }
    }
    // Trimming drops a space left at the cut, so "screen " ends as "screen…".
    head = headOf(ticket, shop, issue.left(fits).trimmed() + u'…');
  }
  // Fills the head up to `room`, which puts the foot at the same height on short and long slips.
  // The lower bound of 0 keeps the spacer from going negative when the head takes more than its
  // room.
  const qreal filler = std::max<qreal>(0, room - head->heightFor(width));
  Document document(format);
  document.setTitle(u"Repair job slip "_s + repairTicketNumber(ticket.clientId));
  document.add(column({head, spacer(filler), foot}));
  return document.toPdf();
}

}  // namespace kelvaro::documents
