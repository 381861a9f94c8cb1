/*
 * Maps a day-end cash count to its stored form and to JSON through one shared table, and builds
 * the id that names a shop's closing of a given day. The table is made on first use; the adapter,
 * fromJson and toJson each read it. The id depends on the shop and the calendar day alone, so
 * neither the branch nor the time of day alters it.
 */
#include "data/models/day_close.h"

#include "data/models/record_schema.h"

namespace kelvaro {
namespace {

using schema::field;
using schema::Read;

/// Made at its first use rather than as the program loads, after any constant of another file that it holds: the
/// Windows build may make those after this file's values.
const auto& fields() {
  // The amounts are read strictly and lose any fraction: 1250.75 becomes 1250, -0.5 becomes 0, and
  // the text "1250" throws.
  static const auto table =
      schema::table<DayClose>(field(0, &DayClose::clientId).json("client_id", Read::textForm),
                              field(1, &DayClose::shopId).json("shop_id", Read::textOrEmpty),
                              field(2, &DayClose::branchId).json("branch_id", Read::textOrAbsent),
                              field(3, &DayClose::date).json("date", Read::textFormDate).orNow(),
                              field(4, &DayClose::openingCash).json("opening_cash", Read::number).orJson(0),
                              field(5, &DayClose::cashIn).json("cash_in", Read::number).orJson(0),
                              field(6, &DayClose::cashOut).json("cash_out", Read::number).orJson(0),
                              field(7, &DayClose::expectedCash).json("expected_cash", Read::number).orJson(0),
                              field(8, &DayClose::countedCash).json("counted_cash", Read::number).orJson(0),
                              field(9, &DayClose::difference).json("difference", Read::number).orJson(0),
                              field(10, &DayClose::note).json("note", Read::textOrAbsent),
                              field(11, &DayClose::closedBy).json("closed_by", Read::textOrAbsent),
                              field(12, &DayClose::closedAt).json("closed_at", Read::textFormDate).orNow(),
                              field(13, &DayClose::isDeleted).json("is_deleted", Read::trueOnly));
  return table;
}

}  // namespace

std::shared_ptr<const TypeAdapter> DayClose::adapter() {
  return schema::adapterOf<DayClose>(fields());
}

// For shop "s1" and 9 March 2026 this gives "dc:s1:20260309". The zone matters: 22:00 UTC on that
// day, held as 03:00 on 10 March at UTC+5, gives "dc:s1:20260310" instead.
QString DayClose::idFor(const QString& shopId, DateTime day) {
  // Padding keeps days apart: without it 11 January and 1 November 2026 would both end in
  // "2026111".
  const auto twoDigits = [](int number) { return QString::number(number).rightJustified(2, u'0'); };
  return u"dc:"_s + shopId + u':' + QString::number(day.year()) + twoDigits(day.month()) + twoDigits(day.day());
}

DayClose DayClose::fromJson(const Json& json) {
  return fields().fromJson(json);
}

Json DayClose::toJson() const {
  return fields().toJson(*this);
}

}  // namespace kelvaro
