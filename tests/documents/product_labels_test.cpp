/*
 * Tests product labels from the stored options to the finished pages. openProductLabels ties the
 * parts together: it loads the options, asks through a prompt, saves the answer and hands a
 * DocumentRequest to an opener. The tests supply lambdas for prompt and opener and run the
 * coroutine with test::finish. The page tests skip the settings and read the built PDF back.
 */
#include <gmock/gmock.h>

#include "core/services/store_boxes.h"
#include "documents/stock/product_labels_document.h"
#include "pdf_reader.h"
#include "platform/text.h"
#include "support/faulty_file_system.h"
#include "support/finish.h"
#include "support/shop_fixture.h"

namespace kelvaro::documents {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// Code, shelf and warranty are filled in, so the flags alone decide whether those lines appear
// unless a test clears a field. A product made without a barcode still has a code for its bars.
Product product(const QString& name, OptionalText barcode, Rupees price = 12'500) {
  Product item;
  item.clientId = u"pr:"_s + name;
  item.name = name;
  item.brand = u"Anker"_s;
  item.barcode = std::move(barcode);
  item.sku = u"ACC-0042"_s;
  item.location = u"Shelf B2"_s;
  item.warrantyDays = 180;
  item.retailPrice = price;
  return item;
}

TEST(LabelOptions, ReadTheStoredFormFieldByFieldAndStayInTheSettings) {
  const LabelOptions defaults;
  EXPECT_TRUE(defaults.name && defaults.price && defaults.barcode && defaults.barcodeNumber);
  EXPECT_FALSE(defaults.shopName || defaults.brand || defaults.sku || defaults.location || defaults.warranty);
  EXPECT_EQ(defaults.size, LabelSize::standard);
  EXPECT_EQ(defaults.copies, 1);

  // The unknown size falls back to standard on its own, while the 500 copies are cut to 200 and
  // not thrown away.
  EXPECT_EQ(LabelOptions::fromMap({{u"size"_s, u"jumbo"_s}, {u"copies"_s, qint64(500)}}),
            (LabelOptions{.copies = 200}));
  // Values of the wrong type are ignored rather than converted: the text "3" leaves one copy, and
  // "yes" leaves the brand off.
  EXPECT_EQ(LabelOptions::fromMap({{u"copies"_s, u"3"_s}, {u"brand"_s, u"yes"_s}}), LabelOptions{});
  const LabelOptions chosen{.shopName = true, .warranty = true, .size = LabelSize::small, .copies = 4};
  EXPECT_EQ(LabelOptions::fromMap(chosen.toMap()), chosen);

  test::ShopFixture shop;
  Settings settings(shop.box(boxes::settings));
  EXPECT_EQ(LabelOptions::load(settings), LabelOptions{});
  chosen.save(settings);
  EXPECT_EQ(LabelOptions::load(settings), chosen);
  // A number now stands where load expects a map, so the whole entry is given up for the defaults.
  settings.box().putValue(u"label_options"_s, qint64(7));
  EXPECT_EQ(LabelOptions::load(settings), LabelOptions{});
}

TEST(LabelOptions, TheDialogOffersTheDigitsOnlyWithTheBarsAndNamesItsCopies) {
  const auto labels = [](const std::vector<LabelOptionCheck>& checks) {
    std::vector<QString> texts;
    for (const auto& check : checks) texts.push_back(check.label);
    return texts;
  };
  // The second argument picks a group of checkboxes. ElementsAre pins the order as well as the
  // labels, since the dialog is meant to show them in this sequence.
  EXPECT_THAT(labels(labelOptionChecks({}, 0)), ElementsAre(u"Shop name"_s, u"Item name"_s, u"Brand"_s, u"Price"_s));
  EXPECT_THAT(labels(labelOptionChecks({}, 1)), ElementsAre(u"Item code (SKU)"_s, u"Shelf location"_s, u"Warranty"_s,
                                                            u"Barcode"_s, u"Number under the barcode"_s));
  // Without bars the check for the number under them is dropped, so the group shrinks from five
  // entries to four.
  EXPECT_EQ(labelOptionChecks({.barcode = false}, 1).size(), 4U);
  EXPECT_EQ(labelCopiesCaption(1), u"Copies"_s);
  EXPECT_EQ(labelCopiesCaption(3), u"Copies of each"_s);
  EXPECT_EQ(labelSizeText(LabelSize::small), u"40 \u00D7 25 mm"_s);
  EXPECT_EQ(labelSizeText(LabelSize::large), u"60 \u00D7 40 mm"_s);
}

TEST(ProductLabels, TheBarsHoldTheBarcodeElseTheCodeElseTheName) {
  // Each step removes the source that won before. The missing barcode gives way to the code, and
  // only once the code is reset does the name go into the bars.
  auto bare = product(u"Cable"_s, std::nullopt);
  EXPECT_EQ(labelCodeData(bare), u"ACC-0042"_s);
  bare.sku.reset();
  EXPECT_EQ(labelCodeData(bare), u"Cable"_s);
  EXPECT_EQ(labelCodeData(product(u"Cable"_s, u"8901234567893"_s)), u"8901234567893"_s);

  struct Case {
    const char16_t* data;
    CodeKind kind;
  };
  // EAN-13 needs thirteen digits with a matching check digit. For 400638133393 the digits weighted
  // 1 and 3 in turn add up to 89, so the check digit is 1: the first case passes and the same
  // number ending in 2 becomes CODE-128. The others are one digit short, contain a letter, or are
  // plain text.
  for (const auto& [data, kind] : {Case{u"4006381333931", CodeKind::ean13}, Case{u"4006381333932", CodeKind::code128},
                                   Case{u"400638133393", CodeKind::code128}, Case{u"40063813339A1", CodeKind::code128},
                                   Case{u"Cable", CodeKind::code128}}) {
    EXPECT_EQ(labelCodeKind(QString::fromUtf16(data)), kind) << QString::fromUtf16(data).toStdString();
  }
}

TEST(ProductLabels, PrintEachProductCopiesTimesWithReadableBars) {
  // Two products at three copies give six pages: the power bank on 1 to 3, the cable on 4 to 6.
  // The cable has no barcode and a price of 0 to reach the fallbacks.
  const std::vector items{product(u"Power Bank 20000"_s, u"4006381333931"_s),
                          product(u"Type-C Cable"_s, std::nullopt, 0)};
  // The copies field stays at its default of 1 here. The count passed to buildProductLabelsPdf is
  // what repeats the pages.
  const LabelOptions options{.shopName = true, .brand = true, .sku = true, .location = true, .warranty = true};

  const test::PdfReader pdf(buildProductLabelsPdf(items, 3, options, u"City Mobiles"_s));
  ASSERT_TRUE(pdf.isSound());
  ASSERT_EQ(pdf.pageCount(), 6);
  EXPECT_NEAR(pdf.pageSize().width(), 141.73, 0.01);
  EXPECT_NEAR(pdf.pageSize().height(), 85.04, 0.01);
  EXPECT_EQ(pdf.text(1), pdf.text(3));
  // The brand is put before the name, and code, shelf and warranty share one line with a dot
  // between them.
  EXPECT_THAT(pdf.text(1).simplified().toStdString(),
              AllOf(HasSubstr("City Mobiles"), HasSubstr("Anker Power Bank 20000"), HasSubstr("PKR 12,500"),
                    HasSubstr("ACC-0042 · Shelf B2 · 180d warranty")));
  EXPECT_THAT(pdf.codes(1), ElementsAre(u"EAN-13:4006381333931"_s));
  // A price of 0 prints no price; without a barcode the item code is in the bars.
  EXPECT_THAT(pdf.text(4).toStdString(), AllOf(HasSubstr("Type-C Cable"), Not(HasSubstr("PKR"))));
  EXPECT_THAT(pdf.codes(4), ElementsAre(u"CODE-128:ACC-0042"_s));
  if (qEnvironmentVariableIsSet("KELVARO_DOCUMENT_PNG")) {
    pdf.renderTo(qEnvironmentVariable("KELVARO_DOCUMENT_PNG") + u".product-label.png"_s, 203);
  }
  // No products give empty bytes, not a PDF without pages.
  EXPECT_TRUE(buildProductLabelsPdf({}, 1, options, {}).isEmpty());
}

TEST(ProductLabels, TheSmallLabelAndTheFlagsThatLeaveLinesOut) {
  auto item = product(u"Earbuds"_s, u"4006381333931"_s);
  item.warrantyDays = 0;
  // The shop name and brand flags are off, so the name passed in below must not show. The warranty
  // flag is on, but 0 days leaves nothing to print. Hiding the number must not remove the bars.
  const LabelOptions options{.name = true, .barcodeNumber = false, .warranty = true, .size = LabelSize::small};
  const test::PdfReader pdf(buildProductLabelsPdf({item}, 0, options, u"City Mobiles"_s));
  ASSERT_EQ(pdf.pageCount(), 1) << "copies below 1 print one";
  EXPECT_NEAR(pdf.pageSize().width(), 113.39, 0.01);
  const auto text = pdf.text().simplified().toStdString();
  EXPECT_THAT(text, AllOf(HasSubstr("Earbuds"), Not(HasSubstr("Anker")), Not(HasSubstr("City Mobiles")),
                          Not(HasSubstr("warranty")), Not(HasSubstr("4006381333931"))));
  EXPECT_THAT(pdf.codes(), ElementsAre(u"EAN-13:4006381333931"_s));
}

TEST(ProductLabels, OpeningAsksStoresTheChoiceAndOffersTheLabels) {
  test::ShopFixture shop;
  Settings settings(shop.box(boxes::settings));
  // Nine copies are stored to show that the dialog takes over the stored flags but not the stored
  // count.
  LabelOptions{.brand = true, .copies = 9}.save(settings);
  // The prompt captures this variable by reference and reads it on each call, so the reset further
  // down turns the next answer into a cancel.
  std::optional<LabelOptions> answer = LabelOptions{.brand = true, .size = LabelSize::large, .copies = 2};
  std::vector<std::pair<qsizetype, LabelOptions>> asked;
  std::vector<DocumentRequest> opened;
  const LabelOptionsPrompt ask = [&](qsizetype count, LabelOptions start) {
    asked.emplace_back(count, start);
    // The answer goes in as a parameter because a coroutine keeps its parameters in its own frame.
    // A capture would live in this temporary lambda, which is gone once the return statement ends,
    // possibly before the coroutine runs.
    return [](std::optional<LabelOptions> chosen) -> QCoro::Task<std::optional<LabelOptions>> {
      co_return chosen;
    }(answer);
  };
  // Keeps the request for inspection instead of showing it, and returns a task that has nothing to
  // wait for.
  const DocumentOpener open = [&](DocumentRequest request) {
    opened.push_back(std::move(request));
    return []() -> QCoro::Task<> { co_return; }();
  };

  test::finish(openProductLabels(settings, &shop.prompts, ask, open, {product(u"Charger"_s, std::nullopt)}));
  ASSERT_EQ(asked.size(), 1U);
  EXPECT_EQ(asked[0].first, 1);
  EXPECT_TRUE(asked[0].second.brand);
  EXPECT_EQ(asked[0].second.copies, 1) << "copies always start at one";
  EXPECT_EQ(LabelOptions::load(settings), *answer);
  ASSERT_EQ(opened.size(), 1U);
  EXPECT_EQ(opened[0].title, u"Label \u2014 Charger"_s);
  EXPECT_EQ(opened[0].fileName, u"Kelvaro_product_labels.pdf"_s);
  // The answer's large size reaches the page format: 60 mm is 170.08 points.
  EXPECT_NEAR(opened[0].format.size.width(), 170.08, 0.1);
  // The request carries a function that builds the PDF, not its bytes, so the test has to call it.
  // One product at two copies gives two pages.
  EXPECT_EQ(test::PdfReader(opened[0].builder()).pageCount(), 2);

  answer.reset();
  test::finish(openProductLabels(settings, &shop.prompts, ask, open, {product(u"A"_s, {}), product(u"B"_s, {})}));
  EXPECT_EQ(asked.back().first, 2);
  EXPECT_EQ(opened.size(), 1U) << "a cancelled dialog opens nothing";
  // The cancelled run must leave the choice saved by the first run as it was.
  EXPECT_EQ(LabelOptions::load(settings).size, LabelSize::large);
}

// The choice is remembered for the next labels: one that cannot be stored is told, and the labels open all the same.
TEST(ProductLabels, AChoiceThatCannotBeStoredIsToldAndTheLabelsStillOpen) {
  // Declared before the fixture that is built on it, so that it is destroyed after it.
  test::FaultyFileSystem files;
  test::ShopFixture shop{files};
  Settings settings(shop.box(boxes::settings));
  const LabelOptions answer{.brand = true, .size = LabelSize::large, .copies = 2};
  const LabelOptionsPrompt ask = [&](qsizetype, LabelOptions) {
    return [](LabelOptions chosen) -> QCoro::Task<std::optional<LabelOptions>> { co_return chosen; }(answer);
  };
  std::vector<DocumentRequest> opened;
  const DocumentOpener open = [&](DocumentRequest request) {
    opened.push_back(std::move(request));
    return []() -> QCoro::Task<> { co_return; }();
  };
  // Armed only now, so that setting up the shop is not what fails, and narrowed to the settings so
  // that other boxes are left alone.
  files.onlyOn(u"settings"_s);
  files.failAt(1);
  test::finish(openProductLabels(settings, &shop.prompts, ask, open, {product(u"Charger"_s, std::nullopt)}));
  // Shows that the fault was really hit, so the error toast below can be put down to it.
  EXPECT_TRUE(files.faulted());
  // An assertion that ends the test here, because back() on an empty list is undefined.
  ASSERT_FALSE(shop.prompts.toasts.empty());
  EXPECT_EQ(shop.prompts.toasts.back().kind, ToastKind::error);
  EXPECT_EQ(opened.size(), 1U);
  EXPECT_FALSE(LabelOptions::load(settings).size == LabelSize::large) << "nothing was stored";
}

}  // namespace
}  // namespace kelvaro::documents
