/*
 * Checks how a product catalog validates drafts, saves them and generates item codes, barcodes and
 * prices, working on an in-test shop. Drafts go through a check that returns errors and warnings.
 * Saving stops at the first error, and otherwise stores a cleaned product, books its opening stock
 * and writes an audit event. Tests about refusals compare a snapshot of the shop's revisions
 * before and after, so a partial write would show. The other tests seed products or settings
 * directly and read the result back through the catalog.
 */
#include "modules/products/product_catalog.h"

#include <gtest/gtest.h>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/settings/settings.h"
#include "core/settings/settings_keys.h"
#include "modules/products/catalog_lists.h"
#include "support/cash_records.h"
#include "support/signed_in.h"
#include "support/stock_shop.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

class Catalogue : public testing::Test, protected test::StockShop {
protected:
  // Built from members of the base class, which C++ constructs before this field.
  ProductCatalog catalog{stock, shop.prompts, sync};

  // The default prices of 100 and 150 raise no price warning, so a test sees just the problems it
  // adds itself.
  static ProductDraft draft(const QString& name, Rupees cost = 100, Rupees retail = 150) {
    return {.name = name, .category = u"Chargers"_s, .unit = u"pcs"_s, .costPrice = cost, .retailPrice = retail};
  }
  // A refused save comes back as null, so the reason is lost here; tests that need the message
  // call save directly.
  std::shared_ptr<const Product> saved(const ProductDraft& draft) {
    auto result = catalog.save(u"shop1"_s, draft);
    return result ? *result : nullptr;
  }
};

TEST_F(Catalogue, ADraftIsCheckedForErrorsThatBlockAndWarningsThatDoNot) {
  // A wholesale price of 0 counts as not given: the first row has 0 against a cost of 100 and gets
  // no wholesale warning. In the second row 90 is below the cost of 100 and 120 is above 90, so
  // both warnings come, in that order.
  const struct {
    Rupees cost, retail, wholesale;
    QStringList warnings;
  } prices[] = {
      {100, 90, 0, {u"The selling price is below the cost — every sale would lose money."_s}},
      {100,
       90,
       120,
       {u"The selling price is below the cost — every sale would lose money."_s,
        u"The wholesale price is higher than the retail price."_s}},
      {100, 150, 80, {u"The wholesale price is below the cost."_s}},
      {100, 150, 0, {}},
  };
  for (const auto& p : prices) {
    ProductDraft priced = draft(u"Charger"_s, p.cost, p.retail);
    priced.wholesalePrice = p.wholesale;
    const ProductCheck checked = catalog.check(u"shop1"_s, priced);
    EXPECT_TRUE(checked.errors.isEmpty());
    EXPECT_EQ(checked.warnings, p.warnings) << p.cost << " " << p.retail << " " << p.wholesale;
  }

  // Breaks several rules at once to show that the check collects all the problems instead of
  // stopping at the first. The cost of -1 is an error, while the selling price of 0 is just a
  // warning, because a price can still be asked for at the sale.
  ProductDraft blank = draft(u"  "_s, -1, 0);
  blank.reorderLevel = -1;
  blank.openingStock = -1;
  const ProductCheck checked = catalog.check(u"shop1"_s, blank);
  EXPECT_EQ(checked.errors,
            (QStringList{u"Enter a product name."_s, u"Prices cannot be negative."_s,
                         u"The warning level cannot be negative."_s, u"Opening stock cannot be negative."_s}));
  EXPECT_EQ(checked.warnings, QStringList{u"No selling price yet — the POS will ask for one at every sale."_s});

  const auto before = test::revisionsOf(shop);
  // Save reports the first of the four errors, so the order of the list decides what the user
  // reads.
  EXPECT_EQ(catalog.save(u"shop1"_s, blank).error().message, u"Enter a product name."_s);
  EXPECT_EQ(test::revisionsOf(shop), before);
}

TEST_F(Catalogue, CodesAndNamesMustNotRepeatAmongTheShopsLiveProducts) {
  ProductDraft stored = draft(u"Fast Charger"_s);
  // The trailing space and lower case are deliberate: the code must still clash with "ABC" typed
  // below.
  stored.barcode = u"abc "_s;
  stored.sku = u"CHG-0001"_s;
  const auto charger = saved(stored);
  // These two hold codes that must stay free for reuse: one product is deleted, the other belongs
  // to another shop.
  test::putProduct(shop, {.name = u"Old"_s, .barcode = u"OLD1"_s, .isDeleted = true});
  test::putProduct(shop, {.name = u"Elsewhere"_s, .barcode = u"X9"_s, .shopId = u"shop2"_s});

  ProductDraft typed = draft(u" fast charger"_s);
  typed.barcode = u"ABC"_s;
  typed.sku = u"chg-0001"_s;
  const ProductCheck clash = catalog.check(u"shop1"_s, typed);
  // The messages quote the code as typed, "chg-0001", not as stored. Repeated codes block the
  // save, whereas a repeated name, compared without case or outer spaces, is just a warning.
  EXPECT_EQ(clash.errors, (QStringList{u"Barcode ABC already belongs to \"Fast Charger\"."_s,
                                       u"Item code chg-0001 already belongs to \"Fast Charger\"."_s}));
  EXPECT_EQ(clash.warnings, QStringList{u"A product with this exact name already exists."_s});

  // Passing the product's own id leaves it out of the comparison; without that, an unchanged
  // product could not be saved again.
  EXPECT_TRUE(catalog.check(u"shop1"_s, typed, charger->clientId).errors.isEmpty()) << "its own codes";
  typed.barcode = u"old1"_s;
  typed.sku = u"X9"_s;
  EXPECT_TRUE(catalog.check(u"shop1"_s, typed, charger->clientId).errors.isEmpty());
}

