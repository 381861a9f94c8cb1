#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "data/models/invoice_plan.h"
#include "data/money.h"
#include "platform/date_time.h"

namespace kelvaro {

/// Where a qist plan of an invoice stands.
enum class PlanState { paid, late, onTime };

/// What the plan's chip says: its state and its text, translated.
struct PlanChipLine {
  PlanState state = PlanState::onTime;
  QString text;
};

/// Where one instalment of a plan stands.
enum class InstalmentState { paid, late, coming };

struct InstalmentRow {
  qint64 number = 0;  ///< From 1.
  DateTime due;
  InstalmentState state = InstalmentState::coming;
};

/// The status of an invoice's qist plan as its chip and its dialog show it, from the plan, what the invoice still
/// owes and the day. Nothing here reads the store.
class InvoicePlanStatus {
public:
  /// `owed` below 0 counts as 0; `today` is cut to its day.
  InvoicePlanStatus(const InvoicePlan& plan, Rupees owed, DateTime today);

  /// Paid, late by the overdue amount, or on time with the next due date when there is one.
  PlanChipLine chip() const;
  /// What has come in towards the financed amount: financed less owed, held to 0 … financed.
  Rupees paidSoFar() const;
  /// One row per due date. An instalment is paid once what came in covers it, the last also once nothing is owed;
  /// an unpaid one is late when its day is before today.
  std::vector<InstalmentRow> schedule() const;

private:
  const InvoicePlan& plan_;
  Rupees owed_;
  DateTime today_;
};

}  // namespace kelvaro
