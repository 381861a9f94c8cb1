/*
 * Shows the entry of a shipment of many phones as cards over one shared PhoneFormModel: the common
 * values, a field that turns scanned numbers into chips, an editable table and an instalment plan.
 * Edits go into the form or its shipment, whose change signals then bring chips, rows and figures
 * up to date. A row shows the common value wherever its unit has none of its own. Rows start as
 * empty widgets of one fixed height and get their cells when scrolling brings them near; until
 * then they ignore refreshes.
 */
#include "ui/khata/shipment_views.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <array>

#include "core/format/pkr_formatter.h"
#include "l10n/app_trans.h"
#include "modules/khata/imei_ledger.h"
#include "modules/khata/phone_form_model.h"
#include "modules/khata/phone_purchases.h"
#include "modules/khata/shipment_entry.h"
#include "modules/products/form_fields.h"
#include "platform/text.h"
#include "ui/khata/phone_form_cards.h"
#include "ui/kit/bound_fields.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/chip.h"
#include "ui/kit/controls.h"
#include "ui/kit/date_field.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/empty_state.h"
#include "ui/kit/field.h"
#include "ui/kit/layout.h"
#include "ui/kit/number_input.h"
#include "ui/kit/scan_buttons.h"
#include "ui/kit/suggest_field.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

// The values double as positions in columnSpecs and are what columns_ holds, so a column added
// here needs its entry at the same place there. columnCount stays last, as it gives the array its
// size.
enum Cell { index, imei, brand, model, condition, ram, storage, color, buyPrice, retail, remove, columnCount };

struct ColumnSpec {
  /// None for the number and the remove column: a sign and no title.
  std::optional<AppTrans> header;
  // Includes the gap of 4 after the cell: the IMEI column of 168 is a cell of 164 and 4 of
  // spacing, in the header as in the rows.
  int width;
  const char* field;  ///< The optional field of the phone form that shows the column; null for always.
};

// One entry for each Cell, in that order. A shorter list would still compile, with the last
// columns left untitled and 0 wide.
const std::array<ColumnSpec, columnCount> columnSpecs{{
    {std::nullopt, 34, nullptr},
    {"IMEI"_tr, 168, nullptr},
    {"BRAND"_tr, 128, nullptr},
    {"MODEL"_tr, 150, nullptr},
    {"CONDITION"_tr, 118, "condition"},
    {"RAM"_tr, 96, "specs"},
    {"STORAGE"_tr, 108, "specs"},
    {"COLOR"_tr, 132, "color"},
    {"BUY PRICE"_tr, 112, nullptr},
    {"RETAIL"_tr, 112, "retailPrice"},
    {std::nullopt, 40, nullptr},
}};

// Rows are made as they come into sight, and this many beyond each edge.
constexpr int rowsAhead = 6;
// The height the table's rows fit while it stands under the cards.
constexpr int tableHeightBelow = 560;

// Made at the first call, not as the program loads: the Windows build may make the conditions after this file's
// values.
const std::array<QString, 3>& conditions() {
  // A code's position here also picks its text from PhoneFormModel::conditionLabels() in the rows'
  // refresh, so both must keep the same order.
  static const std::array<QString, 3> codes{phone_condition::good, phone_condition::average, phone_condition::poor};
  return codes;
}

Shipment::InStock inStockCheck(const PhonePurchases& purchases) {
  // The returned check holds the purchases by reference and must not be kept longer than they
  // live; the callers here make a new one for each use.
  return [&purchases](const QString& number) { return purchases.checkImei(number).state == ImeiState::inStock; };
}

std::optional<Rupees> typedRupees(const QString& text) {
  return parseInteger(digitsOf(text));
}

// A `maxLength` of 0 leaves the length open. The pattern also accepts an empty text: QLineEdit
// sends editingFinished only for acceptable input, so emptying a cell is still reported.
QLineEdit* digitsEdit(int maxLength = 0) {
  auto* edit = ui::bareLineEdit();
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), edit));
  if (maxLength > 0) edit->setMaxLength(maxLength);
  return edit;
}

// A figure under the table: a small caption over a bold value, in the warning colour when `warn`.
QWidget* stat(const QString& label, const QString& value, bool warn = false) {
  using namespace ui;
  QWidget* shown =
      Column{Text{.text = label, .size = 11.5, .colour = colour::slate},
             Text{.text = value, .size = 15, .weight = Weight::bold, .colour = warn ? colour::warning : colour::ink}}
          .gap(2)
          .build();
  // ShipmentTable::figureOf() finds a figure by this name, "Phones: 3" for example, so the
  // separator must be the same in both places.
  shown->setAccessibleName(label + u": "_s + value);
  return shown;
}

