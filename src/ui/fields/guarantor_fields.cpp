/*
 * Builds two parts of a sale form: the guarantor panel and the salesman dropdown. In the panel the
 * phone, CNIC and address inputs are made first and handed to the name field, which works on those
 * same inputs; the form reads them through the accessors. The dropdown exists only when there are
 * candidates, so the code that reads it allows for its absence.
 */
#include "ui/fields/guarantor_fields.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>

#include "l10n/app_trans.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/field.h"
#include "ui/kit/layout.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

GuarantorFields::GuarantorFields(std::function<std::vector<PartyOption>(const QString&)> people, bool stacked,
                                 QWidget* parent)
    : QWidget(parent) {
  auto* phone = TextField{.label = "GUARANTOR PHONE"_tr, .leadingIcon = Icon::phone, .maxLength = 20}.build();
  auto* cnic = TextField{.label = "GUARANTOR CNIC"_tr, .hint = "13 digits, no dashes"_tr, .maxLength = 13}.build();
  // The pattern takes digits only and lets a partial number stand: "35202" is acceptable, while a
  // dash is refused as it is typed.
  cnic->edit()->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,13}")), cnic));
  // Numbers read from left to right even where the rest of the form is mirrored, as in Urdu.
  cnic->edit()->setLayoutDirection(Qt::LeftToRight);
  phone->edit()->setLayoutDirection(Qt::LeftToRight);
  auto* address = TextField{.label = "GUARANTOR ADDRESS"_tr, .maxLength = 200}.build();
  phone_ = phone->edit();
  cnic_ = cnic->edit();
  address_ = address->edit();
  // The three inputs must exist before this line, as the name field is given their pointers.
  name_ = new PartyNameField({.label = "GUARANTOR NAME"_tr,
                              .hint = "Pick a saved person or type a name"_tr,
                              .icon = Icon::person,
                              .candidates = std::move(people),
                              .phone = phone_,
                              .cnic = cnic_,
                              .address = address_,
                              .showAllWhenEmpty = true,
                              .offerContacts = true});

  auto* head = new QHBoxLayout;
  head->setSpacing(8);
  auto* shield = new QLabel;
  shield->setPixmap(toQIcon(Icon::lock, QColor(colour::warning), 20).pixmap(20, 20));
  head->addWidget(shield);
  head->addWidget(Text{"Guarantor (Zamin)"_tr, 15, Weight::bold}.build(), 1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 14, 16, 16);
  layout->setSpacing(12);
  layout->addLayout(head);
  layout->addWidget(
      Text{"Someone who stands guarantee for the instalments. Pick from your saved people or your phone contacts."_tr,
           12.5, Weight::regular, colour::slate}
          .build());
  layout->addWidget(name_);
  // Only the direction depends on `stacked`; the order, phone before CNIC, is the same either way.
  auto* pair = new QBoxLayout(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
  pair->setSpacing(12);
  // Equal stretch shares the width evenly side by side, and top alignment keeps the two level if
  // one grows taller.
  pair->addWidget(phone, 1, Qt::AlignTop);
  pair->addWidget(cnic, 1, Qt::AlignTop);
  layout->addLayout(pair);
  layout->addWidget(address);
}

QLineEdit* GuarantorFields::name() const {
  return name_->edit();
}

void GuarantorFields::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(colour::withOpacity(colour::warning, 0.25), 1));
  painter.setBrush(colour::withOpacity(colour::warning, 0.05));
  // A pen one pixel wide is centred on its path, so the path lies half a pixel inside. For a panel
  // 200 wide it runs from 0.5 to 199.5, and the line fills the outermost pixels without being cut
  // off.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}

SoldByField::SoldByField(std::vector<QString> candidates, std::optional<QString> value,
                         std::optional<QString> signedInName, std::function<void(const QString&)> onChanged,
                         QWidget* parent)
    : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins({});
  if (candidates.empty()) {
    // Hidden explicitly, the widget stays out of sight when its parent is shown. `dropdown_` stays
    // null.
    hide();
    return;
  }
  std::vector<DropdownEntry> entries;
  // Each name is both the entry's value and its label. Entries keep the order of `candidates`;
  // nothing is sorted or merged here.
  for (const auto& name : candidates) entries.push_back({name, name});
  // A given `value` wins over the signed-in name, even when it is an empty string: then no choice
  // is shown, and the signed-in name is not used. That name counts only when `value` is nullopt.
  const QString shownName = value.value_or(signedInName.value_or(QString()));
  dropdown_ = Dropdown{
      .label = "Sold by"_tr,
      .entries = std::move(entries),
      .current = shownName.isEmpty() ? QVariant() : QVariant(shownName),
      .onChange = [onChanged = std::move(onChanged)](const QVariant& name) {
        if (onChanged) onChanged(name.toString());
      }}.build();
  layout->addWidget(dropdown_);
}

QString SoldByField::shown() const {
  // Without candidates there is no dropdown, and the answer is an empty string, the same as for no
  // choice.
  return dropdown_ ? dropdown_->value().toString() : QString();
}

}  // namespace kelvaro::ui
