#include "desktop/installments/qist_parties_card.h"

#include <QLabel>

#include "core/format/date_formatter.h"
#include "l10n/app_trans.h"
#include "ui/kit/card.h"
#include "ui/kit/layout.h"
#include "ui/kit/text.h"
#include "ui/theme/icon.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

struct Person {
  ui::Icon icon;
  QString title;
  QRgb colour;
  OptionalText name;
  OptionalText phone;
  OptionalText cnic;
  OptionalText address;
};

QWidget* section(const Person& person) {
  using namespace ui;
  auto* lines = new QWidget;
  auto* layout = new QVBoxLayout(lines);
  layout->setContentsMargins(26, 0, 0, 0);
  layout->setSpacing(3);
  const QString name = orEmpty(person.name).trimmed();
  // What was typed keeps its own direction, but starts where the page's lines do.
  layout->addWidget(atLineStart(Text{.text = name.isEmpty() ? u"-"_s : name, .weight = Weight::bold}.build()));
  const auto add = [layout](const QString& line) {
    if (!line.isEmpty())
      layout->addWidget(atLineStart(Text{.text = line, .size = 12.5, .colour = colour::slate}.build()));
  };
  add(orEmpty(person.phone).trimmed());
  if (const QString cnic = orEmpty(person.cnic).trimmed(); !cnic.isEmpty()) add(QString("CNIC"_tr) + u": "_s + cnic);
  add(orEmpty(person.address).trimmed());
  auto* title =
      Text{.text = person.title.toUpper(), .size = 11.5, .weight = Weight::bold, .colour = person.colour}.build();
  return Column{Row{iconLabel(person.icon, 18, person.colour), title, Stretch{}}.gap(8), lines}.gap(6).build();
}

}  // namespace

QWidget* QistPartiesCard::build() const {
  using namespace ui;
  QWidget* sold = nullptr;
  if (phone.sellDate) {
    auto* label = Text{.text = "Sold on"_tr, .colour = colour::slate}.build();
    label->setMinimumWidth(82);
    sold = Row{iconLabel(Icon::calendar, 18, colour::slate), label,
               Text{.text = DateFormatter::toFull(*phone.sellDate), .weight = Weight::semiBold}.build(), Stretch{}}
               .gap(8)
               .build();
  }
  QWidget* customer = section({.icon = Icon::person,
                               .title = "Customer"_tr,
                               .colour = colour::primary,
                               .name = phone.buyerName,
                               .phone = phone.buyerPhone,
                               .cnic = phone.buyerCnic});
  QWidget* guarantor = nullptr;
  if (phone.hasGuarantor()) {
    guarantor = section({.icon = Icon::shield,
                         .title = "Guarantor (Zamin)"_tr,
                         .colour = colour::warning,
                         .name = phone.guarantorName,
                         .phone = phone.guarantorPhone,
                         .cnic = phone.guarantorCnic,
                         .address = phone.guarantorAddress});
  } else {
    guarantor =
        Text{.text = "No guarantor was recorded for this plan."_tr, .size = 12.5, .colour = colour::hint}.build();
  }
  return Card{Column{sold ? Item(sold) : Item(Space{0}), customer, guarantor}.gap(16)}.build();
}

}  // namespace kelvaro
