/*
 * Shows the recorded sale of one phone as editable inputs and writes the corrections back. Each
 * input is filled once from the form object and puts its edits straight into that object's fields,
 * so a save reads the form and not the widgets. After a save that did not fail in the store, the
 * refusal text and the change log are read from the form again, while the inputs stay as typed.
 * The page class adds no logic: it sets this body under a title.
 */
#include "desktop/khata/edit_sale_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "core/interaction/failed_writes.h"
#include "core/services/dovra_service.h"
#include "desktop/app/app_cash_book.h"
#include "l10n/app_trans.h"
#include "modules/accounting/payment_accounts.h"
#include "modules/khata/khata_session.h"
#include "ui/fields/payment_account_field.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/date_field.h"
#include "ui/kit/field.h"
#include "ui/kit/layout.h"
#include "ui/kit/text.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

// The pattern also matches empty text, so a field can still be cleared. The validator is a child
// of the line edit and is deleted with it.
void digitsOnly(ui::TextInput* input) {
  input->edit()->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), input->edit()));
}

}  // namespace

// form_ is built from editor_, so editor_ must stay declared before it in the class: members are
// initialised in the order of their declaration. phoneId is moved into the form and is read back
// only through form_.phone().
EditSaleBody::EditSaleBody(DovraService& dovra, UserPrompts& prompts, SyncTrigger& sync, QString phoneId,
                           QWidget* parent)
    : QWidget(parent),
      dovra_(dovra),
      prompts_(prompts),
      editor_(dovra, prompts, sync),
      form_(dovra, editor_, prompts, std::move(phoneId)) {
  using namespace ui;
  const auto phone = form_.phone();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins({});
  // The body then stays empty and error_, save_ and changes_ stay null. save() uses them
  // unchecked, which holds because its one caller is the button built further down.
  if (!phone) return;
  auto* price = TextField{
      .label = "Sold price"_tr, .text = form_.priceText, .onChange = [this](const QString& text) {
        form_.priceText = text;
      }}.build();
  digitsOnly(price);
  auto* name = TextField{
      .label = "Customer name"_tr, .text = form_.buyerName, .onChange = [this](const QString& text) {
        form_.buyerName = text;
      }}.build();
  auto* number = TextField{
      .label = "Phone"_tr, .text = form_.buyerPhone, .onChange = [this](const QString& text) {
        form_.buyerPhone = text;
      }}.build();
  // A hint for on-screen keyboards; unlike the price and the CNIC, no validator is set here, so a
  // plus sign or a dash can be typed.
  number->edit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  auto* cnic = TextField{.label = "CNIC"_tr,
                         .text = form_.buyerCnic,
                         .onChange = [this](const QString& text) { form_.buyerCnic = text; },
                         .maxLength = 13}
                   .build();
  digitsOnly(cnic);
  auto* account = new PaymentAccountField(
      PaymentAccountField::sourcesFor(PaymentAccounts(dovra_), sessionShopId(), appCashBook()), form_.paymentMethod,
      [this](const QString& token) { form_.paymentMethod = token; }, "Paid into"_tr);
  auto* day = DateField{.label = "Sold on"_tr,
                        .date = form_.saleDate.date(),
                        .onChange =
                            [this](QDate picked) {
                              // The day changes; the time of day of the sale stays.
                              const DateTime was = form_.saleDate;
                              // A sale of 3 March, 14:35:20, moved to 5 March becomes 5 March,
                              // 14:35:20.
                              form_.saleDate = DateTime::local(picked.year(), picked.month(), picked.day(), was.hour(),
                                                               was.minute(), was.second());
                            },
                        .bounds = {.first = form_.earliestDate().date(), .last = form_.latestDate().date()}}
                  .build();
  error_ = Text{.text = {}, .colour = colour::error}.build();
  error_->hide();
  save_ =
      Button{.label = "Save changes"_tr, .icon = Icon::check, .onPress = [this] { save(); }, .fullWidth = true}.build();
  // The change list has a layout of its own, so that showChanges() can empty and refill it without
  // touching the inputs above.
  auto* changesHolder = new QWidget;
  changes_ = new QVBoxLayout(changesHolder);
  changes_->setContentsMargins({});
  layout->addWidget(Column{
      Text{.text = phone->brand + u' ' + phone->model, .size = 16, .weight = Weight::bold},
      FormCard{.title = "Sale"_tr, .icon = Icon::money, .content = Column{price, day, account}},
      FormCard{.title = "Customer"_tr, .icon = Icon::person, .content = Column{name, number, cnic}},
      error_,
      save_,
      changesHolder,
  }
                        .gap(20)
                        .build());
  showChanges();
}

// Two kinds of failure are kept apart. A write that fails in the store makes `written` false and
// is told by a prompt; a correction that the form refuses makes `saved` false and leaves its
// reason in form_.error(), shown above the button.
void EditSaleBody::save() {
  if (form_.isSaving()) return;
  save_->setLoading(true);
  bool saved = false;
  // A failed write is told as an error; what was typed stays for another try.
  const bool written = tellingFailure(prompts_, [&] { saved = form_.save(); });
  // Stands before the early return, so that the button can be pressed again after a failed write
  // too.
  save_->setLoading(false);
  if (!written) return;
  error_->setText(form_.error());
  // A save that goes through also hides the message of an earlier refusal.
  error_->setVisible(!saved && !form_.error().isEmpty());
  showChanges();
}

void EditSaleBody::showChanges() {
  using namespace ui;
  while (QLayoutItem* item = changes_->takeAt(0)) {
    // takeAt() hands over the layout item but not its widget, so the two are freed apart.
    if (QWidget* widget = item->widget()) widget->deleteLater();
    delete item;
  }
  const QStringList lines = form_.changeLog();
  if (lines.isEmpty()) return;
  auto* list = new QWidget;
  auto* layout = new QVBoxLayout(list);
  layout->setContentsMargins({});
  layout->setSpacing(6);
  for (const QString& line : lines)
    layout->addWidget(Text{.text = line, .size = 12.5, .colour = colour::slate}.build());
  changes_->addWidget(SectionCard{.title = "Changes made after the sale"_tr, .content = list}.build());
}

}  // namespace kelvaro

namespace kelvaro {

DesktopEditSalePage::DesktopEditSalePage(DovraService& dovra, UserPrompts& prompts, SyncTrigger& sync, QString phoneId,
                                         QWidget* parent)
    : QWidget(parent), body_(new EditSaleBody(dovra, prompts, sync, std::move(phoneId))) {
  using namespace ui;
  Page{
      Text{.text = "pageEditSale"_tr, .size = 18, .weight = Weight::extraBold},
      body_,
  }
      .attachTo(this);
}

}  // namespace kelvaro
