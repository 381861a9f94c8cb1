#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "documents/actions/document_request.h"
#include "modules/cheques/cheque_register.h"
#include "platform/signal.h"
#include "ui/fields/party_name_field.h"

class QLabel;
class QLineEdit;

namespace kelvaro {

class AccountingNotifier;
class ChequeRows;
class DovraService;
class SyncTrigger;
class UserPrompts;

namespace ui {
class PartHolder;
class DateInput;
class PushButton;
class RegisterView;
}  // namespace ui

/// What the cheques page reads and writes through; every one must outlive the page.
struct ChequesPageSources {
  DovraService& dovra;
  SyncTrigger& sync;
  UserPrompts& prompts;
  /// Posts and cancels the vouchers that clear cheques, and holds the accounts.
  AccountingNotifier& accounting;
  QString shopId;
  /// Saved customers (received cheques) or suppliers (issued ones) for what is typed.
  std::function<std::vector<ui::PartyOption>(const QString& typed, bool suppliers)> people;
  documents::DocumentOpener openDocument;
};

/// The page of "/accounts/cheques": the register of cheques received and issued in the branch shown. Figures over
/// every cheque, a bar of direction and status chips, search and sort over the rows, the table with each row's
/// actions (deposit or pay a pending cheque, cancel it, mark a cleared one bounced), and the form that adds a cheque
/// of the direction shown beside it from 1000 px, below it when narrower. The book is read once per change of the
/// boxes it follows; chips, search and sort only filter what was read.
class ChequesScreen final : public QWidget {
public:
  explicit ChequesScreen(ChequesPageSources sources, QWidget* parent = nullptr);
  ~ChequesScreen() override;

  ui::RegisterView* view() const { return view_; }
  const ChequeRegister::Filter& filter() const { return filter_; }
  const ChequeRows& rows() const { return *rows_; }
  const ChequeFigures& figures() const { return register_.figures(); }
  void setDirection(const QString& direction);
  void setStatus(const std::optional<QString>& status);

  /// The row actions, for the model's row.
  void clear(int row);
  void bounce(int row);
  void cancel(int row);
  void save();
  void print();

protected:
  void showEvent(QShowEvent* event) override;

private:
  void reload();
  void showRows();
  void showChips();
  void showForm();

  ChequesPageSources sources_;
  ChequeRegister register_;
  ChequeRegister::Filter filter_;
  ChequeRows* rows_;
  ui::RegisterView* view_ = nullptr;
  ui::PartHolder* chips_ = nullptr;
  QLabel* formTitle_ = nullptr;
  QLineEdit* number_ = nullptr;
  QLineEdit* bank_ = nullptr;
  ui::PartyNameField* party_ = nullptr;
  QLineEdit* phone_ = nullptr;
  QLineEdit* amount_ = nullptr;
  QLineEdit* note_ = nullptr;
  ui::DateInput* date_ = nullptr;
  DateTime chequeDate_;
  bool saving_ = false;
  ui::PushButton* saveButton_ = nullptr;
  Connection newDay_;
};

}  // namespace kelvaro
