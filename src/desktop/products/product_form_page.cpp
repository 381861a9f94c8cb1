/*
 * Builds the page that edits one accessory's draft. The draft lives in the ProductForm, not in the
 * widgets: inputs write each change to it, and every redraw reads from it. rebuild() throws away
 * the whole page and makes it again when the set of fields changes, while refreshLive() renews
 * just the chips and the summary, so the input being typed in keeps its cursor. Since both delete
 * widgets, the member pointers to them hold only until the next redraw. Saving goes through
 * save(), which stays on the page after a failure and otherwise starts another product or leaves.
 */
#include "desktop/products/product_form_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "core/interaction/failed_writes.h"
#include "core/interaction/user_prompts.h"
#include "core/services/store_boxes.h"
#include "l10n/app_trans.h"
#include "modules/products/catalog_lists.h"
#include "modules/products/form_fields.h"
#include "modules/products/stock_book.h"
#include "ui/fields/form_fields_button.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/chip.h"
#include "ui/kit/controls.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/field.h"
#include "ui/kit/header.h"
#include "ui/kit/layout.h"
#include "ui/kit/responsive_row.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace ui;

namespace {

// Asks for the setting at each call and keeps nothing, so a rebuild() after a change of the fields
// sees the new choice.
bool shows(const QString& key) {
  return FormFields::shows(FormFields::productForm, key);
}

/// Two or three inputs side by side from 700 px, else one above the other.
QWidget* inputsRow(std::vector<QWidget*> inputs) {
  auto* row = new QWidget;
  auto* flow = new FlowLayout(row);
  flow->setContentsMargins(0, 0, 0, 0);
  flow->setGap(20);
  // The count is copied into the column rule because the layout calls it long after the vector is
  // gone. Three inputs at 700 px give three columns, at 699 px one.
  const int count = int(inputs.size());
  flow->setColumns([count](int width) { return width >= 700 ? count : 1; });
  for (QWidget* input : inputs) flow->addWidget(input);
  return row;
}

/// Empties a layout that holds a rebuilt part of the page.
void clear(QVBoxLayout* layout) {
  // takeAt() hands over the item and returns null once the layout is empty, which ends the loop.
  // Stretches are items without a widget, hence the inner check.
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      // Deletion has to wait for the event loop, because the widget may be the very chip or button
      // whose handler is running. Hiding it first keeps the old part from showing beside the new
      // one until then.
      widget->hide();
      widget->deleteLater();
    }
    // Deleting the item frees just the layout's wrapper; the widget is left to deleteLater().
    delete item;
  }
}

// The label is translated but the value stays the name as stored, so what the draft receives does
// not depend on the language shown.
std::vector<DropdownEntry> entriesOf(const QStringList& names) {
  std::vector<DropdownEntry> entries;
  for (const QString& name : names) entries.push_back({.label = AppTrans::translate(name), .value = name});
  return entries;
}

}  // namespace

// The form is built from services_ and shopId_, not from the parameters, which have been moved
// from by then. This relies on the order of the members in the header: form_ must stay declared
// after both.
DesktopProductFormPage::DesktopProductFormPage(Services services, QString shopId, OptionalText productId, bool embedded,
                                               QWidget* parent)
    : QWidget(parent),
      services_(std::move(services)),
      shopId_(std::move(shopId)),
      embedded_(embedded),
      form_(std::make_unique<ProductForm>(services_.catalog, services_.stock, shopId_, std::move(productId))) {
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins({});
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  auto* content = new QWidget;
  body_ = new QVBoxLayout(content);
  // An embedded form adds no margin of its own, as its host page surrounds it.
  const int margin = embedded_ ? 0 : metric::pagePadding;
  body_->setContentsMargins(margin, margin, margin, margin);
  body_->setSpacing(metric::sectionGap);
  scroll->setWidget(content);
  root->addWidget(scroll);
  // The fields shown live in "shop_extras": a change made in the fields dialog shows at once.
  watches_.push_back(services_.stock.store()
                         .box(boxes::shopExtras)
                         .changed()
                         .connect([page = QPointer(this)](std::span<const BoxEvent> events) {
                           // One batch may carry many events. The page rebuilds once for a batch
                           // with at least one "ff:" key and ignores batches about the box's other
                           // keys.
                           const bool fieldsChanged = std::ranges::any_of(
                               events, [](const BoxEvent& event) { return event.key.toString().startsWith(u"ff:"_s); });
                           if (page && fieldsChanged) page->rebuild();
                         }));
  // Comes last, as it needs both form_ and body_.
  rebuild();
}

