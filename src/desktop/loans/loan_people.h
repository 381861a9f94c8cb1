#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "modules/loans/loan_book.h"
#include "platform/date_time.h"
#include "ui/kit/table_rows.h"

class QPainter;
class QRectF;

namespace kelvaro {

/// One person of the loans page with what the list filters and sorts by, worked out once per change of the loans.
struct LoanPersonRow {
  PartyLoans party;
  /// What is still owed of every loan, which the list filters by at each key.
  Rupees outstanding = 0;
  /// The name, a space and the phone, in lower case.
  QString searchText;
  /// The newest loan's date.
  std::optional<DateTime> newest;
  /// The earliest due date of the loans still owing something.
  std::optional<DateTime> nextDue;
  bool overdue = false;

  static LoanPersonRow of(PartyLoans party, DateTime today);
};

/// The people listed, as the card grid paints them.
class LoanPeople final : public ui::TableRows<std::shared_ptr<const LoanPersonRow>> {
public:
  LoanPeople() : TableRows(1) {}

  void setShown(bool given, DateTime today) {
    given_ = given;
    today_ = today;
  }
  QVariant data(const QModelIndex& index, int role) const override;

  /// "Overdue by 2 days", "Due today", "Due in 5 days"; none without a due date.
  static std::optional<QString> dueText(const LoanPersonRow& person, DateTime today);
  /// Paints the card of `person` into `face`.
  void paint(QPainter& painter, const QRectF& face, const LoanPersonRow& person, bool mirrored) const;

  static constexpr int cardHeight = 150;
  static constexpr int cardWidth = 300;

private:
  bool given_ = true;
  DateTime today_;
};

}  // namespace kelvaro
