#pragma once

#include <QString>
#include <QWidget>
#include <memory>

#include "data/records.h"
#include "modules/khata/phone_actions.h"
#include "platform/signal.h"

class QVBoxLayout;

namespace kelvaro {

class DovraService;
class InvoiceBook;
class SettlementForm;
class UserPrompts;

namespace ui {
class PushButton;
}

/// The page of "/khata/detail": everything recorded about one phone (its purchase, state, sale and qist plan) and
/// every action on it: the till, documents, editing, deleting, selling, reversing a sale with its refund, and the
/// return to its supplier. Follows every save of the phone and every payment on it.
class PhoneDetailPage final : public QWidget {
public:
  /// Every service must outlive the page.
  PhoneDetailPage(DovraService& dovra, PhoneActions& actions, const InvoiceBook& invoices, UserPrompts& prompts,
                  QString phoneId, QWidget* parent = nullptr);

  /// The phone as stored now; null when it is missing or deleted.
  Shared<PhoneRecord> phone() const;
  /// The value of a fact as shown now, by its label; empty when it is not shown.
  QString factOf(const QString& label) const;

private:
  void refresh();
  QWidget* summary(const PhoneRecord& phone);
  QWidget* actionRow(const PhoneRecord& phone);
  QWidget* qistCard(const PhoneRecord& phone);
  QWidget* sideColumn(const PhoneRecord& phone);
  QWidget* returnCard(const PhoneRecord& phone);

  void sendToTill(const PhoneRecord& phone);
  void openDocument(const PhoneRecord& phone, int kind);
  void confirmDelete(const PhoneRecord& phone);
  void returnToSupplier(const PhoneRecord& phone);
  void reverseSale(const PhoneRecord& phone);

  DovraService& dovra_;
  PhoneActions& actions_;
  const InvoiceBook& invoices_;
  UserPrompts& prompts_;
  QString phoneId_;
  PhonePaid paid_;
  QVBoxLayout* holder_;
  /// The side column is kept while the phone stays sold or unsold, so that what was typed on it survives a save.
  QWidget* side_ = nullptr;
  bool sideForSold_ = false;
  /// What the return card offers to give back, as the sale stood when it was made.
  Rupees sideRefundable_ = 0;
  SettlementForm* settlement_ = nullptr;
  ui::PushButton* reverse_ = nullptr;
  bool reversing_ = false;
  std::vector<Connection> watching_;
};

}  // namespace kelvaro
