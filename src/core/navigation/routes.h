/*
 * Defines the path text of the program's pages as shared constants, grouped by area. Router and
 * RouteGates work on these strings: Location::parse cuts a location at its first "?", and the part
 * before it is compared with the constants by plain equality. NavItems also places a page by its
 * prefix, so the segments of a path affect which sidebar leaf it falls under. The constants are
 * inline, so all files that include them share one object each.
 */
#pragma once

#include <QString>

/// The paths of the program's pages. A path is matched whole and case-sensitively; a page's record travels as the
/// query parameter "id" or as the navigation argument.
namespace kelvaro::route {

using namespace Qt::StringLiterals;

// Outside the shell.
inline const QString splash = u"/"_s;
// This page, the splash and the next two are the paths that RouteGates::isPublic lets through
// without a sign-in. The splash path "/" is compared whole, so it does not make the paths that
// begin with it public.
inline const QString login = u"/login"_s;
// The constant cannot be called `register`, which is a reserved word in C++.
inline const QString registration = u"/register"_s;
inline const QString verifyEmail = u"/verify-email"_s;
// Needs a signed-in user but no shop: RouteGates sends users without a shop here, so its shop
// check must not apply to this path.
inline const QString shopSetup = u"/shop-setup"_s;

// The fallback of NavItems::parentRouteFor, for paths that no leaf covers.
inline const QString dashboard = u"/dashboard"_s;
inline const QString dashboardAllActions = u"/dashboard/all-actions"_s;
inline const QString today = u"/today"_s;
// RouteGates skips the permission check for this path, since it is where a failed check leads.
inline const QString noAccess = u"/no-access"_s;

inline const QString khata = u"/khata"_s;
// A record is named in the query: "/khata/detail?id=7" is parsed into this path and the item id=7,
// so the constant itself must hold no "?".
inline const QString khataDetail = u"/khata/detail"_s;
inline const QString khataSell = u"/khata/sell"_s;
inline const QString khataAdd = u"/khata/add"_s;
inline const QString khataAddShipment = u"/khata/add-shipment"_s;
inline const QString khataImport = u"/khata/import"_s;
inline const QString khataEditSale = u"/khata/edit-sale"_s;
inline const QString khataPurchases = u"/khata/purchases"_s;
inline const QString khataPurchaseReturns = u"/khata/purchase-returns"_s;
inline const QString khataModels = u"/khata/models"_s;
inline const QString khataBranchTransfers = u"/khata/branch-transfers"_s;
inline const QString khataAccessories = u"/khata/accessories"_s;
inline const QString khataAccessoriesForm = u"/khata/accessories/form"_s;
// Does not begin with "/khata/", so the prefix rule of NavItems::leafForLocation cannot place it
// under "/khata"; parentRouteFor has a rule of its own for phone pages outside that path.
inline const QString editPhone = u"/edit-phone"_s;

inline const QString installmentsDetail = u"/installments/detail"_s;
inline const QString installmentsEdit = u"/installments/edit"_s;
inline const QString installmentsSetup = u"/installments/setup"_s;

inline const QString pos = u"/pos"_s;
inline const QString sales = u"/sales"_s;
inline const QString salesInvoices = u"/sales/invoices"_s;
inline const QString salesReturns = u"/sales/returns"_s;
inline const QString salesWarranty = u"/sales/warranty"_s;
inline const QString quotation = u"/quotation"_s;
inline const QString quotationManual = u"/quotation/manual"_s;

inline const QString repairs = u"/repairs"_s;
inline const QString repairsAdd = u"/repairs/add"_s;
inline const QString repairsDetail = u"/repairs/detail"_s;

inline const QString reports = u"/reports"_s;
inline const QString reportsCenter = u"/reports/center"_s;
inline const QString reportsCustom = u"/reports/custom"_s;
inline const QString reportsCommission = u"/reports/commission"_s;
inline const QString reportsStockInsights = u"/reports/stock-insights"_s;
inline const QString reportsAging = u"/reports/aging"_s;
inline const QString reportsStatements = u"/reports/statements"_s;
inline const QString reportsProfitLoss = u"/reports/profit-loss"_s;
inline const QString reportsLedgerCustomers = u"/reports/ledger/customers"_s;
inline const QString reportsLedgerSuppliers = u"/reports/ledger/suppliers"_s;
inline const QString reportsLedgerPerson = u"/reports/ledger/person"_s;
inline const QString reportsLedgerContact = u"/reports/ledger/contact"_s;

inline const QString accounts = u"/accounts"_s;
inline const QString accountsForm = u"/accounts/form"_s;
inline const QString accountsLedger = u"/accounts/ledger"_s;
inline const QString accountsPayables = u"/accounts/payables"_s;
inline const QString accountsCheques = u"/accounts/cheques"_s;
inline const QString accountsLoans = u"/accounts/loans"_s;
inline const QString accountsTransfer = u"/accounts/transfer"_s;
inline const QString accountsDayClose = u"/accounts/day-close"_s;
inline const QString accountsAuditLog = u"/accounts/audit-log"_s;
inline const QString vouchers = u"/vouchers"_s;
inline const QString vouchersForm = u"/vouchers/form"_s;
inline const QString expenses = u"/expenses"_s;

inline const QString customersImport = u"/customers/import"_s;
inline const QString reminders = u"/reminders"_s;
inline const QString hrm = u"/hrm"_s;

inline const QString settings = u"/settings"_s;
// "/settings" is a leaf, so the paths below it belong to that leaf unless a leaf with a longer
// path matches.
inline const QString settingsStaff = u"/settings/staff"_s;
inline const QString settingsComplaints = u"/settings/complaints"_s;
inline const QString settingsProfile = u"/settings/profile"_s;
inline const QString settingsReceipt = u"/settings/receipt"_s;
inline const QString settingsNotifications = u"/settings/notifications"_s;
inline const QString settingsBackup = u"/settings/backup"_s;
inline const QString settingsShopDetails = u"/settings/shop-details"_s;

}  // namespace kelvaro::route