DesktopProductFormPage::~DesktopProductFormPage() = default;

// The pointer holds until the next rebuild(), which deletes the field and may make another, so
// fetch it again rather than keep it. The brand has no entry here even when shown, since it is a
// dropdown and not a text input.
QLineEdit* DesktopProductFormPage::input(ProductInput input) const {
  return inputs_[size_t(input)];
}

// Makes the whole page anew from the draft. Text already typed survives because each input has
// written it to form_. Call it when fields appear, vanish or change their kind; for a changed
// value refreshLive() is enough and leaves the focus alone.
void DesktopProductFormPage::rebuild() {
  clear(body_);
  // The old widgets are about to be deleted, so every pointer to them is reset first. A part that
  // is not made again then stays null, which is how refreshLive() and showText() know to skip it.
  inputs_.fill(nullptr);
  summary_ = priceChips_ = warrantyChips_ = nullptr;
  save_ = saveAnother_ = nullptr;
  // A missing product gets the notice alone. summary_ stays null on this path, so a later
  // refreshLive() returns at once.
  if (form_->isMissing()) {
    auto* gone = Text{.text = "This product no longer exists."_tr, .colour = colour::slate}.build();
    gone->setAlignment(Qt::AlignCenter);
    body_->addStretch();
    body_->addWidget(gone);
    body_->addStretch();
    return;
  }
  if (!embedded_) {
    auto* back =
        Button{.label = "Back"_tr, .icon = Icon::chevronLeft, .onPress = services_.back, .type = ButtonType::text}
            .build();
    back->setToolTip("Back"_tr);
    auto* fields = FieldsButton{.settings =
                                    [this] {
                                      // The settings are made anew each time they are asked for,
                                      // so they start from what the store holds then.
                                      return std::make_unique<FormFieldSettings>(
                                          services_.stock.store(), services_.sync, shopId_, FormFields::productForm);
                                    },
                                .prompts = &services_.prompts,
                                .onSaved = [this] { rebuild(); }}
                       .build();
    body_->addWidget(back, 0, Qt::AlignLeading);
    body_->addWidget(Header{
        form_->isEditing() ? "Edit product"_tr : "Add product"_tr,
        "Chargers, cables, cases, protectors, spare parts and gadgets sold by quantity."_tr,
        Icon::headphones,
        {fields}}.build());
  }
  auto* side = new QWidget;
  // summary_ is just an empty column here. The refreshLive() at the end fills it, together with
  // the chip rows that cards() leaves empty, so it must run after both exist.
  summary_ = new QVBoxLayout(side);
  summary_->setContentsMargins({});
  body_->addWidget(TwoCol{.main = {cards()}, .side = {side}, .sideWidth = 340, .breakpoint = 1000}.build());
  body_->addStretch();
  refreshLive();
}

