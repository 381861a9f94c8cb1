#pragma once

#include <QString>
#include <vector>

#include "l10n/app_trans.h"
#include "ui/kit/pill.h"

namespace kelvaro::ui {

/// One of the types an account can have, with its label and the tone of its tag.
struct AccountType {
  QString type;
  AppTrans label;
  PillTone tone = PillTone::neutral;
};

/// The five types the account form offers, in its order.
const std::vector<AccountType>& accountTypes();
/// The entry of `type`; "Other" for a type the form does not offer.
const AccountType& accountTypeOf(const QString& type);
/// The label as the dialogs write it: English in every language.
QString accountTypeLabel(const QString& type);
/// The label as the accounts page writes it, in the language shown.
QString accountTypeShown(const QString& type);

}  // namespace kelvaro::ui
