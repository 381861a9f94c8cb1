/*
 * Lays out the shipment form as a scrolling column of cards and a table of phones that share one
 * form model. The constructor builds everything once, and arrange() moves the same table between
 * the right column and the space under the cards as the width changes, so resizing never rebuilds
 * it.
 */
#include "desktop/khata/shipment_page.h"

#include <QBoxLayout>
#include <QResizeEvent>
#include <QScrollArea>

#include "modules/khata/phone_form_model.h"
#include "modules/products/form_fields.h"
#include "ui/khata/phone_form_cards.h"
#include "ui/khata/shipment_views.h"
#include "ui/kit/scrolling_cards.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;
namespace metric = ui::metric;

namespace {

// Under the cards the table keeps this height and scrolls its rows inside it.
constexpr int tableHeightBelow = 560;

}  // namespace

ShipmentPage::ShipmentPage(const ShipmentViewInputs& inputs, QWidget* parent) : QWidget(parent) {
  // The frame above already names the page.
  if (inputs.header) inputs.header->hide();
  PhoneFormModel& form = inputs.form;
  auto* cards = new QWidget;
  auto* column = new QVBoxLayout(cards);
  column->setContentsMargins({});
  column->setSpacing(metric::sectionGap);
  column->addWidget(new ShipmentCommonCard(form, inputs.purchases));
  column->addWidget(chips_ = new ImeiChipCard(form, inputs.purchases));
  column->addWidget(ui::phonePurchaseCard(form, inputs.sources));
  column->addWidget(new InstalmentCard(form));
  if (FormFields::shows(FormFields::phoneForm, u"details"_s)) column->addWidget(new ui::PhoneDetailsCard(form));
  table_ = new ShipmentTable(form, inputs.purchases, inputs.save, inputs.cancel);

  const ui::ScrollingCards scrolling = ui::scrollingCards(cards);
  scroll_ = scrolling.scroll;
  below_ = scrolling.below;

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins({});
  row->setSpacing(metric::sectionGap);
  row->addWidget(scroll_, 1);
  side_ = new QVBoxLayout;
  side_->setContentsMargins(0, 0, 0, metric::pagePadding);
  row->addLayout(side_, 1);
  // A new widget is narrower than 1100 px, so starting from true makes the first arrange() see a
  // change and place the table; from false it would return early and leave the table in no layout.
  sideBySide_ = true;
  arrange();
}

void ShipmentPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  arrange();
}

void ShipmentPage::arrange() {
  const bool beside = width() >= sideBySideFrom;
  if (beside == sideBySide_) return;
  sideBySide_ = beside;
  if (beside) {
    // Undoes the fixed height set for the narrow layout, so the table can fill its column. At 1099
    // px it sits below, at 1100 px beside.
    table_->setMinimumHeight(0);
    table_->setMaximumHeight(QWIDGETSIZE_MAX);
    side_->addWidget(table_);
  } else {
    table_->setFixedHeight(tableHeightBelow);
    below_->addWidget(table_);
  }
  // The right column holds nothing while the table is under the cards.
  static_cast<QHBoxLayout*>(layout())->setStretchFactor(side_, beside ? 1 : 0);
}

}  // namespace kelvaro
