/*
 * Builds the customer price list: it filters the stock down to unsold, priced phones, groups them
 * by brand and prints one table for each group. The filter and the count of unpriced phones share
 * one test for being in stock, so the note at the end speaks of the same stock as the tables.
 * Groups hold pointers into the filtered list, which has to stay alive and unchanged until the
 * tables are made.
 */
#include "documents/stock/price_list_document.h"

#include "core/format/labels.h"
#include "core/format/pkr_formatter.h"
#include "documents/builder/document.h"
#include "documents/builder/table.h"
#include "l10n/app_localizer.h"
#include "platform/stable_sort.h"
#include "platform/text.h"

namespace kelvaro::documents {
namespace {

// Says nothing about the price: priceListPhones and unpricedCount each add their own price test,
// above 0 and below 1, which with whole rupees puts each listable phone in exactly one of the two.
bool listable(const PhoneRecord& phone) {
  return !phone.isDeleted && !phone.sellDate;
}

// The pointers belong to the vector given to groupsOf; copying a group does not copy its phones.
struct BrandGroup {
  QString key;
  std::vector<const PhoneRecord*> phones;
};

// Makes one pass to collect the groups and then sorts them. The hash holds positions instead of
// pointers, because adding a group can move the earlier ones in memory.
std::vector<BrandGroup> groupsOf(const std::vector<PhoneRecord>& phones) {
  std::vector<BrandGroup> groups;
  QHash<QString, std::size_t> index;
  for (const auto& phone : phones) {
    const QString brand = phone.brand.trimmed();
    // Phones with a blank brand share the key "Other", which is sorted among the brand names like
    // any other key and is not held back to the end.
    const QString key = brand.isEmpty() ? u"Other"_s : brand;
    auto found = index.constFind(key);
    if (found == index.constEnd()) {
      // The size is read before the push, so it is the position the new group is about to take.
      found = index.insert(key, groups.size());
      groups.push_back({key, {}});
    }
    groups[*found].phones.push_back(&phone);
  }
  // Sorting ignores case, and being stable it keeps groups with equal lower-case keys in the order
  // they were first seen; phones of the same model likewise keep their list order.
  stableSort(groups.begin(), groups.end(),
             [](const BrandGroup& a, const BrandGroup& b) { return a.key.toLower() < b.key.toLower(); });
  for (auto& group : groups) {
    stableSort(group.phones.begin(), group.phones.end(),
               [](const PhoneRecord* a, const PhoneRecord* b) { return a->model.toLower() < b->model.toLower(); });
  }
  return groups;
}

QString memoryOf(const PhoneRecord& phone) {
  QStringList parts;
  for (const auto& part : {phone.ram, phone.storage}) {
    if (part && !part->trimmed().isEmpty()) parts << part->trimmed();
  }
  // One known part stands alone without a slash, as in "128GB"; both give "8GB / 128GB".
  return parts.isEmpty() ? u"-"_s : parts.join(u" / "_s);
}

BlockPtr brandTable(const BrandGroup& group) {
  TableContent content;
  const auto right = Qt::AlignRight;
  // The weights add up to 7.8, so the model column gets 3.2 of that, about 41% of the width.
  content.columns = {
      {Width::weight(3.2)}, {Width::weight(1.6)}, {Width::weight(1.4)}, {Width::weight(1.6), right, right}};
  content.heading = {u"Model"_s, u"RAM / Storage"_s, u"Condition"_s, u"Price (PKR)"_s};
  content.style.heading = {.size = 8.5, .bold = true, .color = colours::grey};
  content.style.headingFill = colours::lightBlue;
  content.style.body = {.size = 10};
  content.style.padding = QMarginsF(6, 5, 6, 5);
  content.style.gridWidth = 1;
  for (const auto* phone : group.phones) {
    const QString colour = phone->color.value_or(QString());
    content.rows.push_back({{colour.isEmpty() ? phone->model : phone->model + u" ("_s + colour + u')'},
                            {memoryOf(*phone)},
                            {AppLocalizer::inEnglish([&] { return conditionLabel(phone->condition); })},
                            {PkrFormatter::grouped(phone->retailPrice.value_or(0))}});
  }
  return table(std::move(content));
}

}  // namespace

std::vector<PhoneRecord> priceListPhones(const std::vector<PhoneRecord>& phones) {
  std::vector<PhoneRecord> listed;
  for (const auto& phone : phones) {
    if (listable(phone) && phone.retailPrice.value_or(0) > 0) listed.push_back(phone);
  }
  return listed;
}

qint64 unpricedCount(const std::vector<PhoneRecord>& phones) {
  return std::ranges::count_if(phones,
                               [](const PhoneRecord& p) { return listable(p) && p.retailPrice.value_or(0) < 1; });
}

QByteArray buildPriceListPdf(const std::vector<PhoneRecord>& phones, const ShopBlock& shop, QDate today) {
  const auto listed = priceListPhones(phones);
  // Counted from the full input, because the filtered list has already lost the unpriced phones.
  const auto unpriced = unpricedCount(phones);
  Document document(PageFormat::a4());
  document.setTitle(u"Price List"_s);
  document.add(shopBand({.name = shop.name,
                         .nameSize = 20,
                         .details = {joinedDetails({shop.phone, shop.city})},
                         .title = u"PRICE LIST"_s,
                         .titleSize = 14,
                         .titleLines = {today.toString(u"dd/MM/yyyy"_s),
                                        QString::number(listed.size()) +
                                            (listed.size() == 1 ? u" phone in stock"_s : u" phones in stock"_s)}}));
  document.add(spacer(14));
  const TextStyle note{.size = 8.5, .color = colours::grey};
  // With nothing to list, the heading still prints "0 phones in stock" and the loop below adds
  // nothing.
  if (listed.empty()) {
    document.add(box(text(u"No priced phones in stock. Add a retail price to a phone to list it here."_s,
                          {.size = 11, .color = colours::grey, .align = Qt::AlignHCenter}),
                     {.padding = QMarginsF(0, 30, 0, 30)}));
  }
  for (const auto& group : groupsOf(listed)) {
    document.add(box(text(group.key.toUpper(), {.size = 11, .bold = true, .color = colours::blue}),
                     {.padding = QMarginsF(0, 8, 0, 4)}));
    document.add(brandTable(group));
  }
  if (unpriced > 0) {
    // The first arg fills the count, the second fills the plural and the verb together: 1 gives "1
    // in-stock phone without a price is not listed.", 3 gives "3 in-stock phones without a price
    // are not listed."
    document.add(spacer(14));
    document.add(text(u"%1 in-stock phone%2 without a price %3 not listed."_s.arg(unpriced).arg(
                          unpriced == 1 ? u""_s : u"s"_s, unpriced == 1 ? u"is"_s : u"are"_s),
                      note));
  }
  document.add(spacer(10));
  document.add(
      text(u"Prices may change without notice. Subject to availability."_s, {.size = 8, .color = colours::grey}));
  document.setFooter([](int page, int pages) { return pageFooter(u"Page %1 of %2"_s.arg(page).arg(pages)); });
  return document.toPdf();
}

QString priceListFileName(QDate today) {
  // The date goes in with slashes, which cannot stay in a file name; cleanFileName has to run on
  // the finished name to replace them.
  return cleanFileName(u"Kelvaro_PriceList_"_s + today.toString(u"dd/MM/yyyy"_s) + u".pdf"_s);
}

}  // namespace kelvaro::documents
