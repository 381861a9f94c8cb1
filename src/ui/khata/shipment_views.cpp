#include "ui/khata/shipment_views.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScrollArea>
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
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

enum Cell { index, imei, brand, model, condition, ram, storage, color, buyPrice, retail, remove, columnCount };

struct ColumnSpec {
  /// None for the number and the remove column: a sign and no title.
  std::optional<AppTrans> header;
  int width;
  const char* field;  ///< The optional field of the phone form that shows the column; null for always.
};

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

const std::array<QString, 3> conditions{phone_condition::good, phone_condition::average, phone_condition::poor};

Shipment::InStock inStockCheck(const PhonePurchases& purchases) {
  return [&purchases](const QString& number) { return purchases.checkImei(number).state == ImeiState::inStock; };
}

std::optional<Rupees> typedRupees(const QString& text) {
  return parseInteger(digitsOf(text));
}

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
  shown->setAccessibleName(label + u": "_s + value);
  return shown;
}

void clearLayout(QLayout* layout) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      widget->hide();
      widget->deleteLater();
    }
    delete item;
  }
}

}  // namespace

ImeiChipCard::ImeiChipCard(PhoneFormModel& form, const PhonePurchases& purchases, QWidget* parent)
    : QWidget(parent), form_(form), purchases_(purchases) {
  using namespace ui;
  field_ = bareLineEdit();
  field_->setPlaceholderText("Scan, or type an IMEI and press comma or Enter"_tr);
  field_->setAccessibleName("IMEIs"_tr);
  auto* box = new FieldBox(field_, Icon::search);
  box_ = box;
  chips_ = new QWidget;
  chipFlow_ = new FlowLayout(chips_);
  chipFlow_->setContentsMargins({});
  chipFlow_->setGap(6);
  footer_ = Text{.text = {}, .size = 12, .colour = colour::slate}.build();
  auto* card =
      FormCard{.title = "IMEIs"_tr, .icon = Icon::phone, .content = Column{chips_, box, footer_}.gap(8)}.build();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins({});
  layout->addWidget(card);

  QObject::connect(field_, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (rewriting_) return;
    if (!text.isEmpty()) {
      process(false);
    } else if (!message_.isEmpty()) {
      message_.clear();
      showUnits();
    }
  });
  QObject::connect(field_, &QLineEdit::returnPressed, this, [this] {
    process(true);
    field_->setFocus();
  });
  changed_ = form_.shipment.changed().connect([this] { showUnits(); });
  showUnits();
}

void ImeiChipCard::process(bool flushTail) {
  if (rewriting_) return;
  const auto change = ShipmentEntry::process(form_.shipment, field_->text(), flushTail, inStockCheck(purchases_));
  if (!change) return;
  rewriting_ = true;
  field_->setText(change->text);
  field_->setCursorPosition(int(change->text.size()));
  rewriting_ = false;
  message_ = change->message.value_or(QString());
  showUnits();
}

