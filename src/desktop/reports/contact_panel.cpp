/*
 * Wraps a ContactForm in a card with a title and buttons, and saves what it holds as one new
 * contact. The close mark and "Cancel" go straight to the owner's callback, while "Save" reaches
 * it only after addContact() has succeeded. The loading state of the "Save" button doubles as the
 * lock against saving twice.
 */
#include "desktop/reports/contact_panel.h"

#include <QPointer>
#include <exception>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/interaction/user_prompts.h"
#include "desktop/reports/contact_form.h"
#include "l10n/app_trans.h"
#include "modules/ledger/new_contact.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/field.h"
#include "ui/kit/layout.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro {

// The same panel serves both sides: the customer flag chooses the title, the form's suggestions
// and the kind of contact written.
ContactPanel::ContactPanel(DovraService& dovra, LedgerDirectoryNotifier& directory, const Observable<QString>& shopId,
                           SyncTrigger& sync, UserPrompts& prompts, bool customer, std::function<void()> onClose,
                           QWidget* parent)
    : QWidget(parent),
      dovra_(dovra),
      shopId_(shopId),
      sync_(sync),
      prompts_(prompts),
      customer_(customer),
      onClose_(std::move(onClose)) {
  using namespace ui;
  form_ = new ContactForm(directory, customer, this);
  // Shared by the close mark and "Cancel"; an empty callback is allowed and makes both do nothing.
  const auto close = [this] {
    if (onClose_) onClose_();
  };
  auto* closeMark = Button{.icon = Icon::close, .onPress = close, .type = ButtonType::text}.build();
  closeMark->setToolTip("Close"_tr);
  closeMark->setAccessibleName("Close"_tr);
  cancel_ = Button{.label = "Cancel"_tr, .onPress = close, .type = ButtonType::outlined, .fullWidth = true}.build();
  save_ = Button{.label = "Save"_tr, .onPress = [this] { save(); }, .fullWidth = true}.build();
  Column{Card{Column{Row{Text{.text = customer ? "Add customer"_tr : "Add supplier"_tr,
                              .size = 16,
                              .weight = Weight::bold,
                              .oneLine = true},
                         closeMark}
                         .stretch(0, 1),
                     form_, Row{cancel_, save_}.gap(12).stretch(0, 1).stretch(1, 1)}
                  .gap(16)}}
      .gap(0)
      .attachTo(this);
  ui::focusOncePlaced(form_->nameEdit());
}

// Checks, writes, then closes. The button is set to loading only after the permission check, so
// that a denied user does not find it stuck.
void ContactPanel::save() {
  // A second call while a save is under way, or after one has succeeded, ends here and does not
  // add the contact twice.
  if (save_->isLoading()) return;
  if (Access::deny(permission::customersCreate, prompts_)) return;
  const ContactFields typed = form_->fields();
  save_->setLoading(true);
  // The panel may be destroyed while the contact is written or the message shown, so its life is
  // checked before its members are used again at the end.
  QPointer<ContactPanel> alive(this);
  try {
    // Fails in two ways: a refusal comes back as an error with its own title and message, a failed
    // write arrives as an exception. Both make the button ready again.
    const Result<ContactEntry> saved = addContact(dovra_, shopId_.value(), customer_, typed, sync_);
    if (!saved) {
      save_->setLoading(false);
      prompts_.error(saved.error().title, saved.error().message);
      return;
    }
    prompts_.success("Contact saved"_tr, saved->name);
  } catch (const std::exception& failure) {
    // Nothing was written: what was typed stays for another try.
    save_->setLoading(false);
    prompts_.error("Could not save"_tr, QString::fromUtf8(failure.what()));
    return;
  }
  // The callback may destroy the panel, so this stays the last statement. The button is still
  // loading here, which is meant for a panel about to close.
  if (alive && onClose_) onClose_();
}

}  // namespace kelvaro