// Gives a table cell its column's width: the kit's fields keep a width fit for a form, wider than most columns.
void fitCell(QWidget* cell, int width) {
  cell->setFixedWidth(width);
  // findChildren() leaves out the cell itself, so a cell that is a FieldBox is handled here and
  // boxes deeper inside it in the loop.
  if (auto* box = dynamic_cast<ui::FieldBox*>(cell)) box->setMinimumWidth(0);
  for (QWidget* inner : cell->findChildren<QWidget*>()) {
    if (auto* box = dynamic_cast<ui::FieldBox*>(inner)) box->setMinimumWidth(0);
  }
}

void clearLayout(QLayout* layout) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      // The deletion waits for the event loop, and until then the widget would still be seen.
      // figureOf() also relies on this, as it passes over hidden figures that are about to go.
      widget->hide();
      widget->deleteLater();
    }
    // takeAt() hands the item over to the caller; deleting it does not delete its widget.
    delete item;
  }
}

// A labelled drop-down of `options` over a text, made anew when the text changes: a text that is not among the
// options is offered after them, and a pick writes the text (nothing chosen writes it empty).
QWidget* optionDropdown(const QString& label, Observable<QString>& text, const QStringList& options) {
  // The holder keeps its place in the form while the drop-down inside it is exchanged. `text` is
  // captured by reference and must outlive the holder.
  auto* holder = new QWidget;
  auto* layout = new QVBoxLayout(holder);
  layout->setContentsMargins({});
  // The pointer is shared because `rebuild` is copied into the connection: both copies must see
  // which drop-down is the present one.
  auto shown = std::make_shared<ui::DropdownInput*>(nullptr);
  const auto rebuild = [layout, shown, label, options, &text] {
    // A drop-down is kept when its value equals this trimmed text and is valid exactly when the
    // text is not empty. An invalid value thus goes with an empty text, while a valid but empty
    // one is replaced.
    const QString current = text.value().trimmed();
    // A pick of this very drop-down writes the text; it already shows it.
    if (*shown && (*shown)->value().toString() == current && (*shown)->value().isValid() != current.isEmpty()) return;
    std::vector<ui::DropdownEntry> entries;
    for (const QString& option : ShipmentEntry::choicesWith(options, current)) entries.push_back({option, option});
    ui::DropdownInput* next = ui::Dropdown{
        .label = label,
        .entries = std::move(entries),
        .current = current.isEmpty() ? QVariant() : QVariant(current),
        .onChange = [&text](const QVariant& value) {
          text.set(value.isValid() ? value.toString() : QString());
        }}.build();
    if (*shown) {
      // replaceWidget() returns the old layout item, which then belongs to the caller, and leaves
      // the old widget alive under its parent. That widget is therefore hidden and deleted
      // separately, and later, since its own signal may still be running.
      delete layout->replaceWidget(*shown, next);
      (*shown)->hide();
      (*shown)->deleteLater();
    } else {
      layout->addWidget(next);
    }
    *shown = next;
  };
  rebuild();
  text.changed().connect(holder, rebuild);
  return holder;
}

// Up to four fields side by side need room for each at its least width.
constexpr int kindsSideBySideFrom = 760;

bool shows(const char* field) {
  return FormFields::shows(FormFields::phoneForm, QString::fromLatin1(field));
}

}  // namespace

// Which fields are shown is read once, while the card is built; a change of that setting reaches a
// card made afterwards. What is entered goes into the form itself, from where the table takes it
// for units without a value of their own.
ShipmentCommonCard::ShipmentCommonCard(PhoneFormModel& form, PhonePurchases& purchases, QWidget* parent)
    : QWidget(parent) {
  using namespace ui;
  QWidget* kinds = shownRow(
      {shows("category") ? new PhoneCategoryField(form) : nullptr,
       shows("condition") ? phoneConditionField(form, "CONDITION"_tr) : nullptr,
       shows("condition") ? new PhoneUsedField(form) : nullptr, shows("color") ? phoneColorField(form) : nullptr},
      kindsSideBySideFrom);
  QWidget* specs = shows("specs")
                       ? fieldRow({optionDropdown("RAM"_tr, form.ram, ShipmentEntry::ramOptions()),
                                   optionDropdown("STORAGE"_tr, form.storage, ShipmentEntry::storageOptions())},
                                  520)
                       : nullptr;
  auto* body = new QWidget;
  auto* rows = new QVBoxLayout(body);
  rows->setContentsMargins({});
  rows->setSpacing(14);
  rows->addWidget(Text{.text = "Fill in what every phone has in common. Each phone appears in the table on the right, "
                               "where you can change anything for that one phone."_tr,
                       .size = 12.5,
                       .colour = colour::slate}
                      .build());
  rows->addWidget(fieldRow({phoneBrandField(form, purchases), phoneModelField(form, purchases)}, 520));
  // A row that is switched off is null and is left out, so it takes up no spacing.
  for (QWidget* row : {kinds, specs, shows("included") ? includedChips(form) : nullptr}) {
    if (row) rows->addWidget(row);
  }
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins({});
  layout->addWidget(FormCard{.title = "Shipment details"_tr, .icon = Icon::store, .content = body}.build());
}

