/*
 * Builds the purchase form and carries a press of its save button through to a stored purchase.
 * The outer page picks the type and shows either the phone page or the accessory form under a
 * header that it builds anew on each switch. The phone page keeps one form model for its whole
 * life, while rebuild() throws away and recreates the widgets that read it. Changes in the model
 * flow to the order summary through refreshSummary(), and arrange() moves that summary as the
 * width changes. A save first checks the saving flag and the permission, then goes to the batch or
 * the single phone path; the single path can suspend, so it tests alive_ before it touches the
 * page again.
 */
#include "desktop/khata/add_purchase_page.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/format/pkr_formatter.h"
#include "core/interaction/user_prompts.h"
#include "core/navigation/nav_items.h"
#include "core/navigation/routes.h"
#include "core/routing/app_navigator.h"
#include "core/services/auth_service.h"
#include "desktop/khata/khata_forms.h"
#include "desktop/shell/desktop_frame.h"
#include "l10n/app_trans.h"
#include "modules/khata/imei_prompt.h"
#include "modules/khata/phone_form_model.h"
#include "modules/khata/shipment_entry.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/payables/payables.h"
#include "modules/products/form_fields.h"
#include "ui/fields/form_fields_button.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/controls.h"
#include "ui/kit/header.h"
#include "ui/kit/layout.h"
#include "ui/kit/scrolling_cards.h"
#include "ui/kit/suggest_field.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;
using ui::Weight;
namespace colour = ui::colour;
namespace metric = ui::metric;

namespace {

// The page width from which the summary stands beside the form: 1080 is already beside, 1079 is
// still under.
constexpr int sideBySideFrom = 1080;
constexpr int formWidth = 820;

// The layout belongs to `host` and is installed on it, so the caller neither deletes it nor sets
// it again.
QVBoxLayout* bareColumn(QWidget* host) {
  auto* layout = new QVBoxLayout(host);
  layout->setContentsMargins({});
  layout->setSpacing(metric::sectionGap);
  return layout;
}

void openPurchases() {
  AppNavigator::current().push(route::khataPurchases);
}

// A label and its value on one line of the summary.
QWidget* summaryRow(const QString& label, QLabel*& value) {
  // `value` is handed back so that refreshSummary() can fill the label later; the row itself owns
  // the widget.
  value = ui::Text{.text = QString(), .weight = Weight::semiBold}.build();
  value->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
  return ui::Row{ui::Text{.text = label, .colour = ui::colour::slate}.build(), ui::Stretch{}, value}.build();
}

}  // namespace

DesktopAddPhonePage::DesktopAddPhonePage(bool shipment, KhataForms& forms, QWidget* parent)
    : QWidget(parent), forms_(forms), form_(std::make_unique<PhoneFormModel>()), payables_(forms.payables()) {
  // The sources are made from *payables_, so this must come after the member initialisers and
  // before rebuild(), which hands them to the cards.
  sources_ = forms_.sources(*payables_);
  // Set before rebuild(), which reads the mode to decide which of the two layouts to build.
  form_->shipmentMode.set(shipment);
  root_ = new QVBoxLayout(this);
  root_->setContentsMargins({});
  rebuild();
}

