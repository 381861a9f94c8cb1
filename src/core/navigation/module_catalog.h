#pragma once

#include <QString>
#include <QStringList>
#include <span>
#include <vector>

#include "data/module_marker.h"
#include "l10n/app_trans.h"

/// The modules a shop can switch on or off. A shop's module list (`ShopModel::enabledModules`) holds these keys,
/// page keys and the off markers of pages (`offMarkerOf`).
namespace kelvaro::module_key {

using namespace Qt::StringLiterals;

inline const QString khata = u"khata"_s;
inline const QString sales = u"sales"_s;
inline const QString installments = u"installments"_s;
inline const QString quotations = u"quotations"_s;
inline const QString repairs = u"repairs"_s;
inline const QString customers = u"customers"_s;
inline const QString accounting = u"accounting"_s;
inline const QString expenses = u"expenses"_s;
inline const QString reports = u"reports"_s;
inline const QString followups = u"followups"_s;
inline const QString hrm = u"hrm"_s;
inline const QString staff = u"staff"_s;
inline const QString settings = u"settings"_s;

}  // namespace kelvaro::module_key

/// The pages of the modules: the module's key, a full stop and the page's name.
namespace kelvaro::page_key {

using namespace Qt::StringLiterals;

inline const QString khataList = u"khata.list"_s;
inline const QString khataPurchases = u"khata.purchases"_s;
inline const QString khataPurchaseReturns = u"khata.purchase_returns"_s;
inline const QString khataModels = u"khata.models"_s;
inline const QString khataAccessories = u"khata.accessories"_s;
inline const QString khataBranchTransfers = u"khata.branch_transfers"_s;
inline const QString salesPos = u"sales.pos"_s;
inline const QString salesList = u"sales.list"_s;
inline const QString salesInvoices = u"sales.invoices"_s;
inline const QString salesWarranty = u"sales.warranty"_s;
inline const QString salesReturns = u"sales.returns"_s;
inline const QString quotationsList = u"quotations.list"_s;
inline const QString repairsList = u"repairs.list"_s;
inline const QString customersList = u"customers.list"_s;
inline const QString customersSuppliers = u"customers.suppliers"_s;
inline const QString customersAging = u"customers.aging"_s;
inline const QString customersImport = u"customers.import"_s;
inline const QString accountingAccounts = u"accounting.accounts"_s;
inline const QString accountingVouchers = u"accounting.vouchers"_s;
inline const QString accountingPayables = u"accounting.payables"_s;
inline const QString accountingCheques = u"accounting.cheques"_s;
inline const QString accountingLoans = u"accounting.loans"_s;
inline const QString accountingTransfer = u"accounting.transfer"_s;
inline const QString accountingStatements = u"accounting.statements"_s;
inline const QString expensesList = u"expenses.list"_s;
inline const QString reportsList = u"reports.list"_s;
inline const QString reportsCenter = u"reports.center"_s;
inline const QString reportsCustom = u"reports.custom"_s;
inline const QString reportsCommission = u"reports.commission"_s;
inline const QString reportsStockInsights = u"reports.stock_insights"_s;
inline const QString followupsReminders = u"followups.reminders"_s;
inline const QString followupsDemands = u"followups.demands"_s;
inline const QString hrmList = u"hrm.list"_s;

}  // namespace kelvaro::page_key

namespace kelvaro {

/// A page that a shop can switch off on its own.
struct PageInfo {
  QString key;
  AppTrans name;
};

/// A module as the settings page offers it: one card, with a switch for each page.
struct ModuleInfo {
  QString key;
  AppTrans name;
  AppTrans description;
  /// Cannot be switched off: saving the shop's choices always keeps its key.
  bool alwaysOn = false;
  std::vector<PageInfo> pages;
};

/// The 13 modules in the order the settings page shows them.
std::span<const ModuleInfo> moduleCatalog();
/// Their keys, in that order.
const QStringList& allModuleKeys();
/// The 33 page keys, module by module, each module's pages in their order.
const QStringList& allPageKeys();

/// The module of a page key: the part before its first full stop, or the whole key when it has none.
QString moduleOfPage(const QString& pageKey);

}  // namespace kelvaro
