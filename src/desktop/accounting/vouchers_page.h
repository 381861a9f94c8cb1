#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QWidget>
#include <memory>

#include "data/models/voucher.h"
#include "data/records.h"
#include "documents/actions/document_request.h"
#include "modules/accounting/voucher_form.h"
#include "platform/signal.h"

namespace kelvaro {

namespace ui {
class RegisterView;
class DropdownInput;
}  // namespace ui

/// The vouchers shown, as table rows.
class VoucherRows final : public QAbstractTableModel {
public:
  enum Column { voucher, date, account, details, amount, actions, columnCount_ };

  /// The vouchers at `shown` in `listed`.
  void show(std::shared_ptr<const Records<Voucher>> listed, std::vector<std::uint32_t> shown);
  const Shared<Voucher>& voucherAt(int row) const { return listed_->at(shown_.at(static_cast<size_t>(row))); }
  bool isAutoAt(int row) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

private:
  // Places rather than copies: a key typed among a year of vouchers touches none of them.
  std::shared_ptr<const Records<Voucher>> listed_;
  std::vector<std::uint32_t> shown_;
};

/// The page of "/vouchers": every voucher of the shop at the branch shown, typed and automatic, with what came in
/// and went out. Receipts and payments are recorded, and typed ones changed or cancelled, through the voucher form;
/// any voucher opens its slip. The type filter and the order are the books', so they outlive the page; the search
/// is the page's own. Refreshes when shown and when the books change while it is shown.
class DesktopVouchersPage final : public QWidget {
public:
  /// Everything in `parts` must outlive the page.
  explicit DesktopVouchersPage(VoucherForm::Parts parts, QWidget* parent = nullptr);

  ui::RegisterView* view() const { return view_; }
  const VoucherRows& rows() const { return rows_; }
  ui::DropdownInput* typeInput() const { return type_; }
  void refresh();

  /// Opens the voucher form for a new voucher of `type`.
  void record(const QString& type);
  void edit(int row);
  void openSlip(int row);
  /// Asks, then cancels a typed voucher; an automatic one only says why it cannot be.
  void cancel(int row);

protected:
  void showEvent(QShowEvent* event) override;

private:
  documents::DocumentOpener opener();

  VoucherForm::Parts parts_;
  QString search_;
  VoucherRows rows_;
  ui::RegisterView* view_ = nullptr;
  ui::DropdownInput* type_ = nullptr;
};

}  // namespace kelvaro
