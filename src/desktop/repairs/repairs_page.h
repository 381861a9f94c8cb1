#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include <QCoro/QCoroTask>

#include "data/models/repair_ticket.h"
#include "data/records.h"
#include "platform/signal.h"
#include "ui/fields/party_name_field.h"

namespace kelvaro {

class RepairForm;
class RepairRows;
class RepairsNotifier;
class UserPrompts;

namespace ui {
class DialogFrame;
class PartHolder;
class RegisterView;
}  // namespace ui

/// What the repairs page reads and writes through; every one must outlive the page.
struct RepairsPageSources {
  RepairsNotifier& repairs;
  UserPrompts& prompts;
  /// Saved customers for what is typed as the ticket's name.
  std::function<std::vector<ui::PartyOption>(const QString& typed)> customers;
  /// Offers the ticket's job slip through the document actions.
  std::function<QCoro::Task<>(RepairTicket ticket)> openSlip;
};

/// The page of "/repairs": the repair tickets of the branch shown, with status chips, search and sort over them, a
/// panel that takes a new ticket or edits one beside the table from 1000 px (above it when narrower), and each
/// ticket's dialog, which moves it forward, cancels, deletes or prints it. Its filter, search and order are the
/// notifier's, so they outlive the page.
class DesktopRepairsPage final : public QWidget {
public:
  explicit DesktopRepairsPage(RepairsPageSources sources, QWidget* parent = nullptr);
  ~DesktopRepairsPage() override;

  ui::RegisterView* view() const { return view_; }
  const RepairRows& rows() const { return *rows_; }
  /// The panel while it is open, else null.
  RepairForm* form() const { return form_; }

  /// Opens the panel on `ticket`, or on a new ticket for null.
  void openForm(Shared<RepairTicket> ticket);
  void closeForm();
  /// Opens the dialog of the table's row; it is open once this returns.
  ui::DialogFrame* openDetail(int row);
  void setStatusFilter(const QString& filter);

protected:
  void showEvent(QShowEvent* event) override;

private:
  void refresh();
  void showChips();
  void formDone(Shared<RepairTicket> created);
  QCoro::Task<> askToDelete(QString ticketId);
  /// A move forward, or the cancelling, from the ticket's dialog.
  void moveTo(const QString& ticketId, const QString& status, std::optional<Rupees> finalCost);

  RepairsPageSources sources_;
  RepairRows* rows_;
  ui::RegisterView* view_ = nullptr;
  ui::PartHolder* chips_ = nullptr;
  QString chipsFor_;
  ui::PartHolder* formHolder_ = nullptr;
  RepairForm* form_ = nullptr;
  QString formKey_;
  Connection changed_;
};

}  // namespace kelvaro
