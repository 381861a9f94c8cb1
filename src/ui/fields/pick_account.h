#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include <QCoro/QCoroTask>

#include "data/models/account.h"

class QWidget;

namespace kelvaro::ui {

/// Asks for one of `accounts`, in the order given, in a small sheet over `parent`. The chosen account, or none when
/// the sheet was closed without a choice. The caller chooses and filters the accounts; after the await, `parent`
/// may be gone.
QCoro::Task<std::optional<std::shared_ptr<const Account>>> pickAccount(
    QWidget* parent, std::vector<std::shared_ptr<const Account>> accounts, QString subtitle, QString title);

}  // namespace kelvaro::ui
