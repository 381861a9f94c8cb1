#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

#include <QCoro/QCoroTask>

#include "documents/actions/document_request.h"
#include "documents/shared/document_blocks.h"
#include "modules/ledger/ledger_person.h"
#include "modules/ledger/payment_history.h"

namespace kelvaro::documents {

/// "Kelvaro_", "Customer" or "Supplier", "_", the name, "_" and today as dd/MM/yyyy, ".pdf", made safe as a file
/// name: a customer Ziv Ridu on 5 March 2025 gives Kelvaro_Customer_Ziv_Ridu_05_03_2025.pdf.
QString personLedgerFileName(const LedgerPerson& person);

/// The statement of one customer or supplier on A4 pages: the shop's band, the person, the period their records
/// span, the balance strip and summary, the phones sold to or bought from them, a customer's qist plans or a
/// supplier's running statement, and their payment history (`history`, newest first). Amounts are written in full.
/// Returns the PDF bytes.
QByteArray buildPersonLedgerPdf(const LedgerPerson& person, const std::vector<PaymentEntry>& history,
                                const ShopBlock& shop);

/// The statement of `person` with the payment history and the signed-in shop as they are when it is built.
QByteArray buildPersonLedgerPdf(const LedgerPerson& person, const PaymentHistory& history);

/// The request for the statement: the person's name, " — " and "Statement"; a file name of today; A4. The person is
/// taken now; the shop and the history are read when the statement is first built.
DocumentRequest personLedgerRequest(LedgerPerson person, PaymentHistory history);

/// Offers the statement through the document actions; ends when they close.
QCoro::Task<> openPersonLedgerPdf(DocumentOpener open, const LedgerPerson& person, const PaymentHistory& history);

}  // namespace kelvaro::documents
