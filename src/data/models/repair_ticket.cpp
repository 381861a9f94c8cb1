/*
 * Describes how a repair ticket is stored and exchanged as JSON through one field table, which the
 * adapter, fromJson and toJson all share. Reading from JSON has one step beyond the table, which
 * rebuilds the customer key from the name and phone. The adapter holds a reference to the table,
 * so the table is a static that outlives it.
 */
#include "data/models/repair_ticket.h"

#include "data/models/record_schema.h"
#include "data/party_key.h"

namespace kelvaro {
namespace {

using schema::field;
using schema::Read;
using schema::Write;
using Ticket = RepairTicket;

/// Made at its first use rather than as the program loads, after any constant of another file that it holds: the
/// Windows build may make those after this file's values.
const auto& fields() {
  // Stored records identify fields by these numbers, so a number must keep its meaning. A default
  // set with orDefault serves both forms, orStored and orJson only their own: a stored ticket
  // without number 19 reads as not synced, while one from JSON always counts as synced.
  static const auto table = schema::table<Ticket>(
      field(0, &Ticket::clientId).json("client_id", Read::textForm),
      field(1, &Ticket::serverId).jsonReadOnly("id", Read::textOrAbsent),
      field(2, &Ticket::shopId).jsonReadOnly("shop_id", Read::textOrEmpty), field(3, &Ticket::customerKey),
      field(4, &Ticket::customerName).json("customer_name", Read::textOrEmpty),
      field(5, &Ticket::customerPhone).json("customer_phone", Read::textOrAbsent),
      field(6, &Ticket::deviceBrand).json("device_brand", Read::textOrAbsent),
      field(7, &Ticket::deviceModel).json("device_model", Read::textOrAbsent),
      field(8, &Ticket::deviceImei).json("device_imei", Read::textOrAbsent),
      field(9, &Ticket::issueDescription).json("issue_description", Read::textOrEmpty),
      field(10, &Ticket::technicianNote).json("technician_note", Read::textOrAbsent),
      field(11, &Ticket::status).json("status", Read::textOrEmpty).orJson(repair_status::received),
      field(12, &Ticket::estimatedCost).json("estimated_cost", Read::strictInteger),
      field(13, &Ticket::finalCost).json("final_cost", Read::strictInteger),
      field(14, &Ticket::isPaid).json("is_paid", Read::boolean).orDefault(false),
      field(15, &Ticket::receivedDate).json("received_date", Read::lenientDate, Write::dateOnly).orNow(),
      field(16, &Ticket::promisedDate).json("promised_date", Read::lenientDate, Write::dateOnly),
      field(17, &Ticket::completedAt).json("completed_at", Read::lenientDate),
      field(18, &Ticket::deliveredAt).json("delivered_at", Read::lenientDate),
      field(19, &Ticket::isSynced).jsonReadOnly({}, Read::fixed).orStored(false).orJson(true),
      field(20, &Ticket::isDeleted).json("is_deleted", Read::boolean).orDefault(false),
      field(21, &Ticket::updatedAt).jsonReadOnly("updated_at", Read::lenientDate).orNow(),
      field(22, &Ticket::createdAt).jsonReadOnly("created_at", Read::lenientDate).orNow());
  return table;
}

}  // namespace

std::shared_ptr<const TypeAdapter> RepairTicket::adapter() {
  return schema::adapterOf<RepairTicket>(fields());
}

// The result is empty when neither argument yields a key. Note that partyKeyOf takes the phone
// first.
QString RepairTicket::keyFor(const QString& name, const OptionalText& phone) {
  return partyKeyOf(phone, name).value_or(QString());
}

RepairTicket RepairTicket::fromJson(const Json& json) {
  RepairTicket ticket = fields().fromJson(json);
  // The key has no JSON member, and as field 3 it comes before the name and phone in the table, so
  // it can be computed only once the whole table has been read.
  ticket.customerKey = keyFor(ticket.customerName, ticket.customerPhone);
  return ticket;
}

// Leaves out the read-only fields and the customer key. A ticket read back from this output
// therefore has no server id and takes the moment of reading as its created and updated times.
Json RepairTicket::toJson() const {
  return fields().toJson(*this);
}

}  // namespace kelvaro
