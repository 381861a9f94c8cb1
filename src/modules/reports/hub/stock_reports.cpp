/*
 * Builds the stock tables and holds the day rule and the books that point-in-time reports share.
 * Phones are counted one record at a time and, except in the serial list, grouped by model name,
 * while an accessory's quantity comes from its signed movements. A report fills its rows, with a
 * list of refs in step with them, and then adds up columns by position, so moving a column means
 * changing the numbers given to hubSum. Where cost is shown, row cells, columns and totals are
 * each added under the same permission check and must stay under it together.
 */
#include "modules/reports/hub/stock_reports.h"

#include <map>
#include <ranges>

#include "core/access/access.h"
#include "core/format/date_formatter.h"
#include "l10n/app_trans.h"
#include "modules/products/stock_book.h"
#include "modules/reports/hub/hub_reports.h"
#include "platform/clock.h"
#include "platform/stable_sort.h"

namespace kelvaro {

namespace {

/// The query's category test: phones by their category ("General" when blank), products as stored.
struct CategoryFilter {
  // Folded once, so that a test folds only the category it is given. Empty means no filter.
  QString lowered;

  // A missing category and a blank one both end up as the empty string, and so let everything
  // through.
  explicit CategoryFilter(const HubQuery& query) : lowered(query.category.value_or(QString()).toLower()) {}
  // Case is ignored but the whole word must match: with "Covers" chosen, "covers" passes and
  // "Cover" does not.
  bool passes(const QString& category) const { return lowered.isEmpty() || category.toLower() == lowered; }
};

/// Phone groups keyed by name, in lower-cased name order.
template <class Group>
std::vector<std::pair<QString, Group>> byLoweredName(const QHash<QString, Group>& groups) {
  // The lowered name travels with its group as the sort key, so it is made once per group and not
  // at each comparison.
  std::vector<std::pair<QString, std::pair<QString, Group>>> keyed;
  keyed.reserve(size_t(groups.size()));
  for (auto at = groups.keyValueBegin(); at != groups.keyValueEnd(); ++at) {
    keyed.push_back({at->first.toLower(), {at->first, at->second}});
  }
  std::ranges::sort(keyed, [](const auto& a, const auto& b) {
    // "a1" and "A1" are separate groups with the same key. Comparing the stored names next gives
    // them a fixed order, where the hash order could change from run to run.
    return a.first < b.first || (a.first == b.first && a.second.first < b.second.first);
  });
  std::vector<std::pair<QString, Group>> sorted;
  sorted.reserve(keyed.size());
  for (auto& [lowered, group] : keyed) sorted.push_back(std::move(group));
  return sorted;
}

}  // namespace

std::optional<DateTime> hubAsOfDay(const HubQuery& query) {
  // Today and later days mean now, so the live stock is read. If today is the 10th, an as-of day
  // of the 9th is kept, and the 10th or 11th gives none.
  if (!query.asOf || query.asOf->dayNumber() >= Clock::now().dayNumber()) return std::nullopt;
  return query.asOf->startOfDay();
}

// Leaves the test to StatementBooks, so that the hub and the statements agree on which moments
// belong to a day.
bool hubUpTo(DateTime time, std::optional<DateTime> day) {
  return StatementBooks::upTo(time, day);
}

// The one place here where the snapshot is laid out as books. The helpers below and the statement
// reports go through it, so they work from the same lists.
StatementBooks hubBooks(const HubData& data) {
  return {.shopId = data.shopId(),
          .accounts = data.accounts(),
          .vouchers = data.vouchers(),
          .directory = data.directory(),
          .phones = data.phones(),
          .products = data.products(),
          .movements = data.movements(),
          .expenses = data.expenses(),
          .invoices = data.invoiceRecords()};
}

Records<PhoneRecord> hubPhonesInStock(const HubData& data, std::optional<DateTime> day) {
  return hubBooks(data).phonesInStock(day);
}

std::vector<StockLevel> hubLevels(const HubData& data, std::optional<DateTime> day) {
  return hubBooks(data).levels(day);
}

// Lists phones first, one row per model, then accessories in the order hubLevels gives. A phone
// group is worth the sum of what its phones were bought for; an accessory is worth its quantity
// times the product's cost price.
HubTable stockSummary(const HubData& data, const HubQuery& query) {
  const bool costs = Access::canSeeCost();
  const auto asOf = hubAsOfDay(query);
  const CategoryFilter filter(query);
  struct Group {
    qint64 count = 0;
    qint64 cost = 0;
  };
  QHash<QString, Group> groups;
  for (const auto& phone : hubPhonesInStock(data, asOf)) {
    if (!filter.passes(phone->categoryName())) continue;
    // A name met for the first time gets a zeroed group, and its count is raised at once, so the
    // division by group.count below does not meet zero.
    Group& group = groups[hubPhoneName(*phone)];
    ++group.count;
    group.cost += phone->buyPrice;
  }
  HubTableParts parts{.title = "Stock summary"_tr, .emptyText = "Nothing in stock."_tr};
  parts.subtitle = hubSubtitle(data, query, false);
  if (asOf) parts.subtitle += u"  ·  "_s + "As of"_tr.tr() + u' ' + DateFormatter::toDisplay(*asOf);
  const QString phoneWord = "Phone"_tr;
  for (const auto& [name, group] : byLoweredName(groups)) {
    HubRow row{name, phoneWord, group.count};
    if (costs) {
      // An average, with the remainder dropped by integer division: three phones that cost 100,000
      // together show 33,333 each, while the value column keeps the exact 100,000.
      row.emplace_back(group.cost / group.count);
      row.emplace_back(group.cost);
    }
    parts.rows.push_back(std::move(row));
    // This row stands for a whole model, so it has no single record to open; the empty ref keeps
    // refs in step with rows.
    parts.refs.emplace_back();
  }
  for (const StockLevel& level : hubLevels(data, asOf)) {
    const Product& product = *level.product;
    // Phones were already chosen for being in stock, but a product can stand at zero or below and
    // is listed unless the query asks for stock only.
    if (!filter.passes(product.category) || (query.inStockOnly && level.quantity < 1)) continue;
    HubRow row{product.name, product.category, level.quantity};
    if (costs) {
      row.emplace_back(product.costPrice);
      // A quantity below one is worth nothing, so it cannot pull the stock value down: -2 at 500
      // gives 0 and not -1,000.
      row.emplace_back(level.quantity < 1 ? 0 : level.quantity * product.costPrice);
    }
    parts.rows.push_back(std::move(row));
    parts.refs.emplace_back(HubProductRef{product.clientId});
  }
  parts.columns = {{.label = "Item"_tr, .kind = HubKind::text},
                   {.label = "Category"_tr, .kind = HubKind::text},
                   {.label = "Quantity"_tr, .kind = HubKind::number}};
  const qint64 quantity = hubSum(parts.rows, 2);
  parts.totals = HubTotals{.cells = {QString("Total"_tr), {}, quantity}};
  parts.summary = {{"Items in stock"_tr, QString::number(quantity)}};
  if (costs) {
    parts.columns.push_back({.label = "Cost each"_tr, .kind = HubKind::money});
    parts.columns.push_back({.label = "Stock value"_tr, .kind = HubKind::money});
    const qint64 value = hubSum(parts.rows, 4);
    // Leaves Cost each blank, since a sum of unit costs means nothing, and so puts the value under
    // its own column.
    parts.totals->cells.emplace_back();
    parts.totals->cells.emplace_back(value);
    parts.summary.push_back({"Stock value"_tr, hubMoney(value)});
  }
  return HubTable(std::move(parts));
}

// A phone adds one to each column whose test it meets. With a range from the 5th to the 10th, a
// phone bought on the 3rd and sold on the 7th gives beginning 1, in 0, out 1 and closing 0.
// Accessories reach the same four figures by adding up movements.
HubTable stockDetail(const HubData& data, const HubQuery& query) {
  const bool costs = Access::canSeeCost();
  const CategoryFilter filter(query);
  // Both ends are compared as day numbers, so the time of day plays no part, and an end that is
  // not set leaves its side open.
  const std::optional<qint64> fromDay = query.from ? std::optional(query.from->dayNumber()) : std::nullopt;
  const std::optional<qint64> toDay = query.to ? std::optional(query.to->dayNumber()) : std::nullopt;
  struct Counts {
    qint64 begin = 0;
    qint64 in = 0;
    qint64 out = 0;
    qint64 close = 0;
    qint64 value = 0;
    // The value needs no test, since only a phone that also counts in the closing quantity adds to
    // it. Ins and outs that cancel out still make a row.
    bool isEmpty() const { return begin == 0 && in == 0 && out == 0 && close == 0; }
  };
  QHash<QString, Counts> groups;
  for (const auto& phone : data.phones()) {
    if (!filter.passes(phone->categoryName())) continue;
    // This creates the group even when the phone meets none of the tests below; skipped drops such
    // empty groups later.
    Counts& counts = groups[hubPhoneName(*phone)];
    const qint64 bought = phone->buyDate.dayNumber();
    const std::optional<qint64> sold = phone->sellDate ? std::optional(phone->sellDate->dayNumber()) : std::nullopt;
    // Held when the range opens: bought before the first day and not sold before it. A sale on the
    // first day itself counts here and again as out. Without a first day there is no opening
    // stock.
    if (fromDay && bought < *fromDay && !(sold && *sold < *fromDay)) ++counts.begin;
    if (query.inRange(phone->buyDate)) ++counts.in;
    if (phone->sellDate && query.inRange(*phone->sellDate)) ++counts.out;
    // Held when the last day ends. Without a last day, any phone with a sell date is left out,
    // whatever that date is.
    if ((!toDay || bought <= *toDay) && !(sold && (!toDay || *sold <= *toDay))) {
      ++counts.close;
      counts.value += phone->buyPrice;
    }
  }
  HubTableParts parts{.title = "Stock detail"_tr,
                      .subtitle = hubSubtitle(data, query),
                      .emptyText = "No stock movement in these dates."_tr};
  const QString phoneWord = "Phone"_tr;
  // Shared by phones and accessories. Only an accessory's closing quantity can fall below zero,
  // hence the test for zero or less.
  const auto skipped = [&](const Counts& counts) {
    return (query.inStockOnly && counts.close <= 0) || counts.isEmpty();
  };
  for (const auto& [name, counts] : byLoweredName(groups)) {
    if (skipped(counts)) continue;
    // Phones leave the category blank. The accessory rows below must keep this same cell order,
    // because the sums read places 3 to 7 of both.
    HubRow row{name, phoneWord, QString(), counts.begin, counts.in, counts.out, counts.close};
    if (costs) row.emplace_back(counts.value);
    parts.rows.push_back(std::move(row));
    parts.refs.emplace_back();
  }
  QHash<QString, std::vector<const StockMovement*>> byProduct;
  // Grouped once, so that a product reads its own movements and not the whole list. The pointers
  // are borrowed from the records and must not outlive them.
  for (const auto& movement : data.movements()) byProduct[movement->productId].push_back(movement.get());
  const QString accessory = "Accessory"_tr;
  for (const auto& product : data.products()) {
    if (!filter.passes(product->category)) continue;
    Counts counts;
    // A product without movements gets an empty list here, so its counts stay zero and its row is
    // skipped.
    for (const StockMovement* movement : byProduct.value(product->clientId)) {
      const qint64 day = movement->date.dayNumber();
      // Quantities are signed. Movements of +10 and -3 before the range and -2 and +5 inside it
      // give beginning 7, out 2, in 5 and closing 10.
      if (fromDay && day < *fromDay) counts.begin += movement->quantity;
      if (query.inRange(movement->date)) {
        if (movement->quantity < 0) {
          // Subtracting the negative quantity keeps the out column positive.
          counts.out -= movement->quantity;
        } else {
          counts.in += movement->quantity;
        }
      }
      if (!toDay || day <= *toDay) counts.close += movement->quantity;
    }
    if (skipped(counts)) continue;
    HubRow row{product->name, accessory, product->category, counts.begin, counts.in, counts.out, counts.close};
    // Uses the product's cost price, with nothing for a quantity below one, whereas a phone row
    // carries the buying prices of its own phones.
    if (costs) row.emplace_back(counts.close < 1 ? 0 : counts.close * product->costPrice);
    parts.rows.push_back(std::move(row));
    parts.refs.emplace_back(HubProductRef{product->clientId});
  }
  parts.columns = {
      {.label = "Item"_tr, .kind = HubKind::text},         {.label = "Type"_tr, .kind = HubKind::text},
      {.label = "Category"_tr, .kind = HubKind::text},     {.label = "Beginning qty"_tr, .kind = HubKind::number},
      {.label = "Qty in"_tr, .kind = HubKind::number},     {.label = "Qty out"_tr, .kind = HubKind::number},
      {.label = "Closing qty"_tr, .kind = HubKind::number}};
  const qint64 closing = hubSum(parts.rows, 6);
  parts.totals = HubTotals{
      .cells = {
          QString("Total"_tr), {}, {}, hubSum(parts.rows, 3), hubSum(parts.rows, 4), hubSum(parts.rows, 5), closing}};
  parts.summary = {{"Items"_tr, QString::number(parts.rows.size())}, {"Closing qty"_tr, QString::number(closing)}};
  if (costs) {
    parts.columns.push_back({.label = "Closing value"_tr, .kind = HubKind::money});
    const qint64 value = hubSum(parts.rows, 7);
    parts.totals->cells.emplace_back(value);
    parts.summary.push_back({"Closing value"_tr, hubMoney(value)});
  }
  return HubTable(std::move(parts));
}

HubTable lowStock(const HubData& data, const HubQuery& query) {
  // Levels are read as of now; the query is used only for the subtitle.
  std::vector<StockLevel> levels = hubLevels(data, std::nullopt);
  // Keeps what has run out, with or without a reorder level, and what is at or under a level above
  // zero. With a level of 5, quantities of 0, 3 and 5 stay and 6 goes; with a level of 0, only
  // quantities below 1 stay.
  std::erase_if(levels, [](const StockLevel& level) {
    const qint64 reorder = level.product->reorderLevel;
    return !(level.quantity < 1 || (reorder > 0 && level.quantity > 0 && level.quantity <= reorder));
  });
  // Being stable, the sort leaves products of equal quantity in the name order of hubLevels.
  stableSort(levels, [](const StockLevel& a, const StockLevel& b) { return a.quantity < b.quantity; });
  const QString low = "Low stock"_tr;
  const QString out = "Out of stock"_tr;
  HubTableParts parts{.title = "Low stock"_tr,
                      .subtitle = hubSubtitle(data, query, false),
                      .columns = {{.label = "Item"_tr, .kind = HubKind::text},
                                  {.label = "Supplier"_tr, .kind = HubKind::text},
                                  {.label = "Quantity"_tr, .kind = HubKind::number},
                                  {.label = "Reorder level"_tr, .kind = HubKind::number},
                                  {.label = "Status"_tr, .kind = HubKind::text}},
                      .emptyText = "Nothing is running low."_tr};
  for (const StockLevel& level : levels) {
    const Product& product = *level.product;
    parts.rows.push_back({product.name, product.supplierName.value_or(QString()), level.quantity,
                          qint64{product.reorderLevel}, level.quantity > 0 ? low : out});
    parts.refs.emplace_back(HubProductRef{product.clientId});
  }
  parts.summary = {{"To reorder"_tr, QString::number(parts.rows.size())}};
  return HubTable(std::move(parts));
}

HubTable itemSerial(const HubData& data, const HubQuery& query) {
  const bool costs = Access::canSeeCost();
  const CategoryFilter filter(query);
  Records<PhoneRecord> phones;
  for (const auto& phone : data.phones()) {
    if (!filter.passes(phone->categoryName()) || (query.inStockOnly && phone->sellDate)) continue;
    // Either date is enough, so a phone bought before the range and sold inside it is listed, and
    // one with both dates inside is still listed once.
    if (query.inRange(phone->buyDate) || (phone->sellDate && query.inRange(*phone->sellDate))) phones.push_back(phone);
  }
  // Phones with the same buying date keep the snapshot's order.
  stableSort(phones, [](const auto& a, const auto& b) { return a->buyDate > b->buyDate; });

  const QString returned = "Returned"_tr;
  const QString inStock = "In stock"_tr;
  const QString qist = "Qist"_tr;
  const QString sold = "Sold"_tr;
  HubTableParts parts{
      .title = "Item serial report"_tr, .subtitle = hubSubtitle(data, query), .emptyText = "No phones match."_tr};
  qint64 unsold = 0;
  for (const auto& phone : phones) {
    // The main IMEI comes first and is not repeated: a phone with main number A and the list A,
    // blank, B shows "A / B".
    QStringList imeis{phone->imei};
    for (const QString& other : phone->imeis) {
      if (!other.isEmpty() && other != phone->imei) imeis.append(other);
    }
    // The return mark is looked at only when there is no sell date; with one, the choice is
    // between Qist and Sold.
    const QString status =
        !phone->sellDate ? (phone->isReturned ? returned : inStock) : (phone->isInstallment ? qist : sold);
    HubRow row{imeis.join(u" / "_s), hubPhoneName(*phone), status, phone->buyDate, phone->sellerName};
    if (costs) row.emplace_back(phone->buyPrice);
    // An empty cell, and not a zero, stands for a sale that has not happened; the price and profit
    // below follow the same idea.
    row.push_back(phone->sellDate ? HubCell(*phone->sellDate) : HubCell());
    row.emplace_back(phone->buyerName.value_or(QString()));
    row.push_back(phone->sellPrice ? HubCell(*phone->sellPrice) : HubCell());
    if (costs) row.push_back(phone->sellDate ? HubCell(phone->profit()) : HubCell());
    parts.rows.push_back(std::move(row));
    parts.refs.emplace_back(HubPhoneRef{phone->clientId});
    if (!phone->sellDate) ++unsold;
  }
  parts.columns = {{.label = "IMEI"_tr, .kind = HubKind::text},
                   {.label = "Item"_tr, .kind = HubKind::text},
                   {.label = "Status"_tr, .kind = HubKind::text},
                   {.label = "Bought"_tr, .kind = HubKind::date},
                   {.label = "Supplier"_tr, .kind = HubKind::text}};
  parts.totals = HubTotals{.cells = {QString("Total"_tr), {}, {}, {}, {}}};
  // From here columns and total cells are appended side by side, in the order the row cells were
  // made. One added to only one of them would shift everything after it.
  auto& totals = parts.totals->cells;
  if (costs) {
    parts.columns.push_back({.label = "Buy price"_tr, .kind = HubKind::money});
    totals.emplace_back(hubSum(parts.rows, 5));
  }
  // The place of the Sold date, which the optional Buy price pushes one to the right. With costs
  // the sale price is at 8 and the profit at 9; without them the sale price is at 7.
  const int first = costs ? 6 : 5;
  parts.columns.push_back({.label = "Sold"_tr, .kind = HubKind::date});
  parts.columns.push_back({.label = "Customer"_tr, .kind = HubKind::text});
  parts.columns.push_back({.label = "Sale price"_tr, .kind = HubKind::money});
  totals.emplace_back();
  totals.emplace_back();
  totals.emplace_back(hubSum(parts.rows, first + 2));
  if (costs) {
    parts.columns.push_back({.label = "Profit"_tr, .kind = HubKind::money});
    totals.emplace_back(hubSum(parts.rows, first + 3));
  }
  const auto count = static_cast<qint64>(parts.rows.size());
  // Sold is what remains after the unsold, so the two add up to Phones: 12 phones with 5 unsold
  // show 7 sold.
  parts.summary = {{"Phones"_tr, QString::number(count)},
                   {"In stock"_tr, QString::number(unsold)},
                   {"Sold"_tr, QString::number(count - unsold)}};
  return HubTable(std::move(parts));
}

}  // namespace kelvaro