ImeiChipCard::ImeiChipCard(PhoneFormModel& form, const PhonePurchases& purchases, QWidget* parent)
    : QWidget(parent), form_(form), purchases_(purchases) {
  using namespace ui;
  field_ = bareLineEdit();
  field_->setPlaceholderText("Scan, or type an IMEI and press comma or Enter"_tr);
  field_->setAccessibleName("IMEIs"_tr);
  auto* box = new FieldBox(field_, Icon::search);
  // Stored under a more general type and cast back without a check in showUnits(), so nothing but
  // a FieldBox may be put here.
  box_ = box;
  chips_ = new QWidget;
  chipFlow_ = new FlowLayout(chips_);
  chipFlow_->setContentsMargins({});
  chipFlow_->setGap(6);
  footer_ = Text{.text = {}, .size = 12, .colour = colour::slate}.build();
  auto* card = FormCard{.title = "IMEIs"_tr,
                        .icon = Icon::scanner,
                        .content = Column{chips_, Row{box, scanImeiButton(field_, true)}.stretch(0, 1), footer_}.gap(8)}
                   .build();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins({});
  layout->addWidget(card);

  QObject::connect(field_, &QLineEdit::textChanged, this, [this](const QString& text) {
    // process() rewrites the field with setText(), which sends textChanged again. Without this
    // check it would run inside itself.
    if (rewriting_) return;
    if (!text.isEmpty()) {
      process(false);
    } else if (!message_.isEmpty()) {
      // Emptying the field by hand takes the last message away, and the count of phones returns to
      // the footer.
      message_.clear();
      showUnits();
    }
  });
  QObject::connect(field_, &QLineEdit::returnPressed, this, [this] {
    // Enter also hands over the number at the end of the text, which no comma has closed yet. The
    // focus then goes back to the field for the next scan.
    process(true);
    field_->setFocus();
  });
  // The shipment can change from elsewhere too, such as a row's remove button or "Clear all", and
  // the chips must follow. The direct call after it shows units the form already holds.
  changed_ = form_.shipment.changed().connect([this] { showUnits(); });
  showUnits();
}

void ImeiChipCard::process(bool flushTail) {
  if (rewriting_) return;
  const auto change = ShipmentEntry::process(form_.shipment, field_->text(), flushTail, inStockCheck(purchases_));
  // No result means there is nothing to rewrite, so the text and any earlier message stay as they
  // are.
  if (!change) return;
  rewriting_ = true;
  field_->setText(change->text);
  field_->setCursorPosition(int(change->text.size()));
  rewriting_ = false;
  // Set after the field is rewritten and shown by the call below. Changing the shipment may
  // already have run showUnits() through its signal, but still with the earlier message.
  message_ = change->message.value_or(QString());
  showUnits();
}

// Brings the chips in line with the units in three steps: drop chips whose unit or IMEI is gone,
// start over if the rest no longer matches the beginning of the list, and add what is missing at
// the end. The footer then shows the message or, without one, the count.
void ImeiChipCard::showUnits() {
  using namespace ui;
  const auto& units = form_.shipment.units();
  // A chip stays while its unit keeps its IMEI, so that a scan adds one chip instead of making them all again.
  const auto drop = [this](const ShownChip& chip) {
    // A tap on a chip removes its unit, which leads back here while that chip is still handling
    // the tap, so it may only be deleted later.
    chipFlow_->removeWidget(chip.widget);
    chip.widget->hide();
    chip.widget->deleteLater();
  };
  std::erase_if(shown_, [&](const ShownChip& chip) {
    const bool kept = std::ranges::any_of(
        units, [&](const ShipmentUnit& unit) { return unit.id == chip.id && unit.imei == chip.imei; });
    if (!kept) drop(chip);
    return !kept;
  });
  // New units come at the end; an IMEI changed in a row puts its chip in the middle, and then all are made anew.
  const bool inOrder = shown_.size() <= units.size() &&
                       std::equal(shown_.begin(), shown_.end(), units.begin(),
                                  [](const ShownChip& chip, const ShipmentUnit& unit) { return chip.id == unit.id; });
  // With units 1, 2 and 3, removing unit 2 leaves chips 1 and 3, which match the list. Changing
  // the IMEI of unit 2 leaves the same chips against units 1, 2 and 3, so they are all made again.
  // The size is compared first because std::equal reads as many units as there are chips.
  if (!inOrder) {
    for (const ShownChip& chip : shown_) drop(chip);
    shown_.clear();
  }
  // The chips kept stand for the first units, so the work goes on right after them: with 3 chips
  // and 5 units, the fourth and fifth are added.
  for (auto unit = units.begin() + qsizetype(shown_.size()); unit != units.end(); ++unit) {
    // The tap captures the id by value, as the unit itself may have moved or gone by the time it
    // comes.
    const int id = unit->id;
    QWidget* chip =
        Chip{.label = unit->imei, .onTap = [this, id] { form_.shipment.remove(id); }, .icon = Icon::close}.build();
    chipFlow_->addWidget(chip);
    shown_.push_back({.id = id, .imei = unit->imei, .widget = chip});
  }
  chips_->setVisible(!form_.shipment.units().empty());
  static_cast<FieldBox*>(box_)->setError(!message_.isEmpty());
  footer_->setText(message_.isEmpty() ? ShipmentEntry::countText(form_.shipment) : message_);
  QPalette palette = footer_->palette();
  palette.setColor(QPalette::WindowText, QColor(message_.isEmpty() ? colour::slate : colour::error));
  footer_->setPalette(palette);
}

