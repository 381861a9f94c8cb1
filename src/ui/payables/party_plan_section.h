#pragma once

#include <QWidget>
#include <optional>

#include "modules/ledger/ledger_person.h"
#include "ui/payables/settle_due.h"

namespace kelvaro {

class LedgerDirectoryNotifier;

namespace ui {
class PartHolder;
}

/// The payment plan of one customer or supplier, for the side column of the person's page: the person's plan rows
/// of the person's own side (a key that is both a supplier and a customer shows each side only its rows), each with
/// its state and, while open, "Pay" or "Collect"; a supplier's credit days; and "Manage" or "Set up", which opens
/// the payments due page. Nothing at all while the person has no such row, no credit days and owes nothing.
///
/// While shown it follows the plans, phones, vouchers, accounts and the directory, taking the person's figures
/// anew from the directory.
class PartyPlanSection final : public QWidget {
public:
  PartyPlanSection(SettleSources sources, LedgerDirectoryNotifier& directory, QWidget* parent = nullptr);

  void setPerson(const LedgerPerson& person);
  /// The rows listed, of the person's side only; the button of the open one settles it.
  const std::vector<std::shared_ptr<const PayPlanItem>>& rows() const { return rows_; }
  /// What "Pay" or "Collect" does on row `index` of `rows`.
  void settle(int index);

protected:
  void showEvent(QShowEvent* event) override;

private:
  struct Shown {
    QString key;
    QString name;
    OptionalText phone;
    bool supplier = false;
    Rupees outstanding = 0;
  };
  void refresh();

  SettleSources sources_;
  LedgerDirectoryNotifier& directory_;
  std::optional<Shown> person_;
  std::vector<std::shared_ptr<const PayPlanItem>> rows_;
  ui::PartHolder* body_;
};

}  // namespace kelvaro