// Makes an input tied to one text of the draft: it starts with the form's text, writes each change
// back and is registered in inputs_, where input() and showText() find it. With `number` it takes
// digits alone.
TextInput* DesktopProductFormPage::textInput(ProductInput input, const QString& label, const QString& hint,
                                             bool number) {
  auto* field = TextField{
      .label = label, .hint = hint, .text = form_->text(input), .onChange = [this, input](const QString& text) {
        // When showText() puts the form's own text into the field, the change comes back here with
        // nothing new in it. Stopping there avoids a needless write and a second redraw.
        if (form_->text(input) == text) return;
        form_->setText(input, text);
        refreshLive();
      }}.build();
  if (number) {
    // At most 12 digits, and empty is allowed: "1250" can be typed, "12.5" and "-3" cannot. Twelve
    // digits can exceed a 32-bit int, so such texts must be read as 64-bit numbers.
    field->edit()->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,12}"_s), field->edit()));
    // This is a hint for on-screen keyboards; the validator is what holds back other characters.
    field->edit()->setInputMethodHints(Qt::ImhDigitsOnly);
  }
  inputs_[size_t(input)] = field->edit();
  return field;
}

// The field is left alone when its text already matches, because setting it would move the cursor.
// It may also be null while its card is hidden; the draft has changed all the same, so the summary
// is still renewed.
void DesktopProductFormPage::showText(ProductInput input) {
  if (QLineEdit* edit = inputs_[size_t(input)]; edit && edit->text() != form_->text(input)) {
    edit->setText(form_->text(input));
  }
  refreshLive();
}