ShipmentTable::ShipmentTable(PhoneFormModel& form, const PhonePurchases& purchases, std::function<void()> save,
                             std::function<void()> cancel, QWidget* parent)
    : QWidget(parent), form_(form), purchases_(purchases) {
  using namespace ui;
  for (int column = 0; column < columnCount; ++column) {
    const char* field = columnSpecs.at(std::size_t(column)).field;
    // Header and rows both walk this list, which keeps titles over their cells. It must be filled
    // before the first follow() at the end of the constructor, which makes rows from it.
    if (!field || FormFields::shows(FormFields::phoneForm, QString::fromLatin1(field))) columns_.push_back(column);
  }
  title_ = Text{.text = {}, .size = 15, .weight = Weight::bold}.build();
  clear_ =
      Button{.label = "Clear all"_tr, .onPress = [this] { form_.shipment.clear(); }, .type = ButtonType::text}.build();

  auto* header = new QWidget;
  auto* headerRow = new QHBoxLayout(header);
  headerRow->setContentsMargins({});
  headerRow->setSpacing(0);
  int total = 0;
  for (const int column : columns_) {
    const ColumnSpec& spec = columnSpecs.at(std::size_t(column));
    QLabel* label = fieldLabel(spec.header ? spec.header->tr() : column == Cell::index ? u"#"_s : QString());
    // Together with the spacing below this makes up the column's full width, split just as
    // ShipmentUnitRow::build() splits it.
    label->setFixedWidth(spec.width - 4);
    label->setIndent(4);
    headerRow->addWidget(label);
    headerRow->addSpacing(4);
    total += spec.width;
  }
  headerRow->addStretch();
  auto* rows = new QWidget;
  rowsLayout_ = new QVBoxLayout(rows);
  rowsLayout_->setContentsMargins({});
  rowsLayout_->setSpacing(0);
  // The header is part of the scrolled body, so it moves sideways with the columns. The rows
  // therefore start some way below the top of the body, which buildInSight() has to take off the
  // scroll position.
  body_ = new QWidget;
  auto* bodyLayout = new QVBoxLayout(body_);
  bodyLayout->setContentsMargins({});
  bodyLayout->setSpacing(8);
  bodyLayout->addWidget(header);
  auto* divider = new QWidget;
  divider->setFixedHeight(1);
  QPalette line = divider->palette();
  line.setColor(QPalette::Window, QColor(colour::hairline));
  divider->setPalette(line);
  divider->setAutoFillBackground(true);
  bodyLayout->addWidget(divider);
  bodyLayout->addWidget(rows);
  bodyLayout->addStretch();
  // With all columns shown this is 1198. In a narrower view the body keeps that width and the
  // horizontal scroll bar appears, instead of the cells being squeezed.
  body_->setMinimumWidth(total);
  auto* scroll = scroll_ = new QScrollArea;
  scroll->setWidget(body_);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll->setMinimumHeight(320);
  // The rows stand on the card's own face.
  QPalette face = scroll->palette();
  face.setColor(QPalette::Window, QColor(colour::surface));
  face.setColor(QPalette::Base, QColor(colour::surface));
  scroll->setPalette(face);
  scroll->setBackgroundRole(QPalette::Window);
  body_->setPalette(face);
  body_->setBackgroundRole(QPalette::Window);
  body_->setAutoFillBackground(true);
  empty_ = EmptyState{.icon = Icon::scanner,
                      .title = "Scan or type the first IMEI"_tr,
                      .message = "Every phone you add appears here as a row you can edit."_tr}
               .build();
  auto* figures = new QWidget;
  figures_ = new QVBoxLayout(figures);
  figures_->setContentsMargins({});
  save_ = Button{.label = "Add shipment to khata"_tr, .icon = Icon::check, .onPress = std::move(save)}.build();
  cancel_ = Button{.label = "Cancel"_tr, .onPress = std::move(cancel), .type = ButtonType::text}.build();

  auto* card = Card{Column{Row{iconTile(Icon::table), title_, Stretch{}, clear_}.gap(10), empty_, scroll, figures,
                           Row{save_, cancel_, Stretch{}}}
                        .gap(12),
                    16}
                   .build();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins({});
  layout->addWidget(card);
  scroll->setObjectName(u"rows"_s);
  QObject::connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { buildInSight(); });
  // The range changes when rows come or go and when the view is resized, which can bring rows into
  // sight without the scroll position changing.
  QObject::connect(scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { buildInSight(); });

  // A change of the shipment and a change of the form end in the same follow(), which can run at
  // any time because it compares with what is already there.
  watching_.push_back(form_.shipment.changed().connect([this] { follow(); }));
  watching_.push_back(form_.changed().connect([this] { follow(); }));
  // The texts a row shows where its unit has none of its own tell only their own listeners.
  for (const Observable<QString>* text :
       {&form_.buyPrice, &form_.extraCost, &form_.supplierDiscount, &form_.brand, &form_.model, &form_.ram,
        &form_.storage, &form_.retailPrice, &form_.otherColor}) {
    watching_.push_back(text->changed().connect([this] { follow(); }));
  }
  // Shows units that were in the form before the table was made, and sets the empty state and the
  // buttons for the start.
  follow();
}