// Clearing the flag tells a savePhone() still waiting at its prompt that the page is gone. The
// children are deleted by hand because C++ destroys members such as form_ before the QWidget base
// would get to its children.
DesktopAddPhonePage::~DesktopAddPhonePage() {
  *alive_ = false;
  // The cards read the form until they go; they go first, with those of an earlier build still waiting to go.
  qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void DesktopAddPhonePage::setShipment(bool shipment) {
  // Without this return, choosing the mode already shown would rebuild all cards for nothing.
  if (form_->shipmentMode.value() == shipment) return;
  form_->shipmentMode.set(shipment);
  rebuild();
}

void DesktopAddPhonePage::rebuild() {
  // The old cards are hidden at once but deleted later, from the event loop, because a rebuild may
  // be started by a signal from one of them.
  if (content_) {
    content_->hide();
    content_->deleteLater();
  }
  // These point into the old content. Null is also what they stay in shipment mode, and arrange(),
  // refreshSummary(), setSaving() and savePhone() test for it before using them.
  brand_ = model_ = nullptr;
  saveButton_ = cancelButton_ = nullptr;
  scroll_ = nullptr;
  summary_ = nullptr;
  content_ = new QWidget;
  root_->addWidget(content_);

  if (form_->shipmentMode.value()) {
    auto* layout = bareColumn(content_);
    // The shipment view is an optional hook of the forms; where none is set, a placeholder screen
    // named after the route takes its place.
    if (forms_.shipmentView) {
      auto* header = new QWidget;
      layout->addWidget(header);
      layout->addWidget(forms_.shipmentView(
          {.form = *form_,
           .purchases = forms_.purchases(),
           .suppliers = [this](const QString& text) { return forms_.ledgers().directory()->suppliersMatching(text); },
           .sources = sources_,
           .header = header,
           .save = [this] { saveAndLeave(); },
           .cancel = [] { cancel(); }}));
    } else {
      layout->addWidget(new PendingModuleScreen(NavItems::labelKeyForRoute(route::khataAddShipment)));
    }
    // No summary or scroll area exists in this mode, so later resizes fall through the null test
    // in arrange().
    return;
  }

  using namespace ui;
  auto* cards = new QWidget;
  auto* column = bareColumn(cards);
  const DeviceCard device = phoneDeviceCard(*form_, sources_);
  column->addWidget(device.card);
  column->addWidget(phonePurchaseCard(*form_, sources_));
  // The setting is read once per build, which is why a change to the fields needs a rebuild() to
  // show.
  if (FormFields::shows(FormFields::phoneForm, u"details"_s)) column->addWidget(new PhoneDetailsCard(*form_));
  brand_ = device.brand;
  model_ = device.model;

  const ui::ScrollingCards scrolling = ui::scrollingCards(cards);
  scroll_ = scrolling.scroll;
  belowHolder_ = scrolling.below;

  auto* row = new QHBoxLayout(content_);
  row->setContentsMargins({});
  row->setSpacing(metric::sectionGap);
  row->addWidget(scroll_, 1);
  sideHolder_ = new QVBoxLayout;
  sideHolder_->setContentsMargins({});
  row->addLayout(sideHolder_);
  row->addStretch(0);

  summary_ = summaryPanel();
  // At a width of 1200 the flag becomes false while arrange() works out true; the two differ, so
  // its early return is not taken and the summary gets a place.
  sideBySide_ = !(width() >= sideBySideFrom);  // forces the first arrangement
  arrange();

  // The summary is the receiver in these connections, so each build connects its own. The
  // condition is not in the list though refreshSummary() shows it; it depends on the form's
  // general signal below.
  for (const Observable<QString>* text : {&form_->brand, &form_->model, &form_->buyPrice, &form_->extraCost,
                                          &form_->supplierDiscount, &form_->sellerName, &form_->imei}) {
    text->changed().connect(summary_, [this] { refreshSummary(); });
  }
  form_->changed().connect(summary_, [this] { refreshSummary(); });
  refreshSummary();
}

// Creates the labels empty and keeps pointers to them, so refreshSummary() has to run afterwards.
// The supplier's row is kept as well as its value, because the whole row is hidden when no
// supplier is named.
QWidget* DesktopAddPhonePage::summaryPanel() {
  using namespace ui;
  device_ = Text{.text = QString(), .size = 16, .weight = Weight::bold}.build();
  units_ = Text{.text = QString(), .size = 12.5, .colour = colour::slate}.build();
  supplierRow_ = summaryRow("Supplier"_tr, supplier_);
  saveButton_ =
      Button{.label = "Add to khata"_tr, .icon = Icon::check, .onPress = [this] { saveAndLeave(); }, .fullWidth = true}
          .build();
  cancelButton_ =
      Button{.label = "Cancel"_tr, .onPress = [] { cancel(); }, .type = ButtonType::text, .fullWidth = true}.build();
  auto* panel = Card{.content =
                         Column{
                             Text{.text = "Order summary"_tr, .size = 15, .weight = Weight::bold},
                             Column{device_, units_}.gap(2),
                             summaryRow("Buy price"_tr, price_),
                             summaryRow("Condition"_tr, condition_),
                             supplierRow_,
                             saveButton_,
                             cancelButton_,
                             IconText{.icon = Icon::flash,
                                      .text = "Works offline — syncs automatically once you're back online."_tr,
                                      .size = 12,
                                      .colour = colour::slate},
                         }
                             .gap(14),
                     .padding = 20}
                    .build();
  return panel;
}

void DesktopAddPhonePage::refreshSummary() {
  // Null in shipment mode, where the labels below belong to no live panel.
  if (!summary_) return;
  QStringList names;
  // Blank parts are left out before joining, so a brand of " Nokia " with no model reads "Nokia"
  // without a trailing space.
  for (const QString& part : {form_->brand.value().trimmed(), form_->model.value().trimmed()}) {
    if (!part.isEmpty()) names << part;
  }
  device_->setText(names.isEmpty() ? QString("No device yet"_tr) : names.join(u' '));
  // The text "No device yet" takes the hint colour, so it does not pass for a name that was typed.
  QPalette palette = device_->palette();
  palette.setColor(QPalette::WindowText, QColor(names.isEmpty() ? colour::hint : colour::ink));
  device_->setPalette(palette);
  // Any text in the IMEI field counts here; its length and digits are not checked by the summary.
  units_->setText(form_->imei.value().trimmed().isEmpty() ? QString("IMEI not entered yet"_tr)
                                                          : QString("1 device"_tr));
  // A price under one rupee, as with a form still empty, shows a dash instead of an amount of
  // zero.
  const Rupees price = form_->effectiveBuyPrice();
  price_->setText(price < 1 ? u"—"_s : PkrFormatter::format(price));
  const QString code = form_->condition.value();
  // The order must match that of conditionLabels(), because the position found here is used as the
  // index there: average is at 1 and takes the second label. A code outside the list is shown as
  // it stands.
  static const QStringList codes{phone_condition::good, phone_condition::average, phone_condition::poor};
  const qsizetype index = codes.indexOf(code);
  condition_->setText(index < 0 ? code : PhoneFormModel::conditionLabels().at(index));
  const QString supplier = form_->sellerName.value().trimmed();
  supplier_->setText(supplier);
  supplierRow_->setVisible(!supplier.isEmpty());
}

void DesktopAddPhonePage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  arrange();
}

