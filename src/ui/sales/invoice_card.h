#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>
#include <optional>

#include "ui/kit/pill.h"

class QPainter;

namespace kelvaro::ui {

/// What the card of one invoice shows outside the desktop shell, as texts ready to paint.
struct InvoiceCard {
  QString number;
  /// The customer's name and phone, or the walk-in text.
  QString customer;
  QString date;
  /// The net total; struck through and grey when the whole bill came back.
  QString total;
  bool fullyReturned = false;
  /// Under the total: the bill's own total struck through, or what came back of it; empty for neither.
  QString underTotal;
  bool underTotalStruck = false;
  /// "Returned", "Paid" or "Owed" with the amount, in its tone.
  QString status;
  PillTone statusTone = PillTone::success;
  /// The instalment plan's chip; none for a bill without a plan.
  std::optional<QString> plan;
  PillTone planTone = PillTone::info;
  /// The wide button of an owed bill; empty for a bill that owes nothing.
  QString collect;
  bool canSendOnWhatsApp = false;
  /// Whether the "more" menu is offered (return accessories, cancel).
  bool hasMore = false;
};

/// Where on a card a press fell.
enum class InvoiceCardPart { open, plan, collect, view, receipt, whatsApp, more, none };

/// The height every invoice card is painted in, padding included.
constexpr int invoiceCardHeight = 176;

/// Paints a card's contents into `face`, the card less its padding, mirrored for a right-to-left language.
void paintInvoiceCard(QPainter& painter, const QRectF& face, const InvoiceCard& card, bool mirrored);
/// What of the card painted into a face of `size` stands at `point` (relative to the face).
InvoiceCardPart invoiceCardPartAt(const InvoiceCard& card, QSizeF size, QPointF point, bool mirrored);
/// Where a part of the card stands, relative to the face; empty for a part the card does not show.
QRectF invoiceCardPartRect(const InvoiceCard& card, QSizeF size, InvoiceCardPart part, bool mirrored);

}  // namespace kelvaro::ui
