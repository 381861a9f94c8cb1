#include "data/models/record_registry.h"

#include "data/models/pay_plan_item.h"
#include "store/registry/type_registry.h"

namespace kelvaro {

void registerRecordAdapters(TypeRegistry& registry) {
  for (const auto& adapter : {
           PayPlanItem::adapter(),
       }) {
    if (!registry.isAdapterRegistered(adapter->typeId())) registry.registerAdapter(adapter);
  }
}

}  // namespace kelvaro