// Makes the cards from top to bottom. A field the shop hides gets no widget, and its value in the
// draft is not touched here. The chip rows are left empty for refreshLive().
QWidget* DesktopProductFormPage::cards() {
  auto* column = new QWidget;
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins({});
  layout->setSpacing(metric::sectionGap);

  // Product.
  auto* product = new QWidget;
  auto* productLayout = new QVBoxLayout(product);
  productLayout->setContentsMargins({});
  productLayout->setSpacing(metric::rowGap);
  productLayout->addWidget(textInput(ProductInput::name, "NAME *"_tr, "e.g. Fast charger 25W"_tr, false));
  std::vector<QWidget*> brandUnit;
  if (shows(u"brand"_s)) {
    // A brand of nothing but spaces counts as none: the dropdown then gets an invalid value, not
    // an empty text, as its current choice.
    const QString typed = form_->text(ProductInput::brand).trimmed();
    brandUnit.push_back(Dropdown{
        .label = "BRAND"_tr,
        .hint = "Select a brand"_tr,
        .entries = entriesOf(form_->brandChoices()),
        .current = typed.isEmpty() ? QVariant() : QVariant(typed),
        .onChange = [this](const QVariant& value) {
          form_->setText(ProductInput::brand, value.toString());
          refreshLive();
        }}.build());
  }
  if (shows(u"unit"_s)) {
    brandUnit.push_back(Dropdown{
        .label = "UNIT"_tr,
        .entries = entriesOf(form_->unitChoices()),
        .current = form_->unit(),
        .onChange = [this](const QVariant& value) {
          form_->setUnit(value.toString());
          refreshLive();
        }}.build());
  }
  // With both brand and unit hidden there is no row at all, so no empty gap appears in the card.
  if (!brandUnit.empty()) productLayout->addWidget(inputsRow(std::move(brandUnit)));
  if (shows(u"category"_s)) {
    // The category is either a dropdown or, while addingCategory_ is set, a text input with its
    // two buttons. Switching between them changes the widgets, so each switch needs a rebuild().
    if (addingCategory_) {
      productLayout->addWidget(
          Row{textInput(ProductInput::newCategory, "NEW CATEGORY"_tr, "e.g. Smart watches"_tr, false),
              Button{.label = "Add"_tr,
                     .onPress =
                         [this] {
                           // If the form does not take the name, the input stays open with its
                           // text. Otherwise the rebuild brings back the dropdown, with its
                           // entries and current category read from the form again.
                           if (!form_->addCategory()) return;
                           addingCategory_ = false;
                           rebuild();
                         }},
              Button{.label = "Cancel"_tr,
                     .onPress =
                         [this] {
                           addingCategory_ = false;
                           rebuild();
                         },
                     .type = ButtonType::text}}
              .align(Qt::AlignBottom)
              .stretch(0, 1)
              .build());
    } else {
      productLayout->addWidget(Row{Dropdown{.label = "CATEGORY"_tr,
                                            .entries = entriesOf(form_->categories()),
                                            .current = form_->category(),
                                            .onChange =
                                                [this](const QVariant& value) {
                                                  form_->setCategory(value.toString());
                                                  refreshLive();
                                                }},
                                   Button{.label = "New category"_tr,
                                          .icon = Icon::add,
                                          .onPress =
                                              [this] {
                                                addingCategory_ = true;
                                                rebuild();
                                              },
                                          .type = ButtonType::outlined}}
                                   .align(Qt::AlignBottom)
                                   .stretch(0, 1)
                                   .build());
    }
  }
  if (shows(u"fits"_s)) {
    productLayout->addWidget(
        textInput(ProductInput::fits, "FITS"_tr, "Which phones it suits, e.g. iPhone 12 / 12 Pro"_tr, false));
  }
  layout->addWidget(FormCard{.title = "Product"_tr, .icon = Icon::headphones, .content = product}.build());

  // Pricing.
  const bool cost = shows(u"cost"_s) && form_->showsCost();
  auto* pricing = new QWidget;
  auto* pricingLayout = new QVBoxLayout(pricing);
  pricingLayout->setContentsMargins({});
  pricingLayout->setSpacing(metric::rowGap);
  std::vector<QWidget*> prices;
  if (cost) prices.push_back(textInput(ProductInput::cost, "COST PRICE (PKR)"_tr, "What you pay"_tr, true));
  prices.push_back(textInput(ProductInput::selling, "SELLING PRICE (PKR)"_tr, "Retail"_tr, true));
  if (shows(u"wholesale"_s)) {
    // Shown as written, as the shop's trade term.
    prices.push_back(textInput(ProductInput::wholesale, u"WHOLESALE PRICE (PKR)"_s, "For trade buyers"_tr, true));
  }
  pricingLayout->addWidget(inputsRow(std::move(prices)));
  if (cost) {
    auto* chips = new QWidget;
    priceChips_ = new QVBoxLayout(chips);
    priceChips_->setContentsMargins({});
    pricingLayout->addWidget(chips);
  }
  layout->addWidget(FormCard{.title = "Pricing"_tr, .icon = Icon::money, .content = pricing}.build());

  // Stock.
  auto* stock = new QWidget;
  auto* stockLayout = new QVBoxLayout(stock);
  stockLayout->setContentsMargins({});
  stockLayout->setSpacing(metric::rowGap);
  // A stored product shows its stock even where the shop hides the stock fields; a new one does
  // not. With "stock" hidden, editing gives the read-only figure alone and adding gives no row;
  // with it shown, the warning level joins the figure or the opening stock.
  if (shows(u"stock"_s) || form_->isEditing()) {
    std::vector<QWidget*> counts;
    if (form_->isEditing()) {
      auto* now = TextField{.label = "IN STOCK NOW"_tr,
                            .text = QString::number(form_->stockFigure()) + u' ' + AppTrans::translate(form_->unit())}
                      .build();
      // This field is a display and not part of the draft: it has no change handler and is not in
      // inputs_.
      now->edit()->setReadOnly(true);
      counts.push_back(now);
    } else {
      counts.push_back(textInput(ProductInput::openingStock, "OPENING STOCK"_tr, "How many you have now"_tr, true));
    }
    if (shows(u"stock"_s)) {
      counts.push_back(textInput(ProductInput::warningLevel, "WARN WHEN STOCK REACHES"_tr, "0 = no warning"_tr, true));
    }
    stockLayout->addWidget(inputsRow(std::move(counts)));
  }
  if (form_->isEditing()) {
    stockLayout->addWidget(
        Text{.text = "Stock changes through Receive stock and Adjust count, so the history stays accurate."_tr,
             .size = 12,
             .colour = colour::slate}
            .build());
  }
  std::vector<QWidget*> whereFrom;
  if (shows(u"location"_s)) {
    whereFrom.push_back(textInput(ProductInput::location, "LOCATION"_tr, "Shelf B2, drawer 3…"_tr, false));
  }
  if (shows(u"supplier"_s)) {
    // This field is not made by textInput(), so the same steps are done by hand: write changes
    // back unless the text is already the form's, start with the draft's text and register the
    // edit in inputs_.
    auto options = PartyNameField::supplier("USUAL SUPPLIER"_tr, services_.suppliers);
    options.onChanged = [this](const QString& text) {
      if (form_->text(ProductInput::supplier) == text) return;
      form_->setText(ProductInput::supplier, text);
      refreshLive();
    };
    auto* supplier = new PartyNameField(std::move(options));
    supplier->edit()->setText(form_->text(ProductInput::supplier));
    inputs_[size_t(ProductInput::supplier)] = supplier->edit();
    whereFrom.push_back(supplier);
  }
  if (!whereFrom.empty()) stockLayout->addWidget(inputsRow(std::move(whereFrom)));
  // The card can end up empty, for instance for a new product in a shop that hides stock, location
  // and supplier. It is then left out.
  if (stockLayout->count() > 0) {
    layout->addWidget(FormCard{.title = "Stock"_tr, .icon = Icon::inbox, .content = stock}.build());
  } else {
    // The widget has no parent yet, so nothing else would delete it. Its layout goes with it.
    delete stock;
  }

  // Barcode and item code.
  if (shows(u"codes"_s)) {
    // The two code fields differ in their texts and in the form method that makes a new code,
    // passed as a member pointer.
    const auto codeInput = [this](ProductInput input, const QString& label, const QString& hint, const QString& tooltip,
                                  void (ProductForm::*generate)()) {
      TextInput* field = textInput(input, label, hint, false);
      // The button outlives this call, so it copies `input` and `generate`. The form changes the
      // draft first, then showText() brings the new code into the field.
      field->box()->addTrailing(Icon::flash, tooltip, [this, input, generate] {
        (form_.get()->*generate)();
        showText(input);
      });
      return field;
    };
    auto* barcode = codeInput(ProductInput::barcode, "BARCODE"_tr, "Scan it here, or generate one"_tr,
                              "Make a new barcode"_tr, &ProductForm::generateBarcode);
    auto* sku = codeInput(ProductInput::sku, "ITEM CODE (SKU)"_tr, "e.g. CHG-0001"_tr, "Make a new item code"_tr,
                          &ProductForm::generateSku);
    layout->addWidget(FormCard{
        .title = "Barcode & item code"_tr,
        .icon = Icon::tag,
        .content =
            Column{inputsRow({barcode, sku}),
                   Text{.text = "The sparkle button makes a new code. A barcode printed from here scans at the POS."_tr,
                        .size = 12,
                        .colour = colour::slate}}
                .gap(metric::rowGap)}
                          .build());
  }

  // Warranty and notes.
  auto* warranty = new QWidget;
  auto* warrantyLayout = new QVBoxLayout(warranty);
  warrantyLayout->setContentsMargins({});
  warrantyLayout->setSpacing(metric::rowGap);
  if (shows(u"warranty"_s)) {
    auto* days = textInput(ProductInput::warrantyDays, "WARRANTY (DAYS)"_tr, "None"_tr, true);
    days->setFixedWidth(180);
    auto* chips = new QWidget;
    // An empty holder: refreshLive() fills it, so that the chosen chip follows the days typed.
    warrantyChips_ = new QVBoxLayout(chips);
    warrantyChips_->setContentsMargins({});
    warrantyLayout->addWidget(Row{days, chips}.align(Qt::AlignBottom).stretch(1, 1).build());
  }
  if (shows(u"notes"_s)) {
    warrantyLayout->addWidget(textInput(ProductInput::notes, "NOTES"_tr, "Anything staff should know"_tr, false));
  }
  // The switch is there for every shop, so this card needs no check for being empty, unlike the
  // stock card.
  auto* active = new Switch("Sell this product"_tr, form_->isActive(), [this](bool on) {
    form_->setActive(on);
    refreshLive();
  });
  warrantyLayout->addWidget(Row{Column{Text{.text = "Sell this product"_tr, .weight = Weight::bold},
                                       Text{.text = "Turn off to hide it from the POS without losing its history."_tr,
                                            .size = 12,
                                            .colour = colour::slate}}
                                    .gap(2),
                                Stretch{}, active}
                                .build());
  layout->addWidget(FormCard{.title = "Warranty & notes"_tr, .icon = Icon::checkCircle, .content = warranty}.build());
  return column;
}

