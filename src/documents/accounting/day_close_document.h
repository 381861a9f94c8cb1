#pragma once

#include <QByteArray>
#include <optional>

#include "data/records.h"
#include "documents/actions/document_request.h"
#include "modules/accounting/day_closing.h"

namespace kelvaro::documents {

/// What the day-end report states beside the day's books: the count, its note and who closed the day; each may
/// be missing.
struct DayCloseReport {
  OptionalText closedBy;
  std::optional<Rupees> counted;
  OptionalText note;
  /// The branch the figures cover, printed under the day; none while the shop has no branches.
  OptionalText branch;
};

/// One A5 page of the day's cash: the opening, the money in and out by source, what the drawer should hold and,
/// with a count, whether it matches; every amount in full. Everything on it is English.
QByteArray buildDayClosePdf(const DayCloseSummary& summary, const DayCloseReport& report, const QString& shopName);

/// The request for the report: "Day-end report — " and the day, "Kelvaro_DayEnd_" year "-" month "-" day ".pdf",
/// A5, with a builder that reads the shop's name when first needed.
DocumentRequest dayCloseRequest(DayCloseSummary summary, DayCloseReport report);

}  // namespace kelvaro::documents