/// What the rows show where a unit has no value of its own, and what their drop-downs offer; gathered once for
/// each refresh of the table.
struct ShipmentCommon {
  // Held by reference: the struct lives for one pass of buildInSight() and is not kept.
  const PhonePurchases& purchases;
  QString brand;
  QString model;
  QString condition;
  QString ram;
  QString storage;
  QString color;
  QStringList brands;
  QStringList colors;
  QString priceHint;
  QString retailHint;
  /// The model names of each brand asked for so far.
  std::map<QString, QStringList> models = {};

  // Fifty rows of one brand ask the purchases for its models once. The reference returned stays
  // valid while further brands are added, since std::map does not move its entries.
  const QStringList& modelsOf(const QString& shownBrand) {
    auto found = models.find(shownBrand);
    if (found == models.end())
      found = models.emplace(shownBrand, ShipmentEntry::modelChoices(purchases, shownBrand)).first;
    return found->second;
  }
};

// Makes no cells yet. The row remembers its unit by id and not by address, as the list of units
// changes while the row lives.
ShipmentUnitRow::ShipmentUnitRow(PhoneFormModel& form, const PhonePurchases& purchases, const std::vector<int>& columns,
                                 int unitId)
    : form_(form), purchases_(purchases), columns_(columns), unitId_(unitId) {}

// May run once for a row, as it gives the widget its layout; buildInSight() asks isBuilt() first.
// It fills in the unit's own IMEI and prices, while the number, the error mark, the hints and the
// drop-downs come from refresh(), which has to follow.
void ShipmentUnitRow::build(const ShipmentUnit& unit) {
  using namespace ui;
  built_ = true;
  auto* cells = new QHBoxLayout(this);
  // Room above the divider that closes the row.
  cells->setContentsMargins(0, 3, 0, 4);
  cells->setSpacing(0);
  const int unitId = unitId_;
  for (const int column : columns_) {
    const int width = columnSpecs.at(std::size_t(column)).width;
    QWidget* cell = nullptr;
    switch (column) {
      case Cell::index:
        cell = index_ = Text{.text = {}, .colour = colour::slate}.build();
        break;
      case Cell::imei: {
        QLineEdit* input = digitsEdit(15);
        input->setText(unit.imei);
        input->setAccessibleName("IMEI"_tr);
        imei_ = new FieldBox(input, Icon::none);
        // Waits for Enter or for the focus to leave, so that a half-typed number is not checked
        // against the stock at each key.
        QObject::connect(input, &QLineEdit::editingFinished, imei_, [this, unitId, input] {
          form_.shipment.changeImei(unitId, input->text(), inStockCheck(purchases_));
        });
        cell = imei_;
        break;
      }
      case Cell::brand:
      case Cell::model:
      case Cell::condition:
      case Cell::ram:
      case Cell::storage:
      case Cell::color:
        // Made by the first refresh, which knows what they offer.
        cell = new QWidget;
        // The cell's width is kept for later, when refresh() puts a drop-down in place of this
        // empty widget.
        drops_.push_back({.column = column, .width = width - 4, .cell = cell});
        break;
      case Cell::buyPrice:
      case Cell::retail: {
        const bool buy = column == Cell::buyPrice;
        QLineEdit* input = digitsEdit();
        // The field holds just a price of the unit's own. A common price appears as the
        // placeholder, so emptying the cell brings it back into sight.
        const auto own = buy ? unit.buyPrice : unit.retailPrice;
        if (own) input->setText(QString::number(*own));
        input->setObjectName(buy ? u"buyPrice"_s : u"retail"_s);
        input->setAccessibleName(buy ? "BUY PRICE"_tr : "RETAIL"_tr);
        // textEdited comes from the user's typing and not from setText(), so filling a field in
        // code cannot write a price to the unit.
        QObject::connect(input, &QLineEdit::textEdited, input, [this, unitId, buy](const QString& text) {
          form_.shipment.edit(unitId, [&](ShipmentUnit& u) { (buy ? u.buyPrice : u.retailPrice) = typedRupees(text); });
        });
        (buy ? price_ : retail_) = input;
        cell = new FieldBox(input, Icon::none);
        break;
      }
      default: {
        auto* button = new QToolButton;
        button->setText(QString(QChar(char16_t(Icon::close))));
        button->setFont(iconFont(18));
        button->setAutoRaise(true);
        button->setToolTip("Remove"_tr);
        button->setAccessibleName("Remove"_tr);
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText, QColor(colour::error));
        button->setPalette(palette);
        // Removing the unit makes the table drop this very row while the click is still being
        // handled, which is why follow() deletes rows later and not at once.
        QObject::connect(button, &QToolButton::clicked, button, [this, unitId] { form_.shipment.remove(unitId); });
        cell = button;
        break;
      }
    }
    fitCell(cell, width - 4);
    cells->addWidget(cell);
    cells->addSpacing(4);
  }
  cells->addStretch();
}

