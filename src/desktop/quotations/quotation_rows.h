#pragma once

#include <QHash>
#include <QString>

#include "data/models/saved_quotation.h"
#include "data/records.h"
#include "ui/kit/table_rows.h"

namespace kelvaro {

/// The saved quotations as the quotations page shows them: customer with the phone below, date, item count, a gap,
/// status, total and the actions column. The item counts are given with the rows, worked out once per list.
class QuotationRows final : public ui::TableRows<Shared<SavedQuotation>> {
public:
  QuotationRows() : TableRows(7) {}

  void setItemCounts(QHash<QString, int> counts) { counts_ = std::move(counts); }
  QVariant data(const QModelIndex& index, int role) const override;

private:
  QHash<QString, int> counts_;
};

}  // namespace kelvaro