void ImeiChipCard::showUnits() {
  using namespace ui;
  clearLayout(chipFlow_);
  for (const ShipmentUnit& unit : form_.shipment.units()) {
    const int id = unit.id;
    chipFlow_->addWidget(
        Chip{.label = unit.imei, .onTap = [this, id] { form_.shipment.remove(id); }, .icon = Icon::close}.build());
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
  rowsLayout_->setSpacing(4);
  body_ = new QWidget;
  auto* bodyLayout = new QVBoxLayout(body_);
  bodyLayout->setContentsMargins({});
  bodyLayout->setSpacing(8);
  bodyLayout->addWidget(header);
  bodyLayout->addWidget(rows);
  bodyLayout->addStretch();
  body_->setMinimumWidth(total);
  auto* scroll = new QScrollArea;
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
  empty_ = EmptyState{.icon = Icon::phone,
                      .title = "Scan or type the first IMEI"_tr,
                      .message = "Every phone you add appears here as a row you can edit."_tr}
               .build();
  auto* figures = new QWidget;
  figures_ = new QVBoxLayout(figures);
  figures_->setContentsMargins({});
  save_ = Button{.label = "Add shipment to khata"_tr, .icon = Icon::check, .onPress = std::move(save)}.build();
  cancel_ = Button{.label = "Cancel"_tr, .onPress = std::move(cancel), .type = ButtonType::text}.build();

  auto* card =
      Card{Column{Row{title_, Stretch{}, clear_}, empty_, scroll, figures, Row{save_, cancel_, Stretch{}}}.gap(12), 16}
          .build();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins({});
  layout->addWidget(card);
  scroll->setObjectName(u"rows"_s);

  watching_.push_back(form_.shipment.changed().connect([this] { follow(); }));
  watching_.push_back(form_.changed().connect([this] { follow(); }));
  watching_.push_back(form_.buyPrice.changed().connect([this] { follow(); }));
  watching_.push_back(form_.extraCost.changed().connect([this] { follow(); }));
  watching_.push_back(form_.supplierDiscount.changed().connect([this] { follow(); }));
  follow();
}

QWidget* ShipmentTable::makeRow(int unitId) {
  using namespace ui;
  const auto* unit = [&]() -> const ShipmentUnit* {
    for (const auto& each : form_.shipment.units()) {
      if (each.id == unitId) return &each;
    }
    return nullptr;
  }();
  auto* row = new QWidget;
  auto* cells = new QHBoxLayout(row);
  cells->setContentsMargins({});
  cells->setSpacing(0);
  const auto edit = [this, unitId](std::function<void(ShipmentUnit&)> change) { form_.shipment.edit(unitId, change); };
  const auto drop = [](const QStringList& options, const QString& current, std::function<void(const QString&)> pick,
                       const std::function<QString(const QString&)>& label = {}) {
    std::vector<DropdownEntry> entries;
    for (const QString& option : ShipmentEntry::choicesWith(options, current)) {
      entries.push_back({.label = label ? label(option) : option, .value = option});
    }
    DropdownInput* input = Dropdown{
        .hint = u"—"_s,
        .entries = entries,
        .current = current.trimmed().isEmpty() ? QVariant() : QVariant(current.trimmed()),
        .onChange = [pick](const QVariant& value) {
          if (value.isValid()) pick(value.toString());
        }}.build();
    return input;
  };
  for (const int column : columns_) {
    const int width = columnSpecs.at(std::size_t(column)).width;
    QWidget* cell = nullptr;
    switch (column) {
      case Cell::index:
        cell = Text{.text = {}, .colour = colour::slate}.build();
        cell->setObjectName(u"index"_s);
        break;
      case Cell::imei: {
        QLineEdit* input = digitsEdit(15);
        input->setText(unit->imei);
        auto* box = new FieldBox(input, Icon::none);
        QObject::connect(input, &QLineEdit::editingFinished, box, [this, unitId, input, box] {
          const auto refused = form_.shipment.changeImei(unitId, input->text(), inStockCheck(purchases_));
          box->setError(refused.has_value());
        });
        cell = box;
        break;
      }
      case Cell::brand:
        cell = drop(purchases_.shopBrands(), unit->brand.value_or(form_.brand.value().trimmed()),
                    [edit](const QString& value) { edit([value](ShipmentUnit& u) { u.brand = value; }); });
        break;
      case Cell::model:
        cell = drop(ShipmentEntry::modelChoices(purchases_, unit->brand.value_or(form_.brand.value().trimmed())),
                    unit->model.value_or(form_.model.value().trimmed()),
                    [edit](const QString& value) { edit([value](ShipmentUnit& u) { u.model = value; }); });
        break;
      case Cell::condition: {
        const QStringList labels = PhoneFormModel::conditionLabels();
        cell = drop(
            QStringList(conditions.begin(), conditions.end()), unit->condition.value_or(form_.condition.value()),
            [edit](const QString& value) { edit([value](ShipmentUnit& u) { u.condition = value; }); },
            [labels](const QString& code) {
              const auto at = std::ranges::find(conditions, code) - conditions.begin();
              return at < labels.size() ? labels.at(at) : code;
            });
        break;
      }
      case Cell::ram:
        cell = drop(ShipmentEntry::ramOptions(), unit->ram.value_or(form_.ram.value().trimmed()),
                    [edit](const QString& value) { edit([value](ShipmentUnit& u) { u.ram = value; }); });
        break;
      case Cell::storage:
        cell = drop(ShipmentEntry::storageOptions(), unit->storage.value_or(form_.storage.value().trimmed()),
                    [edit](const QString& value) { edit([value](ShipmentUnit& u) { u.storage = value; }); });
        break;
      case Cell::color:
        cell = drop(PhonePurchases::colorOptions(), unit->color.value_or(form_.resolvedColor().value_or(QString())),
                    [edit](const QString& value) { edit([value](ShipmentUnit& u) { u.color = value; }); });
        break;
      case Cell::buyPrice:
      case Cell::retail: {
        const bool buy = column == Cell::buyPrice;
        QLineEdit* input = digitsEdit();
        const auto own = buy ? unit->buyPrice : unit->retailPrice;
        if (own) input->setText(QString::number(*own));
        input->setObjectName(buy ? u"buyPrice"_s : u"retail"_s);
        QObject::connect(input, &QLineEdit::textEdited, input, [edit, buy](const QString& text) {
          edit([&](ShipmentUnit& u) { (buy ? u.buyPrice : u.retailPrice) = typedRupees(text); });
        });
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
        QObject::connect(button, &QToolButton::clicked, button, [this, unitId] { form_.shipment.remove(unitId); });
        cell = button;
        break;
      }
    }
    cell->setFixedWidth(width - 4);
    cells->addWidget(cell);
    cells->addSpacing(4);
  }
  cells->addStretch();
  return row;
}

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
    it->second->hide();
    it->second->deleteLater();
    it = rows_.erase(it);
  }
  const QString commonPrice = QString::number(form_.effectiveBuyPrice());
  const QString retailDigits = digitsOf(form_.retailPrice.value());
  int position = 0;
  for (const ShipmentUnit& unit : units) {
    auto found = rows_.find(unit.id);
    if (found == rows_.end()) {
      found = rows_.emplace(unit.id, makeRow(unit.id)).first;
      rowsLayout_->addWidget(found->second);
      found->second->show();
    }
    QWidget* row = found->second;
    if (auto* number = row->findChild<QLabel*>(u"index"_s)) number->setText(QString::number(position + 1));
    if (auto* price = row->findChild<QLineEdit*>(u"buyPrice"_s))
      price->setPlaceholderText(form_.effectiveBuyPrice() < 1 ? u"0"_s : commonPrice);
    if (auto* price = row->findChild<QLineEdit*>(u"retail"_s))
      price->setPlaceholderText(retailDigits.isEmpty() ? u"—"_s : retailDigits);
    ++position;
  }
  const bool any = !units.empty();
  title_->setText("Phones in this shipment"_tr + u" ("_s + QString::number(units.size()) + u')');
  clear_->setVisible(any);
  empty_->setVisible(!any);
  body_->parentWidget()->parentWidget()->setVisible(any);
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
  save_->setEnabled(!saving && any);
  cancel_->setEnabled(!saving);
}

