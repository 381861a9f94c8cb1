/*
 * Checks a shop's receipt look, preview invoice, logo and message wording against the boxes that
 * hold them. Settings objects are made on demand over the same box, so a change made through one
 * is seen by another built earlier. The sync recorder counts requests, which lets a test show that
 * a call with nothing to change asks for none.
 */
#include <gtest/gtest.h>

#include "core/settings/settings_keys.h"
#include "modules/settings/message_templates.h"
#include "modules/settings/receipt_settings.h"
#include "modules/settings/shop_logo.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"

namespace kelvaro {
namespace {

using test::ShopFixture;

class ShopSettings : public testing::Test {
protected:
  Settings settings() const { return Settings(shop.box(boxes::settings)); }

  ShopFixture shop;
  test::RecordingSync sync;
};

TEST_F(ShopSettings, ReceiptsShowEverythingInTheClassicStyleUntilToldOtherwise) {
  ReceiptSettings receipt(settings());
  for (const QString& field : setting::receiptFields) EXPECT_TRUE(receipt.shows(field)) << field.toStdString();
  EXPECT_EQ(receipt.invoiceStyle(), u"classic"_s);
  EXPECT_EQ(receipt.invoiceAccent(), 0xFF1565C0);

  // Written past the setters to stand for damaged rows: an unknown style and a text where a number
  // belongs both read as the defaults.
  shop.box(boxes::settings).putValue(u"invoice_style"_s, u"fancy"_s);
  shop.box(boxes::settings).putValue(u"invoice_accent"_s, u"blue"_s);
  EXPECT_EQ(receipt.invoiceStyle(), u"classic"_s);
  EXPECT_EQ(receipt.invoiceAccent(), 0xFF1565C0);

  receipt.setInvoiceStyle(u"bold"_s);
  receipt.setInvoiceAccent(0xFF000000);
  EXPECT_EQ(receipt.invoiceStyle(), u"bold"_s);
  EXPECT_EQ(receipt.invoiceAccent(), 0xFF000000);

  ReceiptSettingsController controller(settings());
  int notified = 0;
  const Connection heard = controller.changed().connect([&] { ++notified; });
  controller.toggle(u"buy_price"_s, false);
  EXPECT_FALSE(controller.shown(u"buy_price"_s).value());
  EXPECT_FALSE(receipt.showBuyPrice());
  EXPECT_TRUE(receipt.showSellPrice());
  EXPECT_EQ(notified, 1);
  // A new controller has no memory of the toggle, so it must have read it from the box.
  EXPECT_FALSE(ReceiptSettingsController(settings()).shown(u"buy_price"_s).value());
}

// The store grows step by step: nothing, then another shop's rows, then a phone with a cancelled
// invoice, then live invoices. Each step must change the preview only for the shop concerned.
TEST_F(ShopSettings, PreviewUsesTheShopsNewestLiveInvoiceElseASampleOfItsPhone) {
  const auto nothing = ReceiptSettings::previewInvoice(shop.dovra, u"1"_s);
  ASSERT_FALSE(nothing.has_value());
  EXPECT_EQ(nothing.error().title, u"Nothing to preview"_s);

  // Another shop's phone and invoice on the same machine, newer than anything of shop 1.
  PhoneRecord theirs;
  theirs.clientId = u"p0"_s;
  theirs.shopId = u"12"_s;
  theirs.sellPrice = 99'000;
  shop.box(boxes::phones).put(theirs.clientId, theirs);
  Invoice theirInvoice;
  theirInvoice.clientId = u"i0"_s;
  theirInvoice.shopId = u"12"_s;
  theirInvoice.date = DateTime::local(2026, 4, 1);
  shop.box(boxes::invoices).put(theirInvoice.clientId, theirInvoice);
  EXPECT_FALSE(ReceiptSettings::previewInvoice(shop.dovra, u"1"_s).has_value());

  PhoneRecord phone;
  phone.clientId = u"p1"_s;
  phone.shopId = u"1"_s;
  phone.sellPrice = 25'001;
  shop.box(boxes::phones).put(phone.clientId, phone);
  Invoice cancelled;
  cancelled.clientId = u"i1"_s;
  cancelled.shopId = u"1"_s;
  // A cancelled invoice does not count as live, so the preview still falls back to a sample built
  // from the phone.
  cancelled.isCancelled = true;
  shop.box(boxes::invoices).put(cancelled.clientId, cancelled);
  const auto sample = ReceiptSettings::previewInvoice(shop.dovra, u"1"_s);
  ASSERT_TRUE(sample.has_value());
  EXPECT_EQ(sample->number, u"INV-PREVIEW"_s);
  EXPECT_EQ(sample->shopId, u"1"_s);
  EXPECT_EQ(sample->total, 25'001);
  // Half of the price in whole rupees: 25,001 / 2 gives 12,500 and the odd rupee is dropped.
  EXPECT_EQ(sample->payAmounts, std::vector<Rupees>{12'500});

  // The newest day, the 7th, is stored in the middle, so taking the first or the last row would
  // not pass.
  for (const auto& [id, day] : {std::pair{u"i2"_s, 5}, std::pair{u"i3"_s, 7}, std::pair{u"i4"_s, 6}}) {
    Invoice invoice;
    invoice.clientId = id;
    invoice.shopId = u"1"_s;
    invoice.date = DateTime::local(2026, 3, day);
    shop.box(boxes::invoices).put(id, invoice);
  }
  EXPECT_EQ(ReceiptSettings::previewInvoice(shop.dovra, u"1"_s)->clientId, u"i3"_s);
  // Shop 12's invoice is dated in April, later than all of shop 1's, so the line above would have
  // found it if the shop were ignored.
  EXPECT_EQ(ReceiptSettings::previewInvoice(shop.dovra, u"12"_s)->clientId, u"i0"_s);
}

TEST_F(ShopSettings, OnlyAPngOrJpegOfAtMost600KbBecomesTheLogo) {
  ShopLogo logos(settings());
  // Two leading PNG bytes and filler up to the size asked for, which must be at least 2.
  const auto png = [](qsizetype size) { return QByteArray("\x89\x50", 2) + QByteArray(size - 2, 'x'); };
  struct Case {
    QByteArray bytes;
    QString refusal;
  };
  // The limit is inclusive: 600 x 1024 = 614,400 bytes pass and one more is refused. Four bytes
  // are enough for the JPEG case but not for the PNG one.
  const std::vector<Case> cases = {
      {png(614'400), {}},
      {QByteArray("\xFF\xD8\x01\x02", 4), {}},
      {png(614'401), u"That image is too large. Choose one under 600 KB."_s},
      {QByteArray("GIF89a-----"), u"Choose a PNG or JPG image."_s},
      {png(4), u"Choose a PNG or JPG image."_s},
      {QByteArray(), u"That file is empty."_s},
  };
  for (const Case& c : cases) {
    // Clears what the previous case stored, so that a refused image is followed by an empty read.
    logos.remove(u"s1"_s);
    const Result<> saved = logos.save(u"s1"_s, c.bytes);
    // A success is turned into an empty text, which matches the empty refusal of the accepted
    // cases.
    EXPECT_EQ(saved.has_value() ? QString() : saved.error().message, c.refusal) << c.bytes.size();
    EXPECT_EQ(logos.read(u"s1"_s), c.refusal.isEmpty() ? std::optional(c.bytes) : std::nullopt);
  }
  ASSERT_TRUE(logos.save(u"s2"_s, png(10)).has_value());
  EXPECT_FALSE(logos.save(u"s2"_s, QByteArray("BM")).has_value());
  EXPECT_EQ(logos.read(u"s2"_s), png(10));  // a refused file leaves the logo as it was
  EXPECT_EQ(logos.read(u"s1"_s), std::nullopt);

  // Put straight into the settings to get a row that save would not produce; a text that cannot be
  // decoded reads as no logo.
  settings().put(setting::shopLogo(u"s3"_s), OptionalText(u"not base64!"_s));
  EXPECT_EQ(logos.read(u"s3"_s), std::nullopt);
}

// If @name were filled first, "@names" would become "Alis". A key without a value, such as @days,
// stays in the text.
TEST(MessageTemplates, FillReplacesLongerKeysFirstAndLeavesUnknownOnes) {
  EXPECT_EQ(MessageTemplates::fill(u"@names and @name, @days"_s, {{u"name"_s, u"Ali"_s}, {u"names"_s, u"all"_s}}),
            u"all and Ali, @days"_s);
  EXPECT_EQ(MessageTemplates::fill(u"Pay @amount"_s, {{u"amount"_s, u"PKR 500"_s}}), u"Pay PKR 500"_s);
}

TEST_F(ShopSettings, AShopsOwnWordingComesAndGoesOnOneSideRow) {
  const MessageTemplates shopA(shop.dovra, sync, u"A"_s);
  const MessageTemplates shopB(shop.dovra, sync, u"B"_s);
  EXPECT_EQ(shopA.text(MessageKind::loan), MessageTemplates::defaultText(MessageKind::loan));

  shopA.save(MessageKind::loan, u"  Salaam @name, return @amount please.  "_s);
  EXPECT_EQ(shopA.custom(MessageKind::loan), u"Salaam @name, return @amount please."_s);
  EXPECT_EQ(shopA.build(MessageKind::loan, {{u"name"_s, u"Ali"_s}, {u"amount"_s, u"PKR 9,000"_s}}),
            u"Salaam Ali, return PKR 9,000 please."_s);
  EXPECT_EQ(shopB.custom(MessageKind::loan), std::nullopt);
  // The row's id is made of a prefix, the shop's id and the message kind, which keeps shop B's
  // wording apart from shop A's.
  const auto row = shop.box(boxes::shopExtras).get(u"mt:A:loan"_s);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->kind, u"msgtemplate"_s);
  EXPECT_EQ(row->key, u"loan"_s);

  // Only spaces trim down to nothing, which counts as taking the wording back. The row is marked
  // deleted and stays in the box.
  shopA.save(MessageKind::loan, u"   "_s);
  EXPECT_EQ(shopA.custom(MessageKind::loan), std::nullopt);
  EXPECT_TRUE(shop.box(boxes::shopExtras).get(u"mt:A:loan"_s)->isDeleted);

  shopA.save(MessageKind::loan, u"Again"_s);
  // Saving the default wording also leaves no custom text. The length of 1 below shows that the
  // same row was used again throughout.
  shopA.save(MessageKind::loan, MessageTemplates::defaultText(MessageKind::loan));
  EXPECT_EQ(shopA.custom(MessageKind::loan), std::nullopt);
  EXPECT_EQ(shop.box(boxes::shopExtras).length(), 1);

  const quint64 before = shop.box(boxes::shopExtras).revision();
  const int syncs = sync.requests;
  // Shop B never had its own warranty wording, so the reset must neither write a row nor request a
  // sync.
  shopB.reset(MessageKind::warranty);
  EXPECT_EQ(shop.box(boxes::shopExtras).revision(), before);
  EXPECT_EQ(sync.requests, syncs);
}

}  // namespace
}  // namespace kelvaro
