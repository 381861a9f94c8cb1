/*
 * Turns one party's loans into the figures a card and the list need, and paints the card.
 * LoanPersonRow::of works out the balance, dates and search text beforehand, and data and paint
 * read them from the stored row. The direction and day left by setShown decide the words, the
 * colours and the due pill, so setShown has to run before the cards are painted. dueText takes its
 * day as an argument instead, and paint passes it the stored one.
 */
#include "desktop/loans/loan_people.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "core/format/pkr_formatter.h"
#include "l10n/app_trans.h"
#include "ui/kit/avatar.h"
#include "ui/kit/pill.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

// A count of exactly 1 takes `one`; 0 and the rest take `many`, as in "0 days".
QString plural(qint64 count, const QString& one, const QString& many) {
  return QString::number(count) + u' ' + (count == 1 ? one : many);
}

}  // namespace

// Works out the row in one pass over the loans; a party without loans leaves both dates unset and
// `overdue` false.
LoanPersonRow LoanPersonRow::of(PartyLoans party, DateTime today) {
  LoanPersonRow row;
  // Lower-cased here because the page looks for a lower-cased needle in it.
  row.searchText = (party.name + u' ' + orEmpty(party.phone)).toLower();
  for (const LoanSummary& loan : party.loans) {
    if (!row.newest || *row.newest < loan.loan->date) row.newest = loan.loan->date;
    // A loan that is paid off no longer counts towards the next due date. With open loans due on
    // the 5th and the 12th and a settled one due on the 1st, nextDue ends as the 5th.
    if (loan.outstanding() > 0 && loan.loan->dueDate && (!row.nextDue || *loan.loan->dueDate < *row.nextDue))
      row.nextDue = loan.loan->dueDate;
    if (loan.isOverdue(today)) row.overdue = true;
  }
  row.outstanding = party.outstanding();
  // The move comes last because the name, the loans and the balance are read from `party` above.
  row.party = std::move(party);
  return row;
}

// The difference of day numbers keeps its sign: due on day 100 with today at 103 gives -3, which
// is negated to read "Overdue by 3 days".
std::optional<QString> LoanPeople::dueText(const LoanPersonRow& person, DateTime today) {
  if (!person.nextDue) return std::nullopt;
  const qint64 days = person.nextDue->dayNumber() - today.dayNumber();
  if (days < 0) return "Overdue by"_tr + u' ' + plural(-days, "day"_tr, "days"_tr);
  if (days == 0) return QString("Due today"_tr);
  return "Due in"_tr + u' ' + plural(days, "day"_tr, "days"_tr);
}

// The cards are painted by hand, so this supplies their content as plain text, also for assistive
// tools. An index the model doesn't hold gets an empty value before rowAt is reached.
QVariant LoanPeople::data(const QModelIndex& index, int role) const {
  if (!holds(index)) return {};
  const LoanPersonRow& person = *rowAt(index.row());
  if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
    const Rupees left = person.outstanding;
    return person.party.name + u", "_s + (left == 0 ? QString("Settled"_tr) : PkrFormatter::format(left));
  }
  return {};
}

