#pragma once

namespace kelvaro {

class DesktopPages;
class LoanOffer;

/// Adds the cash book's pages to the table.
void registerAccountingPages(DesktopPages& pages);
/// What the program's voucher forms offer a voucher's money to: the person's open loans, in the shop signed in when
/// it is saved.
LoanOffer& appLoanOffer();

}  // namespace kelvaro
