#pragma once

#include <QString>
#include <span>
#include <vector>

#include "l10n/app_trans.h"

/// The permission keys: a module key, a full stop and an action key. They are compared as whole texts, case and all.
namespace kelvaro::permission {

using namespace Qt::StringLiterals;

inline const QString khataView = u"khata.view"_s;
inline const QString khataCreate = u"khata.create"_s;
inline const QString khataEdit = u"khata.edit"_s;
inline const QString khataDelete = u"khata.delete"_s;
inline const QString khataSeeBuyPrice = u"khata.see_buy_price"_s;

inline const QString salesView = u"sales.view"_s;
inline const QString salesCreate = u"sales.create"_s;
inline const QString salesReverse = u"sales.reverse"_s;

inline const QString installmentsView = u"installments.view"_s;
inline const QString installmentsCreate = u"installments.create"_s;
inline const QString installmentsEdit = u"installments.edit"_s;
inline const QString installmentsDelete = u"installments.delete"_s;

inline const QString quotationsView = u"quotations.view"_s;
inline const QString quotationsCreate = u"quotations.create"_s;
inline const QString quotationsEdit = u"quotations.edit"_s;
inline const QString quotationsDelete = u"quotations.delete"_s;

inline const QString repairsView = u"repairs.view"_s;
inline const QString repairsCreate = u"repairs.create"_s;
inline const QString repairsEdit = u"repairs.edit"_s;
inline const QString repairsDelete = u"repairs.delete"_s;

inline const QString customersView = u"customers.view"_s;
inline const QString customersEdit = u"customers.edit"_s;
inline const QString customersOverrideCreditLimit = u"customers.override_credit_limit"_s;
/// Asked when parties are imported or a contact is added, but no role can grant it: `Access` lets
/// `customersEdit` stand for it.
inline const QString customersCreate = u"customers.create"_s;

inline const QString accountingView = u"accounting.view"_s;
inline const QString accountingCreate = u"accounting.create"_s;
inline const QString accountingEdit = u"accounting.edit"_s;
inline const QString accountingDelete = u"accounting.delete"_s;

inline const QString expensesView = u"expenses.view"_s;
inline const QString expensesCreate = u"expenses.create"_s;
inline const QString expensesEdit = u"expenses.edit"_s;
inline const QString expensesDelete = u"expenses.delete"_s;

inline const QString reportsView = u"reports.view"_s;
inline const QString reportsExport = u"reports.export"_s;

inline const QString followupsView = u"followups.view"_s;
inline const QString followupsCreate = u"followups.create"_s;
inline const QString followupsEdit = u"followups.edit"_s;
inline const QString followupsDelete = u"followups.delete"_s;

inline const QString hrmView = u"hrm.view"_s;
inline const QString hrmCreate = u"hrm.create"_s;
inline const QString hrmEdit = u"hrm.edit"_s;
inline const QString hrmDelete = u"hrm.delete"_s;
inline const QString hrmPaySalary = u"hrm.pay_salary"_s;

inline const QString staffView = u"staff.view"_s;
inline const QString staffCreate = u"staff.create"_s;
inline const QString staffEdit = u"staff.edit"_s;
inline const QString staffDelete = u"staff.delete"_s;

inline const QString settingsView = u"settings.view"_s;
inline const QString settingsEdit = u"settings.edit"_s;

}  // namespace kelvaro::permission

namespace kelvaro {

/// One thing that a role may allow within a module.
struct PermissionAction {
  QString key;  ///< "create"; the permission key is the module's key, ".", and this.
  AppTrans label;

  /// Anything beyond viewing, adding, editing and deleting; the role form marks these.
  bool isSensitive() const;
};

/// A module of the catalogue that roles are made from, with its actions in the order the role form shows them.
struct PermissionModule {
  QString key;
  AppTrans label;
  std::vector<PermissionAction> actions;

  QString permissionOf(const PermissionAction& action) const { return key + u'.' + action.key; }
};

/// The 13 modules and their 48 keys that roles grant, in the order the role form lists them.
std::span<const PermissionModule> permissionModules();

}  // namespace kelvaro
