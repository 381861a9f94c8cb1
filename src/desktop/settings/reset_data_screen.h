#pragma once

#include <QWidget>
#include <vector>

#include <QCoro/QCoroTask>

#include "modules/settings/data_reset.h"

class QLabel;

namespace kelvaro {

class DovraService;
class UserPrompts;

namespace ui {
class PushButton;
}

/// The owner's choice of what to clear of the shop's data: every table with the shop's count of its records, a
/// choice of some or all, then the owner's approval and a typed "RESET" before anything goes. Anyone else sees the
/// tables without being able to choose. The counts are worked out when the screen is made and after a reset.
class ResetDataScreen final : public QWidget {
public:
  /// Of the shop `shopId` of `dovra`, for its owner when `owner` holds.
  ResetDataScreen(DovraService& dovra, QString shopId, bool owner, UserPrompts& prompts);
  /// Of the session's shop, in the program's store.
  explicit ResetDataScreen(UserPrompts& prompts);

  const std::vector<ResetTable>& chosen() const { return chosen_; }
  bool isBusy() const { return busy_; }
  /// The table's cell of the grid.
  QWidget* cellOf(ResetTable table) const;
  ui::PushButton* clearButton() const { return clear_; }

  /// Chooses the table, or unchooses it; a table newly chosen goes to the end of the choice.
  void toggle(ResetTable table);
  /// All the tables in their order, keeping those chosen already; or none, when all were chosen.
  void toggleAll();
  /// Asks the owner's approval and the typed confirmation, then clears what is chosen and says how it went.
  QCoro::Task<> clearChosen();
  /// The clear on this machine alone, of a reset that the server has taken already; offered when it failed there.
  QCoro::Task<> finishHere(std::vector<ResetTable> tables);

private:
  void recount();
  void follow();
  void cleared();
  /// Says that the server cleared `tables` and this machine did not, with a button that finishes the clear here.
  void offerToFinish(std::vector<ResetTable> tables);

  DovraService& dovra_;
  QString shopId_;
  UserPrompts& prompts_;
  bool owner_;
  std::vector<ResetTable> chosen_;
  bool busy_ = false;
  DataReset::Counts counts_;
  std::vector<QWidget*> cells_;
  ui::PushButton* all_;
  ui::PushButton* clear_;
};

}  // namespace kelvaro
