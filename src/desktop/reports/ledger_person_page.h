#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>

#include "desktop/reports/ledger_person_sources.h"
#include "modules/ledger/person_history.h"
#include "modules/ledger/person_saves.h"
#include "modules/reports/reports_controller.h"

namespace kelvaro {

class ContactCard;
class CreditLimitCard;
class PartyPlanSection;
class PersonHistoryColumn;
class PersonLoansCard;

namespace ui {
class PartHolder;
class ResponsiveRowView;
}  // namespace ui

/// The page of "/reports/ledger/person": the whole account of one customer or supplier of the whole shop, whatever
/// branch is chosen. A head with the person's name, contact line and three figures and the reminder and statement
/// actions; the history in tabs; and beside it from 901 px (below it when narrower) a column of cards: what the shop
/// owes a supplier, the loans, the payment plan, a customer's credit limit and the contact.
///
/// The page keeps the side and key of the person chosen when it was made. While shown it follows the directory and
/// the boxes its parts read, and each time finds its person again: by side and key, else by the contact, else it
/// keeps the one found last. While the person found keeps the key, the tab chosen and the cards' unsaved text stay;
/// another key makes them afresh. "No customer or supplier selected" alone when none is found.
class DesktopLedgerPersonDetailPage final : public QWidget {
public:
  DesktopLedgerPersonDetailPage(LedgerPersonSources sources, std::optional<LedgerPersonKey> chosen,
                                QWidget* parent = nullptr);
  ~DesktopLedgerPersonDetailPage() override;

  /// The person shown; null when none.
  const LedgerPerson* person() const { return person_.get(); }
  PersonHistoryColumn* history() const { return history_; }
  CreditLimitCard* creditLimitCard() const { return creditLimit_; }
  ContactCard* contactCard() const { return contact_; }
  ui::ResponsiveRowView* body() const { return body_; }
  /// What "Remind on WhatsApp" does.
  void remind();
  /// What "Print / Download" does.
  void printStatement();
  /// What "Pay Supplier" does.
  void paySupplier();

protected:
  void showEvent(QShowEvent* event) override;

private:
  /// What the page was last worked out from.
  struct Stamp {
    std::shared_ptr<const LedgerDirectory> directory;
    std::array<quint64, 4> revisions{};
    bool operator==(const Stamp&) const = default;
  };
  Stamp stamp() const;
  void refresh();
  QWidget* header(const LedgerPerson& person);
  QWidget* payablesCard(const LedgerPerson& person);
  void makeParts();

  LedgerPersonSources sources_;
  std::optional<PersonLookup> lookup_;
  std::shared_ptr<const LedgerPerson> person_;
  QString shownKey_;
  QWidget* none_ = nullptr;
  QWidget* shown_ = nullptr;
  ui::PartHolder* head_ = nullptr;
  ui::PartHolder* payables_ = nullptr;
  ui::PartHolder* historyHolder_ = nullptr;
  ui::PartHolder* cards_ = nullptr;
  ui::ResponsiveRowView* body_ = nullptr;
  PersonHistoryColumn* history_ = nullptr;
  PersonLoansCard* loans_ = nullptr;
  PartyPlanSection* plan_ = nullptr;
  CreditLimitCard* creditLimit_ = nullptr;
  ContactCard* contact_ = nullptr;
  std::optional<PersonSaves> saves_;
  Stamp shownAt_;
};

}  // namespace kelvaro
