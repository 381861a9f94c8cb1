/*
 * Builds the catalogue of modules and actions that roles are made from, and tells the special
 * actions from the four standard ones. A module and an action join to a key such as "khata.view",
 * which must match its constant in the header letter for letter, since `Access` compares whole
 * texts.
 */
#include "core/access/permission_keys.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

std::vector<PermissionAction> standardActions() {
  return {{u"view"_s, "View"_tr}, {u"create"_s, "Add"_tr}, {u"edit"_s, "Edit"_tr}, {u"delete"_s, "Delete"_tr}};
}

std::vector<PermissionAction> standardActionsAnd(PermissionAction extra) {
  auto actions = standardActions();
  actions.push_back(std::move(extra));
  return actions;
}

}  // namespace

bool PermissionAction::isSensitive() const {
  // Decided by exclusion, so a new action key counts as sensitive unless it is named here;
  // "reverse", "export" and "pay_salary" do.
  return key != u"view" && key != u"create" && key != u"edit" && key != u"delete";
}

// Built at the first call and unchanged until the program ends, so the returned span stays valid
// and later calls build nothing.
std::span<const PermissionModule> permissionModules() {
  static const std::vector<PermissionModule> modules = {
      {u"khata"_s, "Khata & Stock"_tr, standardActionsAnd({u"see_buy_price"_s, "See buy prices"_tr})},
      {u"sales"_s,
       "Sales & Returns"_tr,
       {{u"view"_s, "View"_tr}, {u"create"_s, "Add"_tr}, {u"reverse"_s, "Reverse a sale (process returns)"_tr}}},
      {u"installments"_s, "Installments (Qist)"_tr, standardActions()},
      {u"quotations"_s, "Quotations"_tr, standardActions()},
      {u"repairs"_s, "Repairs"_tr, standardActions()},
      {u"customers"_s,
       "Customers & Suppliers"_tr,
       {{u"view"_s, "View"_tr},
        {u"edit"_s, "Edit"_tr},
        {u"override_credit_limit"_s, "Override customer credit limits"_tr}}},
      {u"accounting"_s, "Accounting"_tr, standardActions()},
      {u"expenses"_s, "Expenses"_tr, standardActions()},
      {u"reports"_s, "Reports"_tr, {{u"view"_s, "View"_tr}, {u"export"_s, "Download, print and export reports"_tr}}},
      {u"followups"_s, "Reminders & Demands"_tr, standardActions()},
      {u"hrm"_s, "Staff Management (HRM)"_tr, standardActionsAnd({u"pay_salary"_s, "Pay salaries"_tr})},
      {u"staff"_s, "Users & Roles"_tr, standardActions()},
      {u"settings"_s, "Shop Settings"_tr, {{u"view"_s, "View"_tr}, {u"edit"_s, "Edit"_tr}}},
  };
  return modules;
}

}  // namespace kelvaro
