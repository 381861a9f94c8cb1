#include "core/sync/record_kind.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

/// The later update time wins; on equal times the local copy stays.
template <class T>
bool laterUpdate(const T& local, const T& downloaded) {
  return downloaded.updatedAt > local.updatedAt;
}

/// A product may lack an update time: a downloaded one without stays out, a local one without gives way.
bool laterProduct(const Product& local, const Product& downloaded) {
  if (!downloaded.updatedAt) return false;
  if (!local.updatedAt) return true;
  return *downloaded.updatedAt > *local.updatedAt;
}

/// A deletion on the server wins over a local change.
bool deletedThere(const StockMovement& local, const StockMovement& downloaded) {
  return downloaded.isDeleted && !local.isDeleted;
}

bool cancelledThere(const Invoice& local, const Invoice& downloaded) {
  return downloaded.isCancelled && !local.isCancelled;
}

/// A plan cancelled here stays cancelled; one cancelled there, or changed there later, wins.
bool planThere(const InvoicePlan& local, const InvoicePlan& downloaded) {
  if (local.isCancelled) return false;
  return downloaded.isCancelled || downloaded.updatedAt > local.updatedAt;
}

bool laterClose(const DayClose& local, const DayClose& downloaded) {
  return downloaded.closedAt > local.closedAt;
}

std::vector<std::unique_ptr<const RecordKind>> makeKinds() {
  std::vector<std::unique_ptr<const RecordKind>> kinds;
  kinds.push_back(RecordKind::of(u"products"_s, boxes::products, &laterProduct));
  kinds.push_back(RecordKind::of(u"stock_movements"_s, boxes::stockMovements, &deletedThere));
  kinds.push_back(RecordKind::of(u"invoices"_s, boxes::invoices, &cancelledThere));
  kinds.push_back(RecordKind::of(u"invoice_plans"_s, boxes::invoicePlans, &planThere));
  kinds.push_back(RecordKind::of(u"day_closes"_s, boxes::dayCloses, &laterClose));
  kinds.push_back(RecordKind::of(u"pay_plans"_s, boxes::payPlans, &laterUpdate<PayPlanItem>));
  kinds.push_back(RecordKind::of(u"cheques"_s, boxes::cheques, &laterUpdate<Cheque>));
  kinds.push_back(RecordKind::of(u"shop_extras"_s, boxes::shopExtras, &laterUpdate<ShopExtra>));
  kinds.push_back(RecordKind::of(u"loans"_s, boxes::loans, &laterUpdate<LoanEntry>));
  kinds.push_back(RecordKind::of(u"stock_transfers"_s, boxes::stockTransfers, &laterUpdate<StockTransfer>));
  kinds.push_back(RecordKind::of(u"audit_events"_s, boxes::auditEvents));
  return kinds;
}

}  // namespace

QByteArray compactText(const Json& json) {
  // A text that is not UTF-8 cannot reach here from our records; should one, it must not stop the exchange.
  return QByteArray::fromStdString(json.dump(-1, ' ', false, Json::error_handler_t::replace));
}

const std::vector<std::unique_ptr<const RecordKind>>& RecordKind::all() {
  static const std::vector<std::unique_ptr<const RecordKind>> kinds = makeKinds();
  return kinds;
}

}  // namespace kelvaro