// Renews what is worked out from the draft: price chips, warranty chips and the summary with its
// buttons. Inputs are left as they are, so it can run at every keystroke. Anything that changes
// the draft without a rebuild() has to end here.
void DesktopProductFormPage::refreshLive() {
  if (!summary_) return;
  if (priceChips_) {
    clear(priceChips_);
    const auto look = [](const PriceChip& chip) {
      return Chip{.label = chip.text, .text = QColor(chip.negative ? colour::error : colour::success)};
    };
    auto* line = new QWidget;
    auto* flow = new FlowLayout(line);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->setGap(8);
    flow->addWidget(look(form_->marginChip()).build());
    flow->addWidget(look(form_->markupChip()).build());
    // Markups need a cost above zero to start from. An empty text or "0" reads as 0 and shows no
    // markup chips; "800" shows one for each percentage.
    if (form_->text(ProductInput::cost).trimmed().toLongLong() > 0) {
      flow->addWidget(Text{.text = "Set price at cost +"_tr, .size = 12, .colour = colour::slate}.build());
      for (const int percent : ProductForm::markups) {
        flow->addWidget(Chip{
            .label = QString::number(percent) + u'%', .onTap = [this, percent] {
              form_->applyMarkup(percent);
              // Shows the new selling price and redraws the chips, which removes the chip just
              // tapped while its handler still runs; clear() allows for that by deleting later.
              showText(ProductInput::selling);
            }}.build());
      }
    }
    priceChips_->addWidget(line);
  }
  if (warrantyChips_) {
    clear(warrantyChips_);
    auto* line = new QWidget;
    auto* flow = new FlowLayout(line);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->setGap(8);
    for (const int days : ProductForm::warranties) {
      // Zero days reads "None" and 30 would read "30 d". The handler ignores the chip's on/off
      // state, so tapping the chosen one again chooses the same days and does not clear them.
      flow->addWidget(Chip::choice(days == 0 ? QString("None"_tr) : QString::number(days) + u" d"_s,
                                   form_->warrantyIs(days),
                                   [this, days](bool) {
                                     form_->chooseWarranty(days);
                                     showText(ProductInput::warrantyDays);
                                   })
                          .build());
    }
    warrantyChips_->addWidget(line);
  }
  // The save buttons are part of the summary, so they are replaced here too: a pointer from
  // saveButton() is stale after any refresh.
  clear(summary_);
  summary_->addWidget(summaryPanel());
}