// Moves the one summary widget between the two holders, leaving the cards alone; Qt takes a widget
// out of its old layout when another adds it. Called on every resize and once by rebuild().
void DesktopAddPhonePage::arrange() {
  if (!summary_ || !scroll_) return;
  const bool beside = width() >= sideBySideFrom;
  // Only crossing the limit does any work: going from 1200 to 1300 returns here, going from 1080
  // to 1079 moves the summary below.
  if (beside == sideBySide_) return;
  sideBySide_ = beside;
  // Beside the form the summary keeps its own width; under it, it takes the column's.
  if (beside) {
    // This sets the minimum and the maximum alike, so the other branch has to undo both.
    summary_->setFixedWidth(320);
  } else {
    summary_->setMinimumWidth(0);
    summary_->setMaximumWidth(QWIDGETSIZE_MAX);
  }
  (beside ? sideHolder_ : belowHolder_)->addWidget(summary_, 0, Qt::AlignTop);
  // The form keeps its width and the summary stands right beside it, the room left over after both.
  scroll_->setMaximumWidth(beside ? formWidth + metric::rowGap + scroll_->verticalScrollBar()->sizeHint().width()
                                  : QWIDGETSIZE_MAX);
  // The cards stop at 820, while the scroll area around them may also take the gap and the bar's
  // width, so the bar does not cut into the form.
  scroll_->widget()->setMaximumWidth(beside ? formWidth : QWIDGETSIZE_MAX);
}

QStringList DesktopAddPhonePage::summaryLines() const {
  if (!summary_) return {};
  QStringList lines{device_->text(), units_->text(), price_->text(), condition_->text()};
  // isVisible() is false for as long as the page itself is not on screen, so the text is tested
  // too; otherwise a named supplier would be missing until the page is shown.
  if (supplierRow_->isVisible() || !supplier_->text().isEmpty()) lines << supplier_->text();
  return lines;
}

// The flag on the form is what save() tests to refuse a second run. The buttons exist only in
// phone mode, hence the null tests.
void DesktopAddPhonePage::setSaving(bool saving) {
  form_->saving.set(saving);
  if (saveButton_) {
    saveButton_->setLoading(saving);
    saveButton_->setText(saving ? "Saving…"_tr : "Add to khata"_tr);
  }
  if (cancelButton_) cancelButton_->setEnabled(!saving);
}

