#pragma once

#include <QString>
#include <map>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "core/services/dovra_service.h"
#include "data/record_indexes.h"
#include "modules/ledger/ledger_directory.h"
#include "modules/ledger/supplier_statement.h"

namespace kelvaro::test {

/// The phones' IMEI index and the invoices' phone index hold what a fresh scan of the records finds.
inline void expectIndexesFresh(DovraService& dovra) {
  Box<Invoice>& invoices = dovra.box(boxes::invoices);
  std::map<QString, std::set<BoxKey>> byPhone;
  for (const auto& invoice : invoices.records()) {
    for (const QString& id : invoice->phoneIds) byPhone[id].insert(invoice->clientId);
  }
  const BoxIndex& invoiceIndex = record_index::invoicesByPhone(invoices);
  EXPECT_EQ(invoiceIndex.size(), qsizetype(byPhone.size()));
  for (const auto& [phone, keys] : byPhone) EXPECT_EQ(invoiceIndex.find(phone), keys) << phone.toStdString();

  Box<PhoneRecord>& phones = dovra.box(boxes::phones);
  std::map<QString, std::set<BoxKey>> byImei;
  for (const auto& phone : phones.records()) {
    for (const QString& imei : phone->imeis) {
      if (!imei.isEmpty()) byImei[imei].insert(phone->clientId);
    }
  }
  const BoxIndex& imeiIndex = record_index::phonesByImei(phones);
  EXPECT_EQ(imeiIndex.size(), qsizetype(byImei.size()));
  for (const auto& [imei, keys] : byImei) EXPECT_EQ(imeiIndex.find(imei), keys) << imei.toStdString();
}

/// Each supplier's balance is minus the last balance of their statement, nothing for one without lines.
inline void expectStatementsAgree(const LedgerDirectory& ledger) {
  for (const LedgerPerson& supplier : ledger.suppliers()) {
    const std::vector<StatementLine> lines = SupplierStatement::build(supplier);
    EXPECT_EQ(supplier.balance(), lines.empty() ? 0 : -lines.back().balance) << supplier.name().toStdString();
  }
}

}  // namespace kelvaro::test