TEST_F(Catalogue, SavingCleansTheDraftAndBooksANewProductsOpeningStock) {
  test::signIn(shop, test::userOf(u"u1"_s, u"owner"_s));
  ProductDraft typed = draft(u"  Cable  "_s, 300, 450);
  // Differs from the built-in "Cases" in case alone, so the built-in spelling is stored and the
  // pick list stays at eight names.
  typed.category = u"cases"_s;
  // Blank text and zero amounts mean "not given": brand, wholesale price and warranty become
  // empty, while a blank unit falls back to "pcs".
  typed.brand = u"  "_s;
  typed.unit = u" "_s;
  typed.openingStock = 5;
  typed.wholesalePrice = 0;
  typed.warrantyDays = 0;
  const auto cable = saved(typed);
  ASSERT_NE(cable, nullptr);
  EXPECT_EQ(cable->name, u"Cable"_s);
  EXPECT_EQ(cable->category, u"Cases"_s);
  EXPECT_EQ(cable->brand, std::nullopt);
  EXPECT_EQ(cable->unit, u"pcs"_s);
  EXPECT_EQ(cable->wholesalePrice, std::nullopt);
  EXPECT_EQ(cable->warrantyDays, std::nullopt);
  EXPECT_TRUE(cable->clientId.startsWith(u"pr:"));
  // The filter accepts all movements, so a size of 1 also proves that nothing besides the opening
  // stock was booked.
  const auto opening = test::movementsWhere(shop, [](const StockMovement&) { return true; });
  ASSERT_EQ(opening.size(), 1u);
  EXPECT_EQ(opening[0].kind, movement_kind::opening);
  EXPECT_EQ(opening[0].quantity, 5);
  // Opening stock is valued at the cost of 300, not at the selling price of 450.
  EXPECT_EQ(opening[0].unitPrice, 300);
  EXPECT_EQ(opening[0].unitCost, 300);
  EXPECT_EQ(CatalogLists::names(shop.dovra, u""_s, CatalogKind::category).size(), 8) << "Cases is built in";

  // Starting from the stored product keeps the fields that the edit does not touch.
  ProductDraft edit = ProductDraft::of(*cable);
  // Must be ignored on an edit: booking it would add 9 units to stock that is already counted.
  edit.openingStock = 9;
  edit.category = u" Screen guards "_s;
  const auto edited = catalog.save(u"shop1"_s, edit, cable->clientId);
  ASSERT_TRUE(edited);
  EXPECT_EQ((*edited)->category, u"Screen guards"_s);
  EXPECT_EQ((*edited)->createdAt, cable->createdAt);
  EXPECT_EQ(shop.box(boxes::stockMovements).length(), 1) << "an edit never writes stock";
  EXPECT_TRUE(catalog.categories().contains(u"Screen guards"_s));

  // An empty category is not an error; it is stored as "Other".
  edit.category = u""_s;
  EXPECT_EQ((*catalog.save(u"shop1"_s, edit, cable->clientId))->category, u"Other"_s);
  std::vector<QString> logged;
  for (const AuditEvent& event : shop.box(boxes::auditEvents).values()) logged.push_back(event.summary);
  // Sorted so that the comparison does not depend on the order in which the box returns its
  // events.
  std::ranges::sort(logged);
  EXPECT_EQ(logged,
            (std::vector<QString>{u"Added product Cable"_s, u"Edited product Cable"_s, u"Edited product Cable"_s}));
}

TEST_F(Catalogue, SavingNeedsTheRightToAddOrToEdit) {
  // Saved before the cashier signs in, because that user may not add products.
  const auto cable = saved(draft(u"Cable"_s));
  test::signIn(shop, test::userOf(u"u7"_s, u"cashier"_s));
  Access::remember(u"u7"_s, QStringList{permission::khataEdit});
  const auto before = test::revisionsOf(shop);
  EXPECT_EQ(catalog.save(u"shop1"_s, draft(u"Case"_s)).error().message, Access::deniedMessage());
  EXPECT_EQ(test::revisionsOf(shop), before);
  // Passing an id makes this an edit, which the granted right covers even though adding was just
  // refused.
  EXPECT_TRUE(catalog.save(u"shop1"_s, draft(u"Cable 2"_s), cable->clientId));
  EXPECT_EQ(catalog.save(u"shop1"_s, draft(u"Cable"_s), u"gone"_s).error().message,
            u"This product no longer exists."_s);
}