QCoro::Task<bool> DesktopAddPhonePage::save() {
  // Tested before anything else, because a save of one phone can be suspended at its prompt while
  // the buttons and callers stay reachable.
  if (form_->saving.value()) co_return false;
  if (Access::deny(permission::khataCreate, forms_.prompts())) co_return false;
  co_return form_->shipmentMode.value() ? co_await saveShipment() : co_await savePhone();
}

// Has no co_await, so unlike savePhone() there is no point at which it suspends and the page could
// go away. Every way out after setSaving(true) sets it back to false.
QCoro::Task<bool> DesktopAddPhonePage::saveShipment() {
  UserPrompts& prompts = forms_.prompts();
  const std::vector<PhoneDraft> drafts = form_->shipmentDrafts();
  setSaving(true);
  Result<> bought;
  try {
    bought = forms_.purchases().addBatch(drafts, form_->rememberRate.value());
  } catch (const std::exception&) {
    setSaving(false);
    prompts.error("error"_tr, "somethingWentWrong"_tr);
    co_return false;
  }
  // A refusal comes with its own message to show, whereas an exception above gets the general one.
  if (!bought) {
    setSaving(false);
    prompts.error("Error"_tr, bought.error().message);
    co_return false;
  }
  // Runs only once the batch is bought, since it schedules payments for these drafts. Any text it
  // returns is appended to the success message.
  const OptionalText scheduled = ShipmentEntry::schedulePayments(*form_, drafts, *payables_, prompts);
  setSaving(false);
  QString message = "@v1 phones added to khata."_tr.trParams({{"v1", qint64(drafts.size())}});
  if (scheduled && !scheduled->isEmpty()) message += u' ' + *scheduled;
  prompts.success("addedTitle"_tr, message);
  co_return true;
}

QCoro::Task<bool> DesktopAddPhonePage::savePhone() {
  // The fields are null in shipment mode. Brand and model are checked first, so an incomplete form
  // never reaches the IMEI prompt or sets the saving flag.
  if (!brand_ || !model_ || !ui::requireBrandAndModel(brand_, model_)) co_return false;
  UserPrompts& prompts = forms_.prompts();
  // Taken before the prompt: edits made to the draft's fields while it is open do not reach this
  // purchase.
  const PhoneDraft draft = form_->draft();
  // Held from the press on, so that a second press while the prompt asks starts no second purchase.
  const std::shared_ptr<bool> alive = alive_;
  setSaving(true);
  const ImeiPromptResult answer =
      co_await promptForImeis(forms_.dovra(), prompts, forms_.duplicateDialog(this), draft, [alive] { return *alive; });
  // The page may have been closed during the wait. The local copy of the flag outlives it, and no
  // member may be touched until it has been tested.
  if (!*alive) co_return false;
  switch (answer.kind) {
    case ImeiPromptKind::view:
    case ImeiPromptKind::edit:
      // Opens the record that the prompt answered with, if there is one. Returning false keeps
      // saveAndLeave() from opening the purchases register on top of it.
      setSaving(false);
      if (answer.record) {
        AppNavigator::current().push(answer.kind == ImeiPromptKind::view ? route::khataDetail : route::editPhone,
                                     *answer.record);
      }
      co_return false;
    case ImeiPromptKind::stop:
      setSaving(false);
      co_return false;
    case ImeiPromptKind::proceed:
      break;
  }
  Shared<PhoneRecord> bought;
  try {
    bought = forms_.purchases().add(draft, form_->rememberRate.value());
  } catch (const std::exception&) {
    setSaving(false);
    prompts.error("error"_tr, "somethingWentWrong"_tr);
    co_return false;
  }
  setSaving(false);
  // A null result means nothing was bought; the page stays open and no success is announced.
  if (!bought) co_return false;
  prompts.success("addedTitle"_tr, "addedToKhataMsg"_tr.trParams({{"item", bought->brand + u' ' + bought->model}}));
  co_return true;
}

