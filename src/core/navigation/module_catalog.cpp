/*
 * Holds the table of modules and their pages and derives the flat key lists from it, so an entry
 * added to the table reaches the lists by itself. The table and each list are built at their first
 * use and kept until the program ends, which keeps the spans and references handed out valid.
 * Finding the module of a page works on the text of the key alone and does not consult the table.
 */
#include "core/navigation/module_catalog.h"

namespace kelvaro {

std::span<const ModuleInfo> moduleCatalog() {
  namespace module = module_key;
  namespace page = page_key;
  // The flag in each entry is `alwaysOn`, set for staff and settings alone. Each page key must
  // begin with the key of the module it is listed under, because `moduleOfPage` relies on that
  // prefix. An empty page list means that the module has no pages to switch one by one.
  static const std::vector<ModuleInfo> catalog = {
      {module::khata,
       "Khata"_tr,
       "Phone inventory & stock"_tr,
       false,
       {{page::khataList, "Khata"_tr},
        {page::khataPurchases, "Purchases"_tr},
        {page::khataPurchaseReturns, "Purchase Returns"_tr},
        {page::khataModels, "Models & Rates"_tr},
        {page::khataAccessories, "Accessories"_tr},
        {page::khataBranchTransfers, "Branch transfers"_tr}}},
      {module::sales,
       "Sales"_tr,
       "Point-of-sale & sale history"_tr,
       false,
       {{page::salesPos, "Point of Sale"_tr},
        {page::salesList, "Sale"_tr},
        {page::salesInvoices, "Invoices"_tr},
        {page::salesWarranty, "Warranty"_tr},
        {page::salesReturns, "Sale Returns"_tr}}},
      {module::installments, "Installments"_tr, "Installment plans & collections"_tr, false, {}},
      {module::quotations,
       "Quotations"_tr,
       "Price quotes for customers"_tr,
       false,
       {{page::quotationsList, "Quotations"_tr}}},
      {module::repairs, "Repairs"_tr, "Repair ticket tracking"_tr, false, {{page::repairsList, "Repairs"_tr}}},
      {module::customers,
       "Customers & Suppliers"_tr,
       "Ledger & contacts"_tr,
       false,
       {{page::customersList, "Customers"_tr},
        {page::customersSuppliers, "Suppliers"_tr},
        {page::customersAging, "Aging"_tr},
        {page::customersImport, "Import parties"_tr}}},
      {module::accounting,
       "Accounting"_tr,
       "Cash & bank accounts, vouchers"_tr,
       false,
       {{page::accountingAccounts, "Accounts"_tr},
        {page::accountingVouchers, "Vouchers"_tr},
        {page::accountingPayables, "Payments due"_tr},
        {page::accountingCheques, "Cheques"_tr},
        {page::accountingLoans, "Loans"_tr},
        {page::accountingTransfer, "Account transfer"_tr},
        {page::accountingStatements, "Financial statements"_tr}}},
      {module::expenses, "Expenses"_tr, "Business expense tracking"_tr, false, {{page::expensesList, "Expenses"_tr}}},
      {module::reports,
       "Reports"_tr,
       "Sales, stock & profit reports"_tr,
       false,
       {{page::reportsList, "Reports"_tr},
        {page::reportsCenter, "Report centre"_tr},
        {page::reportsCustom, "Custom Reports"_tr},
        {page::reportsCommission, "Salesman commission"_tr},
        {page::reportsStockInsights, "Stock Insights"_tr}}},
      {module::followups,
       "Follow-ups"_tr,
       "Reminders & customer demands"_tr,
       false,
       {{page::followupsReminders, "Reminders"_tr}, {page::followupsDemands, "Customer Demands"_tr}}},
      {module::hrm, "HR"_tr, "Designations, employees & payroll"_tr, false, {{page::hrmList, "HR"_tr}}},
      {module::staff, "Staff"_tr, "Cashier accounts & permissions"_tr, true, {}},
      {module::settings, "Settings"_tr, "Shop configuration"_tr, true, {}},
  };
  return catalog;
}

const QStringList& allModuleKeys() {
  // The lambda runs once, even when first calls come from several threads; later calls return the
  // same list.
  static const QStringList keys = [] {
    QStringList all;
    for (const ModuleInfo& module : moduleCatalog()) all.append(module.key);
    return all;
  }();
  return keys;
}

const QStringList& allPageKeys() {
  static const QStringList keys = [] {
    QStringList all;
    for (const ModuleInfo& module : moduleCatalog()) {
      // A module without pages adds nothing, so installments, staff and settings appear only among
      // the module keys.
      for (const PageInfo& page : module.pages) all.append(page.key);
    }
    return all;
  }();
  return keys;
}

QString moduleOfPage(const QString& pageKey) {
  const qsizetype dot = pageKey.indexOf(u'.');
  // "khata.purchase_returns" has its full stop at 5 and gives "khata"; "staff" has none and comes
  // back whole. An unknown key is not refused.
  return dot < 0 ? pageKey : pageKey.left(dot);
}

}  // namespace kelvaro