void ShipmentUnitRow::paintEvent(QPaintEvent* /*event*/) {
  // Drawn for rows without cells too, so the lines of the table are there before the cells are.
  QPainter painter(this);
  painter.fillRect(QRect(0, height() - 1, width(), 1), QColor(ui::colour::hairline));
}

// Leaves the typed IMEI and prices alone, since it also runs after each key in a price cell and
// must not disturb the text or the cursor. Before build() it does nothing; the pass that builds a
// row refreshes it straight after.
void ShipmentUnitRow::refresh(int position, const ShipmentUnit& unit, ShipmentCommon& common) {
  if (!built_) return;
  if (index_) index_->setText(QString::number(position + 1));
  if (imei_) imei_->setError(unit.error.has_value());
  if (price_) price_->setPlaceholderText(common.priceHint);
  if (retail_) retail_->setPlaceholderText(common.retailHint);
  // Settled before the loop because the model choices depend on it: a unit's own brand, or else
  // the common one. A new brand thus gives the model cell other options and a new drop-down.
  const QString brand = unit.brand.value_or(common.brand);
  for (DropCell& drop : drops_) {
    // Each case says what to offer, what is shown now and how a pick is written; the code after
    // the switch is the same for all columns. `label` stays empty except for the condition, whose
    // codes need a readable text.
    QStringList options;
    QString current;
    std::function<QString(const QString&)> label;
    std::function<void(ShipmentUnit&, const QString&)> pick;
    switch (drop.column) {
      case Cell::brand:
        options = common.brands;
        current = brand;
        pick = [](ShipmentUnit& u, const QString& value) { u.brand = value; };
        break;
      case Cell::model:
        options = common.modelsOf(brand);
        current = unit.model.value_or(common.model);
        pick = [](ShipmentUnit& u, const QString& value) { u.model = value; };
        break;
      case Cell::condition:
        options = QStringList(conditions().begin(), conditions().end());
        current = unit.condition.value_or(common.condition);
        label = [labels = PhoneFormModel::conditionLabels()](const QString& code) {
          // A code that is not in the list gets position 3; with three labels that is past the
          // end, and the code itself is shown.
          const auto at = std::ranges::find(conditions(), code) - conditions().begin();
          return at < labels.size() ? labels.at(at) : code;
        };
        pick = [](ShipmentUnit& u, const QString& value) { u.condition = value; };
        break;
      case Cell::ram:
        options = ShipmentEntry::ramOptions();
        current = unit.ram.value_or(common.ram);
        pick = [](ShipmentUnit& u, const QString& value) { u.ram = value; };
        break;
      case Cell::storage:
        options = ShipmentEntry::storageOptions();
        current = unit.storage.value_or(common.storage);
        pick = [](ShipmentUnit& u, const QString& value) { u.storage = value; };
        break;
      // Stands for the color, the one drop-down column that build() adds and no case above
      // handles.
      default:
        options = common.colors;
        current = unit.color.value_or(common.color);
        pick = [](ShipmentUnit& u, const QString& value) { u.color = value; };
        break;
    }
    // A unit's own value and the common condition may carry spaces, which would make the
    // comparison below fail and the drop-down be made again at each refresh.
    current = current.trimmed();
    // A drop-down is made anew only when it would offer or show something else: after a pick it already shows the
    // value picked, and keeps the focus.
    if (drop.built && drop.options == options &&
        static_cast<ui::DropdownInput*>(drop.cell)->value().toString() == current)
      continue;
    std::vector<ui::DropdownEntry> entries;
    // A value outside the usual options, such as a color typed for the whole shipment, is offered
    // as well, so it can be shown as the current one.
    for (const QString& option : ShipmentEntry::choicesWith(options, current))
      entries.push_back({.label = label ? label(option) : option, .value = option});
    // A pick gives the unit a value of its own, and a later change of the common value no longer
    // reaches this cell. An invalid value is ignored, so the unit's field is not cleared from
    // here. `pick` is captured by value because the local one ends with this turn of the loop.
    ui::DropdownInput* next = ui::Dropdown{
        .hint = u"—"_s,
        .entries = std::move(entries),
        .current = current.isEmpty() ? QVariant() : QVariant(current),
        .onChange = [this, pick](const QVariant& value) {
          if (value.isValid()) form_.shipment.edit(unitId_, [&](ShipmentUnit& u) { pick(u, value.toString()); });
        }}.build();
    fitCell(next, drop.width);
    // A narrow cell shows the start of a long name beside its arrow, rather than pushing the arrow out of sight.
    next->combo()->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    next->combo()->setMinimumContentsLength(1);
    // The header is read without a check: a column with a drop-down must have a title in
    // columnSpecs.
    next->combo()->setAccessibleName(columnSpecs.at(std::size_t(drop.column)).header->tr());
    // The old layout item passes to the caller here, hence the delete; the old cell is a separate
    // object and goes with deleteLater().
    delete layout()->replaceWidget(drop.cell, next);
    drop.cell->hide();
    drop.cell->deleteLater();
    drop.cell = next;
    // Marks the cell as a DropdownInput. Until then it is a plain widget, and the cast in the
    // check above would be wrong, so `built` is tested before it.
    drop.built = true;
    drop.options = options;
  }
}