// Works downwards from the top of `face` at fixed offsets: header lines at 0 and 20, bar at 56,
// figures at 66 and pill from 92 to 118. Changing one offset means checking those after it and
// cardHeight.
void LoanPeople::paint(QPainter& painter, const QRectF& face, const LoanPersonRow& person, bool mirrored) const {
  using namespace ui;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // The sides are placed by hand, so the painter must not mirror them again.
  const Qt::Alignment start = (mirrored ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
  const Qt::Alignment end = (mirrored ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute;
  const PartyLoans& party = person.party;
  const Rupees left = person.outstanding;
  const Rupees principal = party.principal();
  const Rupees repaid = party.repaid();

  // The avatar and the name, with the phone and the count of loans below.
  const qreal avatar = 40;
  const QRectF circle(mirrored ? face.right() - avatar : face.left(), face.top(), avatar, avatar);
  paintInitialAvatar(painter, circle, party.name, colour::primary);
  // The amount at the end takes what it needs; the name and the line below it have the rest.
  const QString leftText = left == 0 ? QString("Settled"_tr) : PkrFormatter::format(left);
  const QString underLeft = left == 0 ? QString()
                            : given_  ? QString("still to receive"_tr)
                                      : QString("still to pay"_tr);
  // Both lines are measured and the wider one sets the column, with 12 added as a gap towards the
  // name.
  const qreal amountWidth = std::max(QFontMetricsF(textFont(16, Weight::bold)).horizontalAdvance(leftText),
                                     QFontMetricsF(textFont(11.5)).horizontalAdvance(underLeft)) +
                            12;
  // A 300 wide face with a 90 wide amount leaves 300 - 40 - 10 - 90 = 160 for the name. The floor
  // of 40 keeps a positive width for eliding when the amount is very long.
  const qreal textWidth = std::max<qreal>(face.width() - avatar - 10 - amountWidth, 40);
  QRectF text(mirrored ? face.right() - avatar - 10 - textWidth : face.left() + avatar + 10, face.top(), textWidth, 22);
  painter.setPen(QColor(colour::ink));
  painter.setFont(textFont(14.5, Weight::semiBold));
  painter.drawText(text, start | Qt::AlignVCenter,
                   painter.fontMetrics().elidedText(party.name, Qt::ElideRight, int(text.width())));
  QStringList detail;
  // Text that isn't blank means the optional phone holds a value, so it can be dereferenced.
  if (!orEmpty(party.phone).trimmed().isEmpty()) detail << *party.phone;
  detail << plural(qint64(party.loans.size()), "loan"_tr, "loans"_tr);
  painter.setPen(QColor(colour::slate));
  painter.setFont(textFont(12));
  painter.drawText(text.translated(0, 20), start | Qt::AlignVCenter,
                   painter.fontMetrics().elidedText(detail.join(u" · "_s), Qt::ElideRight, int(text.width())));

  // What is left, at the end.
  const QRectF right(mirrored ? face.left() : face.right() - amountWidth, face.top(), amountWidth, 22);
  if (left == 0) {
    painter.setPen(QColor(colour::success));
    painter.setFont(textFont(14.5, Weight::bold));
    painter.drawText(right, end | Qt::AlignVCenter, leftText);
  } else {
    painter.setPen(QColor(given_ ? colour::success : colour::error));
    painter.setFont(textFont(16, Weight::bold));
    painter.drawText(right, end | Qt::AlignVCenter, leftText);
    painter.setPen(QColor(colour::slate));
    painter.setFont(textFont(11.5));
    painter.drawText(right.translated(0, 20), end | Qt::AlignVCenter, underLeft);
  }

  // How much of the principal came back.
  const qreal barTop = face.top() + 56;
  const QRectF track(face.left(), barTop, face.width(), 6);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(colour::track));
  painter.drawRoundedRect(track, 3, 3);
  // 2,500 repaid of 10,000 gives 0.25, a quarter of the track. A principal of 0 is caught before
  // the division, and the clamp keeps the fill inside the track.
  const double share = principal <= 0 ? 0.0 : std::clamp(double(repaid) / double(principal), 0.0, 1.0);
  if (share > 0) {
    QRectF fill = track;
    fill.setWidth(track.width() * share);
    // moveRight keeps the width, so the mirrored bar grows from the right edge.
    if (mirrored) fill.moveRight(track.right());
    painter.setBrush(QColor(colour::success));
    painter.drawRoundedRect(fill, 3, 3);
  }
  const QRectF figures(face.left(), barTop + 10, face.width(), 18);
  painter.setPen(QColor(colour::slate));
  painter.setFont(textFont(12));
  painter.drawText(figures, start | Qt::AlignVCenter,
                   PkrFormatter::format(repaid) + u' ' + (given_ ? "received"_tr : "paid"_tr));
  painter.drawText(figures, end | Qt::AlignVCenter, "of"_tr + u' ' + PkrFormatter::format(principal));

  // When the next loan falls due.
  if (left > 0) {
    if (const std::optional<QString> due = dueText(person, today_)) {
      const qint64 days = person.nextDue->dayNumber() - today_.dayNumber();
      // Day -1 is danger, 0 to 3 are warning and 4 onwards is neutral. nextDue is set here, since
      // dueText gave a text.
      const PillTone tone = days < 0 ? PillTone::danger : days <= 3 ? PillTone::warning : PillTone::neutral;
      paintPill(painter, QRectF(face.left(), barTop + 36, face.width(), 26), *due, tone, mirrored, Icon::hourglass);
    }
  }
  painter.restore();
}

}  // namespace kelvaro
