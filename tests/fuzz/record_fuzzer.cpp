// Feeds arbitrary bytes to the readers of every record: as a stored value read with every adapter registered, and as
// JSON handed to every `fromJson`. Only the readers' own refusals may come out; anything else, and any read out of
// bounds, is a fault.
//
// The first byte chooses: even, the rest is one stored value (a map of it is also read as an expense); odd, the rest
// is JSON.

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <span>

#include "data/json.h"
#include "data/models/account.h"
#include "data/models/audit_event.h"
#include "data/models/cheque.h"
#include "data/models/contact_entry.h"
#include "data/models/customer_profile.h"
#include "data/models/day_close.h"
#include "data/models/expense_entry.h"
#include "data/models/invoice.h"
#include "data/models/invoice_plan.h"
#include "data/models/loan_entry.h"
#include "data/models/pay_plan_item.h"
#include "data/models/phone_model_entry.h"
#include "data/models/phone_record.h"
#include "data/models/product.h"
#include "data/models/purchase_return_entry.h"
#include "data/models/record_registry.h"
#include "data/models/repair_ticket.h"
#include "data/models/role.h"
#include "data/models/sale_reversal.h"
#include "data/models/saved_quotation_item.h"
#include "data/models/shop_extra.h"
#include "data/models/shop_model.h"
#include "data/models/stock_movement.h"
#include "data/models/stock_transfer.h"
#include "data/models/user_model.h"
#include "data/models/voucher.h"
#include "store/adapters/built_in_adapters.h"
#include "store/binary/binary_reader.h"
#include "store/dovra_error.h"
#include "store/registry/type_registry.h"

namespace {

using namespace kelvaro;

const TypeRegistry& registry() {
  static TypeRegistry* registry = [] {
    auto* built = new TypeRegistry;
    registerBuiltInAdapters(*built);
    registerRecordAdapters(*built);
    return built;
  }();
  return *registry;
}

/// Runs `read`, letting through only the refusals that a reader of outside bytes may give.
template <class Read>
void refusalsOnly(Read read) {
  try {
    read();
  } catch (const JsonTypeError&) {
  } catch (const TypeError&) {
  } catch (const FormatError&) {
  } catch (const RangeError&) {
  } catch (const DovraError&) {
  }
}

template <class... Records>
void readEveryRecord(const Json& json) {
  (refusalsOnly([&] {
     const Records record = Records::fromJson(json);
     if constexpr (requires { record.toJson(); }) (void)record.toJson();
   }),
   ...);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
  if (data[0] % 2 == 0) {
    refusalsOnly([&] {
      BinaryReader reader(bytes, registry());
      const Value value = reader.read();
      if (const auto* map = value.getIf<ValueMap>()) (void)ExpenseEntry::fromMap(*map);
    });
    return 0;
  }
  const Json json = Json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
  if (json.is_discarded()) return 0;
  readEveryRecord<Account, AuditEvent, Cheque, ContactEntry, CustomerProfile, DayClose, Invoice, InvoicePlan, LoanEntry,
                  PayPlanItem, PhoneModelEntry, PhoneRecord, Product, PurchaseReturnEntry, RepairTicket, SaleReversal,
                  ShopExtra, ShopModel, StockMovement, StockTransfer, UserModel, Voucher, Role, ModuleCount,
                  SavedQuotationItem>(json);
  return 0;
}
