#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "platform/observable.h"

namespace kelvaro {

class ContactForm;
class DovraService;
class LedgerDirectoryNotifier;
class SyncTrigger;
class UserPrompts;

namespace ui {
class PushButton;
}

/// The side form of the ledgers page that adds one customer or one supplier to the shop's contacts, so that the
/// ledger lists them before any deal. "Save" writes one contact and closes the panel; a refusal or a failed write
/// leaves the panel open with what was typed and "Save" ready again. "Cancel" and the close mark write nothing.
class ContactPanel final : public QWidget {
public:
  /// Every argument must outlive the panel; `onClose` is called by the close mark, by "Cancel" and after a save.
  ContactPanel(DovraService& dovra, LedgerDirectoryNotifier& directory, const Observable<QString>& shopId,
               SyncTrigger& sync, UserPrompts& prompts, bool customer, std::function<void()> onClose,
               QWidget* parent = nullptr);

  bool isCustomer() const { return customer_; }
  ContactForm* form() const { return form_; }
  ui::PushButton* saveButton() const { return save_; }
  ui::PushButton* cancelButton() const { return cancel_; }

  void save();

private:
  DovraService& dovra_;
  const Observable<QString>& shopId_;
  SyncTrigger& sync_;
  UserPrompts& prompts_;
  bool customer_;
  std::function<void()> onClose_;
  ContactForm* form_ = nullptr;
  ui::PushButton* save_ = nullptr;
  ui::PushButton* cancel_ = nullptr;
};

}  // namespace kelvaro