// Runs after each change of the shipment or of the form's watched texts: it matches rows to units
// by id, fills those near the view and then renews title, figures and buttons. Rows are added at
// the end and not sorted, so it counts on new units coming last in the shipment.
void ShipmentTable::follow() {
  using namespace ui;
  const auto& units = form_.shipment.units();
  // Rows of units that went leave; new units get a row at the end, so a row keeps what was typed in it.
  for (auto it = rows_.begin(); it != rows_.end();) {
    const bool kept = std::ranges::any_of(units, [&](const ShipmentUnit& unit) { return unit.id == it->first; });
    if (kept) {
      ++it;
      continue;
    }
    // Hidden at once so that the rows below close up; the object must last until a click inside it
    // has been handled.
    it->second->hide();
    it->second->deleteLater();
    it = rows_.erase(it);
  }
  for (const ShipmentUnit& unit : units) {
    if (rows_.contains(unit.id)) continue;
    auto* row = new ShipmentUnitRow(form_, purchases_, columns_, unit.id);
    if (rowHeight_ == 0) {
      // The first row is made at once, to learn the height that every row then keeps.
      row->build(unit);
      // Rows without cells take this height too, so the scroll bar has its full range and a
      // position can be worked out by division before the rows are built.
      rowHeight_ = row->sizeHint().height();
    }
    row->setFixedHeight(rowHeight_);
    rows_.emplace(unit.id, row);
    rowsLayout_->addWidget(row);
    row->show();
  }
  // Comes after the rows are added and removed, because it looks up a row for each unit with at(),
  // which throws when there is none.
  buildInSight();

  const bool any = !units.empty();
  title_->setText("Phones in this shipment"_tr + u" ("_s + QString::number(units.size()) + u')');
  clear_->setVisible(any);
  empty_->setVisible(!any);
  scroll_->setVisible(any);
  // The figures are made anew each time, since "Paid now" and "Still owed" come and go with the
  // totals.
  clearLayout(figures_);
  const ShipmentTotals totals = ShipmentEntry::totals(form_);
  QWidget* shownFigures =
      Row{stat("Phones"_tr, QString::number(totals.phones)),
          stat("Total cost"_tr, PkrFormatter::format(totals.totalCost)),
          totals.paidNow ? Item(stat("Paid now"_tr, PkrFormatter::format(*totals.paidNow))) : Item(Space{0}),
          totals.stillOwed ? Item(stat("Still owed"_tr, PkrFormatter::format(*totals.stillOwed), *totals.stillOwed > 0))
                           : Item(Space{0}),
          Stretch{}}
          .gap(28)
          .build();
  figures_->addWidget(shownFigures);
  shownFigures->show();
  const bool saving = form_.saving.value();
  save_->setText(saving ? "Saving…"_tr : "Add shipment to khata"_tr);
  save_->setLoading(saving);
  // An empty shipment cannot be saved, and a save under way cannot be started again or cancelled
  // from here.
  save_->setEnabled(!saving && any);
  cancel_->setEnabled(!saving);
}

