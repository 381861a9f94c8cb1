/*
 * Gives each box name one constant, so that code refers to boxes by identifier instead of
 * repeating the text. The identifiers are in camel case while the texts are in snake case, as with
 * syncQueue and "sync_queue". The array at the end gathers the same constants in the order they
 * are declared.
 */
#pragma once

#include <QString>
#include <array>

namespace kelvaro::box_name {

using namespace Qt::StringLiterals;

// Being inline, each constant is one object for the whole program, however many sources include
// it.
inline const QString phones = u"phones"_s;
inline const QString installments = u"installments"_s;
inline const QString shops = u"shops"_s;
inline const QString users = u"users"_s;
inline const QString settings = u"settings"_s;
inline const QString syncQueue = u"sync_queue"_s;
inline const QString expenses = u"expenses"_s;
inline const QString reminders = u"reminders"_s;
inline const QString saleReversals = u"sale_reversals"_s;
inline const QString accounts = u"accounts"_s;
inline const QString vouchers = u"vouchers"_s;
inline const QString customerProfiles = u"customer_profiles"_s;
inline const QString phoneModels = u"phone_models"_s;
inline const QString repairTickets = u"repair_tickets"_s;
inline const QString purchaseReturns = u"purchase_returns"_s;
inline const QString contacts = u"contacts"_s;
inline const QString savedQuotations = u"saved_quotations"_s;
inline const QString dayCloses = u"day_closes"_s;
inline const QString payPlans = u"pay_plans"_s;
inline const QString shopExtras = u"shop_extras"_s;
inline const QString cheques = u"cheques"_s;
inline const QString stockTransfers = u"stock_transfers"_s;
inline const QString loans = u"loans"_s;
inline const QString invoicePlans = u"invoice_plans"_s;
inline const QString auditEvents = u"audit_events"_s;
inline const QString products = u"products"_s;
inline const QString stockMovements = u"stock_movements"_s;
// A further name belongs above the array, which copies these strings when it is initialised. It
// also needs its own entry and a larger array size: one entry too many does not compile, while one
// too few leaves an empty name at the end.
inline const QString invoices = u"invoices"_s;

/// Every box, in the order the program opens them. All but "settings" are encrypted.
inline const std::array<QString, 28> all = {
    phones,          installments,  shops,           users,       settings,         syncQueue,      expenses,
    reminders,       saleReversals, accounts,        vouchers,    customerProfiles, phoneModels,    repairTickets,
    purchaseReturns, contacts,      savedQuotations, dayCloses,   payPlans,         shopExtras,     cheques,
    stockTransfers,  loans,         invoicePlans,    auditEvents, products,         stockMovements, invoices,
};

}  // namespace kelvaro::box_name