// Returns a new panel for the draft as it stands, and sets save_ and, for a new product,
// saveAnother_ to the buttons in it.
QWidget* DesktopProductFormPage::summaryPanel() {
  auto* panel = new QWidget;
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins({});
  layout->setSpacing(10);
  layout->addWidget(Text{.text = "Summary"_tr, .size = 16, .weight = Weight::bold}.build());
  const QString name = form_->summaryName();
  layout->addWidget(name.isEmpty() ? Text{.text = "Unnamed product"_tr, .colour = colour::slate}.build()
                                   : Text{.text = name, .weight = Weight::semiBold}.build());
  for (const SummaryLine& line : form_->summary()) {
    auto* value = new QLabel(line.value);
    // Values can hold text typed by the user. A label left to guess the format could read
    // something like "<b>" as markup instead of showing it.
    value->setTextFormat(Qt::PlainText);
    value->setFont(textFont(13.5, Weight::semiBold));
    value->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    // An unwrapped label asks for the width of its whole text. An explicit minimum replaces that,
    // so a long value cannot force the panel wider than its column.
    value->setMinimumWidth(40);
    layout->addWidget(Row{Text{.text = line.label, .colour = colour::slate}, Stretch{}, value}.build());
  }
  const QStringList errors = form_->errors();
  const QStringList warnings = form_->warnings();
  // The line is drawn when at least one message follows it. Errors come before warnings.
  if (!errors.isEmpty() || !warnings.isEmpty()) {
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    layout->addWidget(divider);
    for (const QString& error : errors) {
      layout->addWidget(Text{.text = error, .size = 12.5, .colour = colour::error}.build());
    }
    for (const QString& warning : warnings) {
      layout->addWidget(Text{.text = warning, .size = 12.5, .colour = colour::slate}.build());
    }
  }
  const bool editing = form_->isEditing();
  save_ = Button{.label = editing ? "Save changes"_tr : "Save product"_tr,
                 .icon = Icon::check,
                 .onPress = [this] { save(false); },
                 .fullWidth = true,
                 .enabled = form_->canSave(),
                 .loading = form_->isSaving()}
              .build();
  layout->addWidget(save_);
  if (!editing) {
    saveAnother_ = Button{.label = "Save & add another"_tr,
                          .icon = Icon::add,
                          .onPress = [this] { save(true); },
                          .type = ButtonType::outlined,
                          .fullWidth = true,
                          .enabled = form_->canSave()}
                       .build();
    layout->addWidget(saveAnother_);
  } else if (services_.labels) {
    layout->addWidget(Button{.label = "Print barcode label"_tr,
                             .icon = Icon::print,
                             .onPress =
                                 [this] {
                                   // The label is made from the product as stored at the moment of
                                   // the press, not from the draft, so unsaved changes are not
                                   // printed. If the product is gone by then, nothing opens.
                                   const auto stored =
                                       services_.stock.store().box(boxes::products).get(form_->productId());
                                   if (stored) services_.labels(this, *stored);
                                 },
                             .type = ButtonType::outlined,
                             .fullWidth = true}
                          .build());
  }
  layout->addWidget(
      Button{.label = "Cancel"_tr, .onPress = services_.back, .type = ButtonType::text, .fullWidth = true}.build());
  return Card{.content = panel}.build();
}

void DesktopProductFormPage::save(bool addAnother) {
  // The method is public and can be called without the button, so it checks for itself what the
  // button shows by being disabled.
  if (!form_->canSave()) return;
  // The result is handed out of the callback through this variable. It starts as a refusal, so
  // that a save which yields no result counts as failed below.
  Result<std::shared_ptr<const Product>> saved = refuse(QString());
  tellingFailure(services_.prompts, [&] { saved = form_->save(addAnother); });
  if (!saved) {
    // After a failure the page stays open; the redraw shows the form's present messages and button
    // states.
    refreshLive();
    return;
  }
  services_.prompts.success(form_->savedTitle(), (*saved)->name);
  // The rebuild is needed because the inputs still show the product just saved, while the form may
  // hold another draft. If the form is editing a stored product, `addAnother` has no effect and
  // the page is left.
  if (addAnother && !form_->isEditing()) {
    rebuild();
    return;
  }
  // Leaving comes last, as it may take this page away; nothing here may touch a member after it.
  if (services_.back) services_.back();
}

}  // namespace kelvaro
