#include "core/format/labels.h"

#include <array>

#include "l10n/app_trans.h"

namespace kelvaro {
namespace {

struct Labelled {
  QLatin1StringView stored;
  AppTrans label;
};

constexpr std::array paymentMethods = {
    Labelled{QLatin1StringView("cash"), "cash"_tr},           Labelled{QLatin1StringView("bank"), "bank"_tr},
    Labelled{QLatin1StringView("easypaisa"), "easypaisa"_tr}, Labelled{QLatin1StringView("jazzcash"), "jazzcash"_tr},
    Labelled{QLatin1StringView("upaisa"), "upaisa"_tr},
};

constexpr std::array conditions = {
    Labelled{QLatin1StringView("good"), "conditionGood"_tr},
    Labelled{QLatin1StringView("average"), "conditionAverage"_tr},
    Labelled{QLatin1StringView("poor"), "conditionPoor"_tr},
};

/// The expense catalogue: the eight built-in categories, then the names it offers besides.
constexpr std::array expenseCategories = {
    Labelled{QLatin1StringView("Rent"), "catRent"_tr},
    Labelled{QLatin1StringView("Salary"), "catSalary"_tr},
    Labelled{QLatin1StringView("Electricity"), "catElectricity"_tr},
    Labelled{QLatin1StringView("Internet"), "catInternet"_tr},
    Labelled{QLatin1StringView("Transport"), "catTransport"_tr},
    Labelled{QLatin1StringView("Repair"), "catRepair"_tr},
    Labelled{QLatin1StringView("Supplies"), "catSupplies"_tr},
    Labelled{QLatin1StringView("Other"), "catOther"_tr},
    Labelled{QLatin1StringView("Tea & refreshments"), "Tea & refreshments"_tr},
    Labelled{QLatin1StringView("Shop maintenance"), "Shop maintenance"_tr},
    Labelled{QLatin1StringView("Advertising"), "Advertising"_tr},
    Labelled{QLatin1StringView("Taxes & fees"), "Taxes & fees"_tr},
    Labelled{QLatin1StringView("Insurance"), "Insurance"_tr},
    Labelled{QLatin1StringView("Staff meals"), "Staff meals"_tr},
    Labelled{QLatin1StringView("Packaging"), "Packaging"_tr},
    Labelled{QLatin1StringView("Phone & SIM"), "Phone & SIM"_tr},
    Labelled{QLatin1StringView("Bank charges"), "Bank charges"_tr},
    Labelled{QLatin1StringView("Cleaning"), "Cleaning"_tr},
};

template <std::size_t size>
const Labelled* find(const std::array<Labelled, size>& table, const QString& stored, Qt::CaseSensitivity sensitivity) {
  for (const auto& entry : table) {
    if (stored.compare(entry.stored, sensitivity) == 0) return &entry;
  }
  return nullptr;
}

}  // namespace

QString paymentMethodLabel(const QString& method, const AccountNameOf& accountName) {
  if (method.startsWith(QLatin1StringView("acct:"))) {
    const OptionalText name = accountName ? accountName(method.sliced(5)) : std::nullopt;
    return name ? *name : "Account"_tr.tr();
  }
  if (const auto* known = find(paymentMethods, method, Qt::CaseInsensitive)) return known->label;
  return capitalizeFirst(method);
}

QString conditionLabel(const QString& condition) {
  if (const auto* known = find(conditions, condition, Qt::CaseInsensitive)) return known->label;
  return capitalizeFirst(condition);
}

QString expenseCategoryLabel(const QString& category) {
  if (const auto* known = find(expenseCategories, category, Qt::CaseSensitive)) return known->label;
  return category;
}

QString capitalizeFirst(const QString& text) {
  if (text.isEmpty()) return text;
  const qsizetype first = text.front().isHighSurrogate() && text.size() > 1 ? 2 : 1;
  return text.first(first).toUpper() + text.sliced(first).toLower();
}

}  // namespace kelvaro
