/*
 * Ranks phones by model or brand and follows one of them month by month. groupsOf makes a single
 * pass over the phones and sorts the groups; build turns them into a table with totals and a
 * summary, and ranked into plain figures, so both share one order. Each table row carries a
 * reference with its group's key, and trend compares that key with keyOf for each phone to find
 * the same phones again. Purchases count by buy date and sales by sell date, so one phone can
 * count in two periods.
 */
#include "modules/reports/hub/best_sellers.h"

#include <limits>
#include <utility>

#include "l10n/app_trans.h"
#include "modules/reports/hub/hub_reports.h"
#include "platform/clock.h"
#include "platform/stable_sort.h"

namespace kelvaro {

namespace {

bool byBrandOf(const QString& grouping) {
  return grouping == u"brand"_s;
}

// A missing or empty category lets each phone through; otherwise names are compared without regard
// to case.
bool inCategory(const PhoneRecord& phone, const HubQuery& query) {
  return !query.category || query.category->isEmpty() || phone.categoryName().toLower() == query.category->toLower();
}

DateTime monthOf(DateTime time) {
  return DateTime::local(time.year(), time.month(), 1);
}

DateTime monthsAfter(DateTime month, int count) {
  // Counts months from year 0, so that steps cross years by plain arithmetic. March 2026 less 11
  // is 24314 - 11 = 24303, which is year 2025 with remainder 3, April.
  const int index = month.year() * 12 + (month.month() - 1) + count;
  return DateTime::local(index / 12, index % 12 + 1, 1);
}

int monthIndex(DateTime time) {
  return time.year() * 12 + (time.month() - 1);
}

}  // namespace

// Both groupsOf and trend depend on this key: a change to it must reach both, or a row's reference
// finds no phones.
QString BestSellers::keyOf(const PhoneRecord& phone, bool byBrand) {
  return byBrand ? phone.brand.trimmed().toLower() : (phone.brand.trimmed() + u' ' + phone.model.trimmed()).toLower();
}

QString BestSellers::labelOf(const PhoneRecord& phone, bool byBrand) {
  return byBrand ? phone.brand.trimmed() : hubPhoneName(phone);
}

std::vector<BestSellers::Group> BestSellers::groupsOf(const HubData& data, const HubQuery& query, bool byBrand) {
  std::vector<Group> groups;
  // Holds positions in groups, not pointers, because push_back can move the elements.
  QHash<QString, std::size_t> groupOf;
  // A shop has a few hundred brands and models among many phones: each brand and model as typed is keyed once.
  constexpr std::size_t noGroup = std::numeric_limits<std::size_t>::max();
  QHash<std::pair<QString, QString>, std::size_t> groupOfTyped;
  for (const auto& phone : data.phones()) {
    if (!inCategory(*phone, query)) continue;
    // By brand the model is left out of the pair, so all models typed under one brand spelling
    // share an entry.
    const std::pair typed(phone->brand, byBrand ? QString() : phone->model);
    auto typedAt = groupOfTyped.constFind(typed);
    if (typedAt == groupOfTyped.cend()) {
      const QString key = keyOf(*phone, byBrand);
      std::size_t at = noGroup;
      // By model the key of a phone with neither brand nor model is a single blank, hence the
      // trim. Such phones are remembered as noGroup and left out of the report.
      if (!key.trimmed().isEmpty()) {
        auto found = groupOf.constFind(key);
        if (found == groupOf.cend()) {
          found = groupOf.insert(key, groups.size());
          // The label and brand are spelled as on the first phone met with this key.
          groups.push_back({.key = key, .label = labelOf(*phone, byBrand), .brand = phone->brand.trimmed()});
        }
        at = *found;
      }
      typedAt = groupOfTyped.insert(typed, at);
    }
    if (*typedAt == noGroup) continue;
    Group& group = groups[*typedAt];
    // The three tests are independent: a phone bought before the range and sold within it adds to
    // sold but not to bought.
    if (query.inRange(phone->buyDate)) {
      group.bought += 1;
      group.boughtAmount += phone->buyPrice;
    }
    if (phone->sellDate) {
      if (query.inRange(*phone->sellDate)) {
        // A sale without a price counts as 0: a phone bought for 20,000 then adds one unit, no
        // sales and a profit of -20,000.
        const qint64 price = phone->sellPrice.value_or(0);
        group.sold += 1;
        group.sales += price;
        group.profit += price - phone->buyPrice;
      }
    } else {
      // Having no sell date is the whole test, so stock is counted whatever the range.
      group.inStock += 1;
    }
  }
  stableSort(groups,
             [](const Group& a, const Group& b) { return a.sold != b.sold ? a.sold > b.sold : a.profit > b.profit; });
  return groups;
}

HubTable BestSellers::build(const HubData& data, const HubQuery& query) {
  // Any grouping other than "brand" means by model.
  const bool byBrand = byBrandOf(query.grouping);
  const auto groups = groupsOf(data, query, byBrand);
  const QString brand = "Brand"_tr;

  HubTableParts parts{.title = byBrand ? "Best selling brands"_tr : "Best selling models"_tr,
                      .subtitle = hubSubtitle(data, query),
                      .emptyText = "No phones bought or sold in these dates."_tr};
  parts.columns.push_back({.label = u"#"_s, .kind = HubKind::number});
  parts.columns.push_back({.label = byBrand ? brand : QString("Model"_tr), .kind = HubKind::text});
  if (!byBrand) parts.columns.push_back({.label = brand, .kind = HubKind::text});
  for (const auto& [label, kind] : {std::pair{"Units sold"_tr.tr(), HubKind::number},
                                    {"Sale amount"_tr.tr(), HubKind::money},
                                    {"Profit"_tr.tr(), HubKind::money},
                                    {"Margin"_tr.tr(), HubKind::text},
                                    {"Units bought"_tr.tr(), HubKind::number},
                                    {"Purchase amount"_tr.tr(), HubKind::money},
                                    {"In stock"_tr.tr(), HubKind::number}}) {
    parts.columns.push_back({.label = label, .kind = kind});
  }

  const QString grouping = byBrand ? u"brand"_s : u"model"_s;
  // The cells must line up with the columns: a blank under the number, the word, and by model
  // another blank under the brand. The margin has no total and stays blank too.
  HubTotals totals{.cells = {{}, QString("Total"_tr)}};
  if (!byBrand) totals.cells.emplace_back();
  qint64 sold = 0, sales = 0, profit = 0, bought = 0, boughtAmount = 0, inStock = 0;
  qint64 number = 0;
  for (const Group& group : groups) {
    HubRow row{++number, group.label};
    if (!byBrand) row.emplace_back(group.brand);
    // Without sales the margin cell is left blank.
    const auto margin = group.sales == 0 ? std::nullopt : hubPercent(group.profit, group.sales);
    row.insert(row.end(), {group.sold, group.sales, group.profit, margin ? QString::number(*margin) + u'%' : QString(),
                           group.bought, group.boughtAmount, group.inStock});
    parts.rows.push_back(std::move(row));
    // Added together with the row, so that refs and rows keep the same positions.
    parts.refs.emplace_back(BestSellerRef{.grouping = grouping, .label = group.label, .key = group.key});
    sold += group.sold;
    sales += group.sales;
    profit += group.profit;
    bought += group.bought;
    boughtAmount += group.boughtAmount;
    inStock += group.inStock;
  }
  totals.cells.insert(totals.cells.end(), {sold, sales, profit, {}, bought, boughtAmount, inStock});
  parts.totals = std::move(totals);

  const auto top = [&](qint64 Group::* figure, const QString& prefix) -> QString {
    const Group* best = nullptr;
    for (const Group& group : groups) {
      // The strict comparison keeps the earlier group on a tie, which is the one higher in the
      // table.
      if (!best || group.*figure > best->*figure) best = &group;
    }
    // With no groups, or when the best figure is zero or a loss, the summary shows a dash.
    if (!best || best->*figure <= 0) return u"-"_s;
    const auto first = std::ranges::find(groups, best->label, &Group::label);
    return best->label + u" ("_s + prefix + hubNumber((*first).*figure) + u')';
  };
  parts.summary = {{"Most sold"_tr, top(&Group::sold, {})},
                   {"Most profitable"_tr, top(&Group::profit, u"PKR "_s)},
                   {"Most bought"_tr, top(&Group::bought, {})}};
  return HubTable(std::move(parts));
}

std::vector<BestSellerRank> BestSellers::ranked(const HubData& data, const HubQuery& query) {
  std::vector<BestSellerRank> ranks;
  for (const Group& group : groupsOf(data, query, byBrandOf(query.grouping))) {
    ranks.push_back({.label = group.label,
                     .sold = group.sold,
                     .sales = group.sales,
                     .profit = group.profit,
                     .bought = group.bought,
                     .boughtAmount = group.boughtAmount});
  }
  return ranks;
}

std::vector<DateTime> BestSellers::months(const HubQuery& query) {
  const DateTime end = monthOf(query.to.value_or(Clock::now()));
  // Counting the end month this makes twelve. For an end of March 2026 the start is April 2025; an
  // earlier `from` moves it back, and the next limit stops it at April 2023, 36 months in all. A
  // `from` later than that start changes nothing, so a range of two days still gives twelve
  // months.
  DateTime start = monthsAfter(end, -11);
  if (query.from && monthOf(*query.from) < start) start = monthOf(*query.from);
  start = std::max(start, monthsAfter(end, -35));
  std::vector<DateTime> months;
  for (DateTime month = start; month <= end; month = monthsAfter(month, 1)) months.push_back(month);
  return months;
}

std::vector<BestSellerMonth> BestSellers::trend(const HubData& data, const HubQuery& query, const BestSellerRef& ref) {
  const bool byBrand = byBrandOf(ref.grouping);
  std::vector<BestSellerMonth> series;
  for (const DateTime month : months(query)) series.push_back({.month = month});
  if (series.empty()) return series;
  const int first = monthIndex(series.front().month);
  // The months are consecutive, so the distance from the first is the position in the series: with
  // April 2025 first, June 2025 is at 2. Times outside the series give null and are not counted.
  const auto monthAt = [&](DateTime time) -> BestSellerMonth* {
    const int at = monthIndex(time) - first;
    return at >= 0 && at < static_cast<int>(series.size()) ? &series[at] : nullptr;
  };
  for (const auto& phone : data.phones()) {
    // The category is applied here as in groupsOf, so that the trend follows the same phones as
    // its row.
    if (keyOf(*phone, byBrand) != ref.key || !inCategory(*phone, query)) continue;
    if (auto* month = monthAt(phone->buyDate)) {
      month->bought += 1;
      month->boughtAmount += phone->buyPrice;
    }
    if (phone->sellDate) {
      if (auto* month = monthAt(*phone->sellDate)) {
        const qint64 price = phone->sellPrice.value_or(0);
        month->sold += 1;
        month->sales += price;
        // Profit falls wholly in the month of sale. A phone bought in January for 20,000 and sold
        // in March for 25,000 adds a purchase to January and a profit of 5,000 to March.
        month->profit += price - phone->buyPrice;
      }
    }
  }
  return series;
}

}  // namespace kelvaro
