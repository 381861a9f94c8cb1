#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "desktop/installments/installment_detail_page.h"
#include "ui/fields/party_name_field.h"

class QLabel;
class QLineEdit;

namespace kelvaro {

namespace ui {
class GuarantorFields;
class PartHolder;
class PushButton;
}  // namespace ui

/// The form that corrects one phone's qist plan: the customer, the guarantor, the terms (total, count, due day),
/// each payment (amount, day, account, note, or deleted after a question), and the log of the changes made after
/// the sale, newest first. The inputs are filled from the phone once and keep what was typed after a save; at most
/// one payment is open for editing. Shows nothing when no phone has the id.
class EditQistBody final : public QWidget {
public:
  /// `people` offers saved people for the guarantor's name.
  EditQistBody(QistPageSources& sources, std::function<std::vector<ui::PartyOption>(const QString&)> people,
               QString phoneId, QWidget* parent = nullptr);

  const InstallmentsNotifier& notifier() const { return notifier_; }
  /// The refusal of the last plan save; none after a successful one.
  const OptionalText& message() const { return message_; }
  /// The id of the payment whose editor is open.
  const OptionalText& editing() const { return editing_; }

  void savePlan();
  void edit(const OptionalText& paymentId);

protected:
  void showEvent(QShowEvent* event) override;

private:
  void build(const PhoneRecord& phone);
  void fill(const PhoneRecord& phone);
  void refresh();
  QWidget* paymentLine(const Shared<InstallmentEntry>& payment);
  void confirmDelete(const Shared<InstallmentEntry>& payment);

  QistPageSources& sources_;
  InstallmentsNotifier notifier_;
  std::function<std::vector<ui::PartyOption>(const QString&)> people_;
  bool loaded_ = false;
  bool saving_ = false;
  OptionalText message_;
  OptionalText editing_;
  QLineEdit* buyerName_ = nullptr;
  QLineEdit* buyerPhone_ = nullptr;
  QLineEdit* buyerCnic_ = nullptr;
  ui::GuarantorFields* guarantor_ = nullptr;
  QLineEdit* total_ = nullptr;
  QLineEdit* count_ = nullptr;
  QLineEdit* dueDay_ = nullptr;
  QLabel* paidNote_ = nullptr;
  QLabel* error_ = nullptr;
  ui::PushButton* save_ = nullptr;
  ui::PartHolder* payments_ = nullptr;
  ui::PartHolder* changes_ = nullptr;
};

/// The page of "/installments/edit": its title over the qist plan form of one phone. It stays after a save.
class DesktopEditQistPage final : public QWidget {
public:
  DesktopEditQistPage(QistPageSources sources, std::function<std::vector<ui::PartyOption>(const QString&)> people,
                      QString phoneId, QWidget* parent = nullptr);

  EditQistBody* body() const { return body_; }

private:
  QistPageSources sources_;
  EditQistBody* body_;
};

}  // namespace kelvaro