void ShipmentTable::buildInSight() {
  const auto& units = form_.shipment.units();
  // Without a measured row there is no height to divide by, and without units there is nothing to
  // fill.
  if (units.empty() || rowHeight_ == 0) return;
  const int pitch = rowHeight_ + rowsLayout_->spacing();
  // Before the table is laid out its viewport has no height yet: what fits the usual height is made then.
  const int viewport = std::max(scroll_->viewport()->height(), tableHeightBelow);
  // The scroll position counts from the top of the body, header included. Taking off where the
  // rows begin gives a position within the rows, negative while the header is in full view.
  const int top = scroll_->verticalScrollBar()->value() - rowsLayout_->parentWidget()->y();
  // A few rows beyond the edges, so that Tab and the arrow keys always find the next row made.
  const int first = std::max(0, top / pitch - rowsAhead);
  // With rows of 50 starting at 40, a scroll position of 1040 and a view of 560, `top` is 1000:
  // rows 14 to 37 are made, counted from 0. At position 0 `top` is -40 and they are rows 0 to 16.
  const int last = (top + viewport) / pitch + rowsAhead;
  // Gathered anew in each pass, so rows that come into sight show the form as it is now. In the
  // price cells a common buy price under 1 is hinted as 0 and a retail price without digits as a
  // dash.
  ShipmentCommon common{
      .purchases = purchases_,
      .brand = form_.brand.value().trimmed(),
      .model = form_.model.value().trimmed(),
      .condition = form_.condition.value(),
      .ram = form_.ram.value().trimmed(),
      .storage = form_.storage.value().trimmed(),
      .color = form_.resolvedColor().value_or(QString()),
      .brands = purchases_.shopBrands(),
      .colors = PhonePurchases::colorOptions(),
      .priceHint = form_.effectiveBuyPrice() < 1 ? u"0"_s : QString::number(form_.effectiveBuyPrice()),
      .retailHint = digitsOf(form_.retailPrice.value()).isEmpty() ? u"—"_s : digitsOf(form_.retailPrice.value())};
  int position = 0;
  // Goes over all units and not just those in sight: a row once built keeps its cells when
  // scrolled away and has to stay up to date. The count includes unbuilt rows, so that the numbers
  // shown stay right.
  for (const ShipmentUnit& unit : units) {
    ShipmentUnitRow* row = rows_.at(unit.id);
    if (!row->isBuilt() && position >= first && position <= last) row->build(unit);
    row->refresh(position, unit, common);
    ++position;
  }
}

QString ShipmentTable::figureOf(const QString& label) const {
  // For the label "Phones" and the name "Phones: 3" the result is "3". The colon keeps a label
  // from matching a longer one that starts the same way.
  const QString prefix = label + u": "_s;
  for (const QWidget* child : findChildren<QWidget*>()) {
    // Passes over figures already replaced but not yet deleted. Visibility is taken relative to
    // the table, so this also works while the table itself is not on screen.
    if (!child->isVisibleTo(this)) continue;
    if (child->accessibleName().startsWith(prefix)) return child->accessibleName().mid(prefix.size());
  }
  return {};
}

InstalmentCard::InstalmentCard(PhoneFormModel& form, QWidget* parent) : QWidget(parent), form_(form) {
  using namespace ui;
  // Opens with the date the form holds and writes a new one back as it is picked. The latest date
  // allowed is five years from the day the card is made.
  auto* first = DateField{.label = "FIRST PAYMENT"_tr,
                          .date = form_.firstPayment.value().date(),
                          .onChange = [this](QDate day) { form_.firstPayment.set(DateTime::fromDate(day)); },
                          .bounds = {.last = QDate::currentDate().addYears(5)}}
                    .build();
  auto* each = new NumberInput("AMOUNT EACH TIME (PKR)"_tr, form_.instalmentAmount, {});
  each->edit()->setPlaceholderText(u"200000"_s);
  auto* days = new NumberInput("EVERY HOW MANY DAYS"_tr, form_.instalmentEveryDays, {.digits = 4});
  days->edit()->setPlaceholderText(u"1"_s);
  inputs_ = fieldRow({each, days, first}, 520);
  preview_ = Text{.text = {}, .size = 12.5, .colour = colour::slate}.build();
  auto* card =
      FormCard{.title = "Pay in instalments"_tr,
               .icon = Icon::repeat,
               .content =
                   Column{CheckOption{.label = "Pay what is owed a bit at a time"_tr, .model = &form_.payInInstalments},
                          inputs_, preview_}}
          .build();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins({});
  layout->addWidget(card);
  // The values follow() reads have their signals here. One more value read there needs its signal
  // in this list, or the card would go stale when just that value changes.
  for (const Signal<>* signal :
       {&form_.changed(), &form_.instalmentAmount.changed(), &form_.instalmentEveryDays.changed(),
        &form_.payInInstalments.changed(), &form_.onCredit.changed(), &form_.owed.changed()}) {
    watching_.push_back(signal->connect([this] { follow(); }));
  }
  follow();
}

QString InstalmentCard::preview() const {
  return preview_->text();
}

void InstalmentCard::follow() {
  // Hiding clears nothing: when the sale on credit is switched off and on again, the card returns
  // with the same plan.
  setVisible(form_.onCredit.value());
  inputs_->setVisible(form_.payInInstalments.value());
  preview_->setVisible(form_.payInInstalments.value());
  // Set also while the line is hidden, so preview() can be read at any time. An owed sum of
  // "15,000" counts as 15000, and a figure that cannot be read counts as 0.
  preview_->setText(ShipmentEntry::instalmentPreview(typedRupees(form_.owed.value()).value_or(0),
                                                     typedRupees(form_.instalmentAmount.value()).value_or(0)));
}

}  // namespace kelvaro