QString ShipmentTable::figureOf(const QString& label) const {
  const QString prefix = label + u": "_s;
  for (const QWidget* child : findChildren<QWidget*>()) {
    if (!child->isVisibleTo(this)) continue;
    if (child->accessibleName().startsWith(prefix)) return child->accessibleName().mid(prefix.size());
  }
  return {};
}

InstalmentCard::InstalmentCard(PhoneFormModel& form, QWidget* parent) : QWidget(parent), form_(form) {
  using namespace ui;
  auto* toggle = new Switch("Pay what is owed a bit at a time"_tr, form_.payInInstalments.value(),
                            [this](bool on) { form_.payInInstalments.set(on); });
  auto* first = DateField{.label = "FIRST PAYMENT"_tr,
                          .date = form_.firstPayment.value().date(),
                          .onChange = [this](QDate day) { form_.firstPayment.set(DateTime::fromDate(day)); },
                          .bounds = {.last = QDate::currentDate().addYears(5)}}
                    .build();
  inputs_ = Flow{new NumberInput("AMOUNT EACH TIME (PKR)"_tr, form_.instalmentAmount, {}),
                 new NumberInput("EVERY HOW MANY DAYS"_tr, form_.instalmentEveryDays, {.digits = 4}), first}
                .build();
  preview_ = Text{.text = {}, .size = 12.5, .colour = colour::slate}.build();
  auto* card = FormCard{.title = "Pay in instalments"_tr,
                        .icon = Icon::refresh,
                        .content = Column{Row{toggle, Text{.text = "Pay what is owed a bit at a time"_tr}, Stretch{}},
                                          inputs_, preview_}}
                   .build();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins({});
  layout->addWidget(card);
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
  setVisible(form_.onCredit.value());
  inputs_->setVisible(form_.payInInstalments.value());
  preview_->setVisible(form_.payInInstalments.value());
  preview_->setText(ShipmentEntry::instalmentPreview(typedRupees(form_.owed.value()).value_or(0),
                                                     typedRupees(form_.instalmentAmount.value()).value_or(0)));
}

}  // namespace kelvaro
