/*
 * Checks and saves products and suggests their item codes, barcodes and prices. `save` asks for
 * the permission, runs `check`, then writes category, product and opening stock in one commit and
 * records the change in the audit log. Barcodes, item codes and names are looked up through the
 * product indexes, not by walking the whole box. Category names belong to the signed-in shop,
 * while products belong to the shop id that the caller passes.
 */
#include "modules/products/product_catalog.h"

#include <cmath>
#include <stdexcept>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/services/audit_log.h"
#include "core/services/auth_service.h"
#include "core/settings/settings.h"
#include "core/settings/settings_keys.h"
#include "l10n/app_trans.h"
#include "modules/products/catalog_lists.h"
#include "modules/products/product_indexes.h"
#include "modules/products/stock_book.h"
#include "platform/clock.h"

namespace kelvaro {
namespace {

const QString defaultUnit = u"pcs"_s;

/// The first live product of the shop, but `exceptId`, among the keys of an index entry.
std::shared_ptr<const Product> firstOther(Box<Product>& products, const std::set<BoxKey>& keys,
                                          const OptionalText& exceptId) {
  for (const BoxKey& key : keys) {
    auto product = products.get(key);
    if (product && !product->isDeleted && product->clientId != exceptId) return product;
  }
  return nullptr;
}

QString signedInShop() {
  // The id is empty when nobody is signed in, and for that the pick lists give the names of every
  // shop.
  const auto* session = Services::maybeFind<AuthService>();
  return session ? session->shopId().value() : QString();
}

/// A stored number read as the sequence: an integer, or a text that holds one; 0 for anything else.
qint64 sequenceIn(const Value* stored) {
  if (!stored) return 0;
  if (const auto* number = stored->getIf<qint64>()) return *number;
  if (const auto* text = stored->getIf<QString>()) return parseInteger(*text).value_or(0);
  return 0;
}

}  // namespace

// Absent values become what a form can show, and `save` turns them back: no wholesale price
// becomes 0, and 0 is stored as none again. The opening stock is 0 because it is booked for new
// products alone.
ProductDraft ProductDraft::of(const Product& product) {
  return {.name = product.name,
          .brand = product.brand,
          .category = product.category,
          .barcode = product.barcode,
          .sku = product.sku,
          .unit = orEmpty(product.unit).isEmpty() ? defaultUnit : *product.unit,
          .costPrice = product.costPrice,
          .retailPrice = product.retailPrice,
          .wholesalePrice = product.wholesalePrice.value_or(0),
          .reorderLevel = product.reorderLevel,
          .openingStock = 0,
          .location = product.location,
          .notes = product.notes,
          .supplierName = product.supplierName,
          .warrantyDays = product.warrantyDays,
          .compatibility = product.compatibility,
          .isActive = product.isOffered()};
}

ProductCatalog::ProductCatalog(StockBook& stock, UserPrompts& prompts, SyncTrigger& sync)
    : stock_(stock), prompts_(prompts), sync_(sync) {}

DovraService& ProductCatalog::store() const {
  return stock_.store();
}

// Errors stop `save`, which reports the first of them; warnings do not. For an edit, `exceptId`
// must be the product's own id, or it would clash with its own barcode.
ProductCheck ProductCatalog::check(const QString& shopId, const ProductDraft& draft,
                                   const OptionalText& exceptId) const {
  Box<Product>& products = store().box(boxes::products);
  ProductCheck result;
  const QString name = draft.name.trimmed();
  if (name.isEmpty()) result.errors.push_back("Enter a product name."_tr);
  if (draft.costPrice < 0 || draft.retailPrice < 0 || draft.wholesalePrice < 0) {
    result.errors.push_back("Prices cannot be negative."_tr);
  }
  if (draft.reorderLevel < 0) result.errors.push_back("The warning level cannot be negative."_tr);
  if (draft.openingStock < 0) result.errors.push_back("Opening stock cannot be negative."_tr);
  if (const QString barcode = orEmpty(draft.barcode).trimmed(); !barcode.isEmpty()) {
    const auto& keys = ProductIndexes::byBarcode(products).find(ProductIndexes::foldedKey(shopId, barcode));
    if (const auto other = firstOther(products, keys, exceptId)) {
      result.errors.push_back(
          "Barcode @v1 already belongs to \"@v2\"."_tr.trParams({{"v1", barcode}, {"v2", other->name}}));
    }
  }
  if (const QString sku = orEmpty(draft.sku).trimmed(); !sku.isEmpty()) {
    const auto& keys = ProductIndexes::bySku(products).find(ProductIndexes::foldedKey(shopId, sku));
    if (const auto other = firstOther(products, keys, exceptId)) {
      result.errors.push_back(
          "Item code @v1 already belongs to \"@v2\"."_tr.trParams({{"v1", sku}, {"v2", other->name}}));
    }
  }

  if (!name.isEmpty()) {
    const auto& keys = ProductIndexes::byName(products).find(ProductIndexes::foldedKey(shopId, name));
    if (firstOther(products, keys, exceptId))
      result.warnings.push_back("A product with this exact name already exists."_tr);
  }
  const Rupees cost = draft.costPrice;
  const Rupees retail = draft.retailPrice;
  const Rupees wholesale = draft.wholesalePrice;
  // A price of 0 counts as not set and is left out of the comparisons: cost 100 with retail 90
  // warns of a loss, retail 0 gets the notice further down instead.
  if (retail > 0 && retail < cost) {
    result.warnings.push_back("The selling price is below the cost — every sale would lose money."_tr);
  }
  if (wholesale > 0 && retail > 0 && wholesale > retail) {
    result.warnings.push_back("The wholesale price is higher than the retail price."_tr);
  }
  if (wholesale > 0 && wholesale < cost) result.warnings.push_back("The wholesale price is below the cost."_tr);
  if (retail == 0) result.warnings.push_back("No selling price yet — the POS will ask for one at every sale."_tr);
  return result;
}

Result<std::shared_ptr<const Product>> ProductCatalog::save(const QString& shopId, const ProductDraft& draft,
                                                            const OptionalText& existingId) {
  const bool isNew = !existingId;
  // The refusals come before the first write, so a refused draft leaves the products as they were.
  if (Access::deny(isNew ? permission::khataCreate : permission::khataEdit, prompts_)) {
    return refuse(Access::deniedMessage());
  }
  Box<Product>& products = store().box(boxes::products);
  std::shared_ptr<const Product> existing;
  if (existingId) {
    existing = products.get(*existingId);
    if (!existing) return refuse("This product no longer exists."_tr);
  }
  if (const ProductCheck checked = check(shopId, draft, existingId); !checked.errors.isEmpty()) {
    return refuse(checked.errors.front());
  }

  Product product;
  if (existing) {
    // Starts from the stored record, so its id, shop, creation time and other values the draft
    // lacks are kept.
    product = *existing;
  } else {
    product.clientId = StockBook::newId(u"pr");
    product.shopId = shopId;
    product.createdAt = Clock::now();
  }
  product.name = draft.name.trimmed();
  product.brand = clean(draft.brand);
  product.barcode = clean(draft.barcode);
  product.sku = clean(draft.sku);
  product.location = clean(draft.location);
  product.notes = clean(draft.notes);
  product.supplierName = clean(draft.supplierName);
  product.compatibility = clean(draft.compatibility);
  product.unit = draft.unit.trimmed().isEmpty() ? defaultUnit : draft.unit.trimmed();
  product.costPrice = draft.costPrice;
  product.retailPrice = draft.retailPrice;
  product.reorderLevel = draft.reorderLevel;
  product.wholesalePrice = draft.wholesalePrice >= 1 ? std::optional(draft.wholesalePrice) : std::nullopt;
  product.warrantyDays = draft.warrantyDays.value_or(0) >= 1 ? draft.warrantyDays : std::nullopt;
  product.isActive = draft.isActive;

  // The product takes the category as `addCategory` returns it, so typing "cables" stores "Cables"
  // when that is listed; a blank one becomes the default.
  store().dovra().commit([&] {
    product.category = addCategory(draft.category).value_or(Product::defaultCategory);
    product.touch();
    products.put(product.clientId, product);
    // An edit ignores the draft's opening stock. The product is put first, as the movement refers
    // to it.
    if (isNew && draft.openingStock > 0) {
      stock_.move(product, movement_kind::opening, draft.openingStock, {.unitPrice = product.costPrice});
    }
  });
  AuditLog::record(isNew ? u"product.create"_s : u"product.edit"_s,
                   (isNew ? u"Added product "_s : u"Edited product "_s) + product.name, product.clientId);
  return products.get(product.clientId);
}

// Takes the highest number in use under the prefix and adds one: with CHG-0001 and CHG-0007 the
// result is CHG-0008, and gaps are not filled. Nothing is reserved, so a second call before a save
// gives the same code.
QString ProductCatalog::nextSku(const QString& shopId, const QString& category) const {
  const QString prefix = prefixFor(category) + u'-';
  const QString from = ProductIndexes::storedKey(shopId, prefix);
  const auto& codes = ProductIndexes::storedSkus(store().box(boxes::products)).entries();
  qint64 highest = 0;
  // The index is ordered, so the shop's codes with this prefix stand together from here and the
  // first key without it ends the walk.
  for (auto it = codes.lower_bound(IndexKey(from)); it != codes.end(); ++it) {
    if (!it->first.isText() || !it->first.text().startsWith(from)) break;
    bool isNumber = false;
    // A code such as CHG-12A has no plain number after the prefix and is passed over.
    const qint64 number = QStringView(it->first.text()).sliced(from.size()).toLongLong(&isNumber, 10);
    if (isNumber) highest = std::max(highest, number);
  }
  return prefix + u"%1"_s.arg(highest + 1, 4, 10, QChar(u'0'));
}

// Counts on from the stored sequence until a code is free in the shop, then stores the last number
// tried, so the next call goes on from there even if this code is never used.
QString ProductCatalog::nextBarcode(const QString& shopId) {
  Box<Value>& settings = store().box(boxes::settings);
  const BoxIndex& taken = ProductIndexes::storedBarcodes(store().box(boxes::products));
  qint64 sequence = sequenceIn(settings.valueOf(setting::productBarcodeSeq.name));
  QString code;
  do {
    ++sequence;
    // Three digits and nine padded ones make the 12 that the check digit needs: sequence 1 gives
    // 200000000001, whose weighted sum is 2 + 3 = 5, so the code is 2000000000015.
    const QString body = u"200"_s + u"%1"_s.arg(sequence, 9, 10, QChar(u'0'));
    code = body + QString::number(ean13CheckDigit(body));
  } while (taken.contains(ProductIndexes::storedKey(shopId, code)));
  Settings(settings).put(setting::productBarcodeSeq, sequence);
  return code;
}

int ProductCatalog::ean13CheckDigit(QStringView code) {
  if (code.size() < 12) throw std::invalid_argument("An EAN-13 code needs 12 digits before its check digit.");
  int sum = 0;
  for (qsizetype i = 0; i < 12; ++i) {
    const QChar digit = code[i];
    if (digit < u'0' || digit > u'9') throw std::invalid_argument("An EAN-13 code holds digits only.");
    sum += (digit.unicode() - u'0') * (i % 2 == 0 ? 1 : 3);
  }
  // The outer remainder turns 10 into 0: a sum of 40 gives 0, one of 37 gives 3.
  return (10 - sum % 10) % 10;
}

Rupees ProductCatalog::priceForMarkup(Rupees cost, double percent) {
  // A whole percent, as the price chips give, is worked out exactly; 162.5 must not come out as 162.49999.
  if (std::floor(percent) == percent && std::abs(percent) < 1e12) {
    return shareOf(cost, 100 + qint64(percent), 100);
  }
  // A fractional percent goes through long double and rounds half away from zero: cost 200 at 12.5
  // gives 225.
  return Rupees(std::llroundl(static_cast<long double>(cost) * (static_cast<long double>(percent) / 100 + 1)));
}

QString ProductCatalog::prefixFor(const QString& category) {
  static const QHash<QString, QString> fixed = {
      {u"Chargers"_s, u"CHG"_s}, {u"Cables"_s, u"CBL"_s},  {u"Handsfree"_s, u"HFR"_s},   {u"Protectors"_s, u"PRT"_s},
      {u"Cases"_s, u"CSE"_s},    {u"Gadgets"_s, u"GDG"_s}, {u"Spare Parts"_s, u"SPR"_s}, {u"Other"_s, u"OTH"_s},
  };
  // Letter case counts here, so "Chargers" gives CHG but "chargers" gives CHA from its letters.
  if (const auto found = fixed.constFind(category); found != fixed.constEnd()) return *found;
  // Letters other than A to Z are dropped: "Power Banks" gives POW, "TV" gives TVX and a name
  // without Latin letters XXX. Categories that share a prefix share one run of numbers in
  // `nextSku`.
  QString letters;
  for (const QChar letter : category.toUpper()) {
    if (letter >= u'A' && letter <= u'Z') letters += letter;
  }
  return letters.size() < 3 ? letters.leftJustified(3, u'X') : letters.first(3);
}

OptionalText ProductCatalog::clean(const OptionalText& text) {
  return trimmedOrNone(text);
}

QStringList ProductCatalog::categories() const {
  QStringList names = CatalogLists::names(store(), signedInShop(), CatalogKind::category);
  const Json older = Settings(store().box(boxes::settings)).get(setting::productCategories);
  for (const Json& element : older) {
    // An element that is no string is taken as its JSON text, so 12 becomes "12", since reading it
    // as a string would throw.
    const QString name = QString::fromStdString(element.is_string() ? element.get<std::string>() : element.dump());
    if (!names.contains(name, Qt::CaseInsensitive)) names.push_back(name);
  }
  return names;
}

// Returns the name to store: none for a blank one, the listed spelling when the name differs from
// it in case alone, else the trimmed text.
OptionalText ProductCatalog::addCategory(const QString& name) {
  const QString trimmed = name.trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  for (const QString& listed : categories()) {
    if (listed.compare(trimmed, Qt::CaseInsensitive) == 0) return listed;
  }
  // Its refusal, if any, is passed over: the name is stored as typed either way.
  (void)CatalogLists::add(store(), sync_, signedInShop(), CatalogKind::category, trimmed);
  return trimmed;
}

}  // namespace kelvaro
