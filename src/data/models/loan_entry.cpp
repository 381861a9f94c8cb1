/*
 * Maps loan movements to their stored form and to JSON through one field table. Reading JSON adds
 * a step after the table: an entry that names no loan is made the start of its own. Repayments are
 * tied to their principal by that loan id alone, so it has to survive each conversion.
 */
#include "data/models/loan_entry.h"

#include "data/models/record_schema.h"

namespace kelvaro {
namespace {

using schema::field;
using schema::Read;

/// Made at its first use rather than as the program loads, after any constant of another file that it holds: the
/// Windows build may make those after this file's values.
const auto& fields() {
  // JSON that gives neither direction nor kind is read as a principal the shop lent. The due date
  // has no fallback to the current time, since a repayment has none and must not appear to fall
  // due.
  static const auto table = schema::table<LoanEntry>(
      field(0, &LoanEntry::clientId).json("client_id", Read::textForm),
      field(1, &LoanEntry::shopId).json("shop_id", Read::textOrEmpty),
      field(2, &LoanEntry::number).json("number", Read::textOrEmpty),
      field(3, &LoanEntry::direction).json("direction", Read::textOrEmpty).orJson(loan_direction::given),
      field(4, &LoanEntry::kind).json("kind", Read::textOrEmpty).orJson(loan_kind::principal),
      field(5, &LoanEntry::loanId).json("loan_id", Read::textOrEmpty),
      field(6, &LoanEntry::partyName).json("party_name", Read::textOrEmpty),
      field(7, &LoanEntry::partyPhone).json("party_phone", Read::textOrAbsent),
      field(8, &LoanEntry::amount).json("amount", Read::number).orJson(0),
      field(9, &LoanEntry::date).json("date", Read::lenientDate).orNow(),
      field(10, &LoanEntry::dueDate).json("due_date", Read::lenientDate),
      field(11, &LoanEntry::note).json("note", Read::textOrAbsent),
      field(12, &LoanEntry::accountClientId).json("account_client_id", Read::textOrAbsent),
      field(13, &LoanEntry::accountName).json("account_name", Read::textOrAbsent),
      field(14, &LoanEntry::voucherClientId).json("voucher_client_id", Read::textOrAbsent),
      field(15, &LoanEntry::isDeleted).json("is_deleted", Read::trueOnly),
      field(16, &LoanEntry::updatedAt).json("updated_at", Read::lenientDate).orNow(),
      field(17, &LoanEntry::createdAt).json("created_at", Read::lenientDate).orNow());
  return table;
}

}  // namespace

std::shared_ptr<const TypeAdapter> LoanEntry::adapter() {
  return schema::adapterOf<LoanEntry>(fields());
}

LoanEntry LoanEntry::fromJson(const Json& json) {
  LoanEntry entry = fields().fromJson(json);
  // Looks at the JSON itself because the table has already turned a missing loan id into empty
  // text. An entry with client id "a1" and no loan id gets loan "a1"; a repayment "b2" that names
  // "a1" keeps it. The client id must be read first, as it is the value copied.
  if (json::member(json, "loan_id").is_null()) entry.loanId = entry.clientId;
  return entry;
}

Json LoanEntry::toJson() const {
  return fields().toJson(*this);
}

}  // namespace kelvaro
