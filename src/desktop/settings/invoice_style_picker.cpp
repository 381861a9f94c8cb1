/*
 * Lets the user pick the look of invoices and keeps the picker in step with the settings box. Each
 * pick is written first through a freshly made settings object. If the write fails, the control
 * goes back to what is stored. Style and accent meet in the tiles, whose miniatures are drawn in
 * the accent, so a stored colour is passed on to them as well. The preview takes nothing from the
 * controls: it asks the settings and the shop's data for an invoice and opens it as a PDF.
 */
#include "desktop/settings/invoice_style_picker.h"

#include "core/interaction/failed_writes.h"
#include "core/interaction/user_prompts.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "desktop/app/app_documents.h"
#include "l10n/app_trans.h"
#include "modules/books/shop_books.h"
#include "modules/settings/receipt_settings.h"
#include "ui/documents/document_openers.h"
#include "ui/kit/button.h"
#include "ui/kit/layout.h"
#include "ui/kit/style_tiles.h"
#include "ui/kit/swatches.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

// The order is a contract: a position here is cast to ui::PageLook and back, and the tile labels
// follow the same order. "bold" stands at index 2, so it selects PageLook(2), the third tile, and
// a pick of that tile stores styles[2].
const std::array<QString, 4> styles{u"classic"_s, u"modern"_s, u"bold"_s, u"minimal"_s};

ReceiptSettings stored() {
  return ReceiptSettings(Settings(Services::find<DovraService>().box(boxes::settings)));
}

}  // namespace

InvoiceStylePicker::InvoiceStylePicker(UserPrompts& prompts, bool showTitle) : prompts_(prompts) {
  const ReceiptSettings settings = stored();
  const auto chosen = ui::PageLook(std::ranges::find(styles, settings.invoiceStyle()) - styles.begin());
  const auto accent = QRgb(settings.invoiceAccent());
  tiles_ = new ui::StyleTiles(
      {"Classic"_tr, "Modern"_tr, "Bold"_tr, "Minimal"_tr}, chosen, accent, [this](ui::PageLook look) {
        // A pick that was not stored goes back to the style in force.
        if (!tellingFailure(prompts_, [&] { stored().setInvoiceStyle(styles[size_t(look)]); }))
          tiles_->setChosen(ui::PageLook(std::ranges::find(styles, stored().invoiceStyle()) - styles.begin()));
      });
  tiles_->setAccessibleName("Invoice style"_tr);
  std::vector<QRgb> colours;
  for (const qint64 each : ReceiptSettings::accents) colours.push_back(QRgb(each));
  // The tiles take the new accent only once it is stored, so a failed write leaves them as they
  // were and only the swatch has to be set back.
  swatches_ = new ui::ColourSwatches(colours, accent, [this](QRgb colour) {
    if (tellingFailure(prompts_, [&] { stored().setInvoiceAccent(qint64(colour)); })) {
      tiles_->setAccent(colour);
    } else {
      swatches_->setChosen(QRgb(stored().invoiceAccent()));
    }
  });
  swatches_->setAccessibleName("Colour"_tr);

  QLabel* hint = ui::Text{.text = "Pick how your invoices look. It applies to every invoice you print or share."_tr,
                          .size = 13,
                          .colour = ui::colour::slate}
                     .build();
  hint->setWordWrap(true);
  QWidget* title = ui::Text{.text = "Invoice style"_tr, .size = 15, .weight = ui::Weight::bold}.build();
  title->setVisible(showTitle);
  ui::Column{title,
             hint,
             tiles_,
             ui::Text{.text = "Colour"_tr, .size = 13, .weight = ui::Weight::semiBold}.build(),
             ui::Row{swatches_, ui::Stretch{}},
             ui::Row{ui::Button{.label = "Preview invoice"_tr,
                                .icon = ui::Icon::document,
                                .onPress = [this] { preview(); },
                                .type = ui::ButtonType::outlined},
                     ui::Stretch{}}}
      .gap(12)
      .attachTo(this);
}

void InvoiceStylePicker::preview() {
  DovraService& dovra = Services::find<DovraService>();
  // The result holds either an invoice or an error with its own title and message, so it must be
  // tested before it is dereferenced.
  auto invoice = ReceiptSettings::previewInvoice(dovra, Services::find<AuthService>().shopId().value());
  if (!invoice) {
    prompts_.info(invoice.error().title, invoice.error().message);
    return;
  }
  ui::openInvoicePreviewPdf(documentPlace(this, prompts_), dovra, ShopBooks::get().invoices(), std::move(*invoice));
}

}  // namespace kelvaro
