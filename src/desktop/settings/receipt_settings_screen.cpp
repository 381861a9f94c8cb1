/*
 * Builds the receipt settings page from top to bottom and keeps its switches equal to what
 * `controller_` holds. The constructor turns the table from `groups()` into one card per group and
 * one switch per field, and records each switch in `switches_` under its field key. A flipped
 * switch is written through the controller. Its changed signal, or a write that failed, leads to
 * `follow()`, which sets every switch from the controller again.
 */
#include "desktop/settings/receipt_settings_screen.h"

#include <QSignalBlocker>

#include "core/interaction/failed_writes.h"
#include "core/interaction/user_prompts.h"
#include "core/services/dovra_service.h"
#include "core/settings/settings_keys.h"
#include "desktop/settings/invoice_style_picker.h"
#include "desktop/settings/message_templates_panel.h"
#include "l10n/app_trans.h"
#include "ui/kit/card.h"
#include "ui/kit/controls.h"
#include "ui/kit/layout.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

struct Group {
  AppTrans title;
  // The first of each pair is the key that the controller and `switchOf` use, the second is the
  // label shown. Changing a key points the switch at another setting, while changing a label does
  // not.
  std::vector<std::pair<QString, AppTrans>> fields;
};

std::vector<Group> groups() {
  return {
      {"itemDetailsSection"_tr,
       {{u"brand"_s, "brand"_tr},
        {u"model"_s, "model"_tr},
        {u"imei"_s, "imeiLabel"_tr},
        {u"condition"_s, "condition"_tr},
        {u"accessories"_s, "accessories"_tr}}},
      {"pricingSection"_tr, {{u"buy_price"_s, "purchasePriceLabel"_tr}, {u"sell_price"_s, "sellPriceLabel"_tr}}},
      {"peopleSection"_tr, {{u"seller_info"_s, "sellerNameContact"_tr}, {u"buyer_info"_s, "buyerNameContact"_tr}}},
      {"otherSection"_tr, {{u"payment_method"_s, "paymentMethod"_tr}, {u"qr_code"_s, "qrCodeReceiptOnly"_tr}}},
  };
}

}  // namespace

ReceiptSettingsScreen::ReceiptSettingsScreen(UserPrompts& prompts)
    : controller_(Settings(Services::find<DovraService>().box(boxes::settings))) {
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(ui::metric::sectionGap);
  column->addWidget(ui::Card{new InvoiceStylePicker(prompts, true), 16}.build());
  column->addWidget(messageTemplatesPanel(prompts));
  for (const Group& group : groups()) {
    auto* rows = new QVBoxLayout;
    rows->setSpacing(4);
    for (const auto& [field, label] : group.fields) {
      // `field` is captured by copy: the list from `groups()` is a temporary that is gone after
      // the loop, while the handler lives as long as the switch.
      auto* toggle = new ui::Switch(label, controller_.shown(field).value(), [this, &prompts, field](bool on) {
        // A switch whose choice was not stored goes back to what is.
        if (!tellingFailure(prompts, [&] { controller_.toggle(field, on); })) follow();
      });
      switches_.emplace_back(field, toggle);
      rows->addWidget(
          ui::Row{ui::Text{.text = label, .size = 13.5, .weight = ui::Weight::medium}.build(), ui::Stretch{}, toggle}
              .build());
    }
    column->addWidget(ui::SectionCard{QString(group.title), rows}.build());
  }
  QLabel* footer = ui::Text{.text = "receiptSettingsFooterNote"_tr, .size = 12, .colour = ui::colour::slate}.build();
  footer->setWordWrap(true);
  column->addWidget(footer);
  ui::Page{content}.attachTo(this);

  connections_.push_back(controller_.changed().connect([this] { follow(); }));
}

// The connections go first, so that nothing the controller does while it is disposed of can still
// call `follow()`.
ReceiptSettingsScreen::~ReceiptSettingsScreen() {
  connections_.clear();
  controller_.dispose();
}

// Gives null for a key that no group lists.
ui::Switch* ReceiptSettingsScreen::switchOf(const QString& field) const {
  const auto found = std::ranges::find(switches_, field, &std::pair<QString, ui::Switch*>::first);
  return found == switches_.end() ? nullptr : found->second;
}

void ReceiptSettingsScreen::follow() {
  for (const auto& [field, toggle] : switches_) {
    // Setting a switch here must not come back as a user's choice and be stored again, so its
    // signals are held until the end of this pass.
    const QSignalBlocker quiet(toggle);
    toggle->setChecked(controller_.shown(field).value());
  }
}

}  // namespace kelvaro