// The page goes in as a parameter, not a capture: parameters are copied into the coroutine's
// frame, while captures would die with the temporary lambda at the first suspension. The QPointer
// turns null if the page is deleted meanwhile.
void DesktopAddPhonePage::saveAndLeave() {
  [](QPointer<DesktopAddPhonePage> page) -> QCoro::Task<> {
    const bool bought = co_await page->save();
    if (bought && page) openPurchases();
  }(this);
}

void DesktopAddPhonePage::cancel() {
  if (!AppNavigator::current().pop()) openPurchases();
}

DesktopAddProductPage::DesktopAddProductPage(QString startType, KhataForms& forms, QWidget* parent)
    : QWidget(parent), forms_(forms), type_(std::move(startType)) {
  auto* layout = new QVBoxLayout(this);
  // No margin at the bottom, so the page below runs down to the window's edge.
  layout->setContentsMargins(metric::pagePadding, metric::pagePadding, metric::pagePadding, 0);
  layout->setSpacing(metric::sectionGap);
  header_ = new QVBoxLayout;
  header_->setContentsMargins({});
  layout->addLayout(header_);
  phone_ = new DesktopAddPhonePage(type_ == shipmentType, forms_);
  // The accessory form is an optional hook as well, with a placeholder when it is not set.
  product_ = forms_.productForm ? forms_.productForm()
                                : new PendingModuleScreen(NavItems::labelKeyForRoute(route::khataAccessoriesForm));
  layout->addWidget(phone_, 1);
  layout->addWidget(product_, 1);
  // Comes last, since it needs header_, phone_ and product_ to exist.
  setType(type_);
}

void DesktopAddProductPage::setType(const QString& type) {
  type_ = type;
  const bool accessory = type_ == accessoryType;
  // Accessory leaves the phone page's mode as it was, so going from shipment to accessory and back
  // rebuilds no cards. A type that is none of the three is treated as a phone.
  if (!accessory) phone_->setShipment(type_ == shipmentType);
  phone_->setVisible(!accessory);
  product_->setVisible(accessory);
  rebuildHeader();
}

void DesktopAddProductPage::rebuildHeader() {
  using namespace ui;
  // takeAt() gives up the layout item, which is deleted here; its widget is separate and goes
  // later, because the choice inside it may be the one now calling setType().
  while (QLayoutItem* item = header_->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      widget->hide();
      widget->deleteLater();
    }
    delete item;
  }
  static const QStringList types{phoneType, shipmentType, accessoryType};
  // The labels stand in the order of `types`, as the index is used both ways. An unknown type
  // gives -1, which is raised to 0 and selects the phone.
  auto* choice = new SegmentedChoice({"Phone"_tr, "Shipment"_tr, "Accessory"_tr},
                                     std::max<int>(0, static_cast<int>(types.indexOf(type_))),
                                     [this](int index) { setType(types.at(index)); });
  // A shipment shares the field settings of the phone form.
  const QString form = type_ == accessoryType ? FormFields::productForm : FormFields::phoneForm;
  auto* fields = FieldsButton{.settings =
                                  [this, form] {
                                    return std::make_unique<FormFieldSettings>(forms_.dovra(), forms_.sync(),
                                                                               forms_.session().shopId().value(), form);
                                  },
                              .prompts = &forms_.prompts(),
                              .onSaved = [this] { phone_->rebuild(); }}
                     .build();
  QWidget* header = nullptr;
  if (type_ == shipmentType) {
    header = Header{"Add shipment"_tr, "Many phones from one seller, saved together"_tr, Icon::layers, {choice, fields}}
                 .build();
  } else if (type_ == accessoryType) {
    header = Header{
        "Add product"_tr,
        "Chargers, cables, cases, protectors, spare parts and gadgets sold by quantity."_tr,
        Icon::headphones,
        {choice,
         fields}}.build();
  } else {
    header =
        Header{"pageAddPurchase"_tr, "Record a new phone into your khata"_tr, Icon::cart, {choice, fields}}.build();
  }
  // The cards of a phone or a shipment keep a gutter at their end for the scroll bar; the header's actions end where
  // the cards do.
  const int gutter = type_ != accessoryType ? metric::rowGap + style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
  header_->setContentsMargins(ui::startEndMargins(this, 0, 0, gutter, 0));
  header_->addWidget(header);
}

}  // namespace kelvaro
