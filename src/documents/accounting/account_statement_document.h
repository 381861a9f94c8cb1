#pragma once

#include <QByteArray>
#include <QDate>

#include "data/models/account.h"
#include "documents/actions/document_request.h"
#include "documents/shared/document_blocks.h"
#include "modules/accounting/accounting_notifier.h"

namespace kelvaro::documents {

/// Every voucher of an account that the books hold at the branch shown, oldest first, with the balance after each,
/// on A4 pages: the opening and closing balances and what came in and went out, every amount in full. Everything on
/// it is English. `printed` is the day it says it was made.
QByteArray buildAccountStatementPdf(const AccountingState& state, const Account& account, const ShopBlock& shop,
                                    QDate printed);

/// "Kelvaro_Account_" name "_" dd/MM/yyyy ".pdf", made safe for every system.
QString accountStatementFileName(const Account& account, QDate printed);

/// The request for the statement of `account` in `state`, as the books stood when it was asked for.
DocumentRequest accountStatementRequest(AccountingState state, Account account);

}  // namespace kelvaro::documents