TEST_F(Catalogue, ItemCodesFollowTheHighestOfTheirPrefix) {
  // The highest number that counts is 12, giving CHG-0013. The deleted CHG-12 still counts, so its
  // code is not handed out again; CHG-X has no number, and chg-0050 is passed over for its
  // lower-case prefix.
  for (const QString& sku : {u"CHG-0009"_s, u"CHG-12"_s, u"CHG-X"_s, u"chg-0050"_s}) {
    test::putProduct(shop, {.sku = sku, .isDeleted = sku == u"CHG-12"_s});
  }
  test::putProduct(shop, {.sku = u"CHG-0090"_s, .shopId = u"shop2"_s});
  EXPECT_EQ(catalog.nextSku(u"shop1"_s, u"Chargers"_s), u"CHG-0013"_s);
  // A category without codes starts at 0001. In "4G" the digit is dropped and the single letter is
  // filled up with X to three characters.
  EXPECT_EQ(catalog.nextSku(u"shop1"_s, u"Smart watches"_s), u"SMA-0001"_s);
  EXPECT_EQ(catalog.nextSku(u"shop1"_s, u"4G"_s), u"GXX-0001"_s);
  // Four digits are a minimum width, not a limit: 9999 is followed by 10000.
  test::putProduct(shop, {.sku = u"CHG-9999"_s});
  EXPECT_EQ(catalog.nextSku(u"shop1"_s, u"Chargers"_s), u"CHG-10000"_s);
}

TEST_F(Catalogue, BarcodesAreFreeInStoreCodesWithTheirCheckDigit) {
  // Weighting the digits 1 and 3 in turn gives 89, and 1 more reaches the next multiple of ten.
  EXPECT_EQ(ProductCatalog::ean13CheckDigit(u"400638133393"), 1);
  EXPECT_THROW(ProductCatalog::ean13CheckDigit(u"40063813339"), std::invalid_argument);
  EXPECT_THROW(ProductCatalog::ean13CheckDigit(u"40063813339x1"), std::invalid_argument);

  // Takes sequence number 2 in advance. The first call uses 1, the second skips 2 and uses 3, and
  // 3 is what the setting remembers. The sequence moves on with each call, even though no product
  // is saved in between.
  test::putProduct(shop, {.barcode = u"2000000000022"_s});
  EXPECT_EQ(catalog.nextBarcode(u"shop1"_s), u"2000000000015"_s);
  EXPECT_EQ(catalog.nextBarcode(u"shop1"_s), u"2000000000039"_s) << "the next one is taken";
  EXPECT_EQ(Settings(shop.box(boxes::settings)).get(setting::productBarcodeSeq), 3);
}

TEST_F(Catalogue, AMarkupPriceIsRoundedToTheRupee) {
  // 125 plus 30% is 162.5, and the half goes up to 163; 99 plus 20% is 118.8, which gives 119.
  EXPECT_EQ(ProductCatalog::priceForMarkup(125, 30), 163);
  EXPECT_EQ(ProductCatalog::priceForMarkup(99, 20), 119);
  EXPECT_EQ(ProductCatalog::priceForMarkup(0, 50), 0);
  EXPECT_EQ(ProductCatalog::priceForMarkup(200, 12.5), 225);
}

TEST_F(Catalogue, TheCategoriesAreThePickListAndTheOlderStoredOnes) {
  test::signIn(shop, test::userOf(u"u1"_s, u"owner"_s));
  // The older list is untidy on purpose: "chargers" repeats a built-in name and must vanish, and
  // the number 7 must come out as text.
  Settings(shop.box(boxes::settings)).put(setting::productCategories, Json::parse(R"(["Covers", "chargers", 7])"));
  ASSERT_TRUE(CatalogLists::add(shop.dovra, sync, u"shop1"_s, CatalogKind::category, u"Batteries"_s));

  const QStringList categories = catalog.categories();
  // Skips the eight built-in names. The pick list's own addition comes before the names from the
  // older setting.
  EXPECT_EQ(categories.mid(8), (QStringList{u"Batteries"_s, u"Covers"_s, u"7"_s}));
  // Adding a known name in another case returns the stored spelling instead of creating a second
  // entry; a blank name returns nothing.
  EXPECT_EQ(catalog.addCategory(u"covers"_s), u"Covers"_s);
  EXPECT_EQ(catalog.addCategory(u"   "_s), std::nullopt);
}

}  // namespace
}  // namespace kelvaro
