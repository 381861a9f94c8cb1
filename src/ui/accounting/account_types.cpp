/*
 * Keeps the list of account types in one place and answers every lookup from it, so that form,
 * labels and tags agree.
 */
#include "ui/accounting/account_types.h"

#include "data/models/account.h"
#include "l10n/app_trans.h"

namespace kelvaro::ui {

using namespace Qt::StringLiterals;

const std::vector<AccountType>& accountTypes() {
  // Built on the first call and shared from then on. "Other" must stay last, as `accountTypeOf`
  // falls back to the last entry.
  static const std::vector<AccountType> types{
      {.type = account_type::cash, .label = "Cash"_tr, .tone = PillTone::success},
      {.type = account_type::bank, .label = "Bank"_tr, .tone = PillTone::info},
      {.type = account_type::expense, .label = "Expense"_tr, .tone = PillTone::danger},
      {.type = account_type::income, .label = "Income"_tr, .tone = PillTone::success},
      {.type = account_type::other, .label = "Other"_tr, .tone = PillTone::neutral},
  };
  return types;
}

const AccountType& accountTypeOf(const QString& type) {
  for (const AccountType& known : accountTypes()) {
    if (known.type == type) return known;
  }
  return accountTypes().back();
}

QString accountTypeLabel(const QString& type) {
  // `source()` is the text before translation; `accountTypeShown` converts the label itself and so
  // follows the language.
  const std::string_view english = accountTypeOf(type).label.source();
  return QString::fromUtf8(english.data(), static_cast<qsizetype>(english.size()));
}

QString accountTypeShown(const QString& type) {
  return accountTypeOf(type).label;
}

}  // namespace kelvaro::ui
