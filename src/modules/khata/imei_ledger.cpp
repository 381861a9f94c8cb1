/*
 * Works out where a phone stands in the shop by searching its purchase records for an IMEI.
 * recordsFor narrows the records to one shop and one IMEI and sorts them by purchase; check and
 * journey rely on that order, check taking the last match as the latest. checkIn first shortens
 * the list through the box's IMEI index, while stockConflicts makes its own single pass over the
 * records it is given. IMEIs are reduced to their digits before records are compared.
 */
#include "modules/khata/imei_ledger.h"

#include <QSet>
#include <algorithm>
#include <ranges>

#include "data/record_indexes.h"
#include "platform/stable_sort.h"

namespace kelvaro {
namespace {

// The sell date alone decides; the returned flag and the sell price play no part.
bool isSold(const PhoneRecord& phone) {
  return phone.sellDate.has_value();
}

bool inShop(const PhoneRecord& phone, const QString& shopId) {
  return shopId.isEmpty() || phone.shopId == shopId;
}

// Two purchases with the same buy date fall back on creation time, so the last element is still
// the later one entered.
void sortByPurchase(Records<PhoneRecord>& records) {
  stableSort(records, [](const Shared<PhoneRecord>& a, const Shared<PhoneRecord>& b) {
    if (a->buyDate != b->buyDate) return a->buyDate < b->buyDate;
    return a->createdAt < b->createdAt;
  });
}

/// The offered seller is known, the last buyer is known, and the two are not the same person.
bool offeredByAnother(const PhoneRecord& sold, const ImeiOffer& offer) {
  const QString offeredPhone = orEmpty(offer.sellerPhone).trimmed();
  const QString offeredName = orEmpty(offer.sellerName).trimmed().toLower();
  const QString buyerPhone = orEmpty(sold.buyerPhone).trimmed();
  const QString buyerName = orEmpty(sold.buyerName).trimmed().toLower();
  // With nothing known on either side there is nothing to compare, so no mismatch is reported.
  // This also keeps two blanks from counting as a match.
  if (offeredPhone.isEmpty() && offeredName.isEmpty()) return false;
  if (buyerPhone.isEmpty() && buyerName.isEmpty()) return false;
  // One matching field is enough: the same phone number under another spelling of the name is
  // still the same person.
  const bool samePerson =
      (!offeredPhone.isEmpty() && offeredPhone == buyerPhone) || (!offeredName.isEmpty() && offeredName == buyerName);
  return !samePerson;
}

}  // namespace

QString ImeiLedger::normalize(QStringView text) {
  return digitsOf(text);
}

bool ImeiLedger::isWellFormed(QStringView text) {
  return text.size() == 15 && std::ranges::all_of(text, [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool ImeiLedger::luhnOk(QStringView text) {
  if (!isWellFormed(text)) return false;
  int sum = 0;
  for (int i = 0; i < 15; ++i) {
    // Counts from the right, so i = 0 is the check digit and is not doubled. isWellFormed has
    // ruled out other characters, so the subtraction gives 0 to 9.
    int digit = text[14 - i].unicode() - u'0';
    if (i % 2 == 1) {
      digit *= 2;
      // Taking 9 off equals adding the two digits of the product: 7 doubles to 14, and 14 - 9 = 5
      // = 1 + 4.
      if (digit > 9) digit -= 9;
    }
    sum += digit;
  }
  return sum % 10 == 0;
}

bool ImeiLedger::carries(const PhoneRecord& phone, const QString& normalizedImei) {
  if (normalize(phone.imei) == normalizedImei) return true;
  return std::ranges::any_of(phone.imeis, [&](const QString& imei) { return normalize(imei) == normalizedImei; });
}

Records<PhoneRecord> ImeiLedger::recordsFor(const Records<PhoneRecord>& phones, QStringView imei, const QString& shopId,
                                            const ImeiScope& scope) {
  const QString digits = normalize(imei);
  Records<PhoneRecord> found;
  // An empty string would otherwise match each record whose own IMEI has no digits.
  if (digits.isEmpty()) return found;
  for (const Shared<PhoneRecord>& phone : phones) {
    if (!inShop(*phone, shopId)) continue;
    if (!scope.includeDeleted && phone->isDeleted) continue;
    if (scope.exceptId && phone->clientId == *scope.exceptId) continue;
    if (carries(*phone, digits)) found.push_back(phone);
  }
  sortByPurchase(found);
  return found;
}

ImeiState ImeiLedger::stateOf(const Records<PhoneRecord>& live) {
  // Must come first: any_of over an empty list is false, which would read as withCustomer.
  if (live.empty()) return ImeiState::neverSeen;
  const bool anyUnsold = std::ranges::any_of(live, [](const Shared<PhoneRecord>& phone) { return !isSold(*phone); });
  return anyUnsold ? ImeiState::inStock : ImeiState::withCustomer;
}

ImeiVerdict ImeiLedger::check(const Records<PhoneRecord>& phones, QStringView imei, const QString& shopId,
                              const ImeiOffer& offer) {
  ImeiVerdict verdict;
  verdict.imei = normalize(imei);
  // Deleted records are fetched as well, since only they tell a phone that is gone from one never
  // seen. The live list is picked from this sorted one and so keeps its order.
  const Records<PhoneRecord> all =
      recordsFor(phones, imei, shopId, {.exceptId = offer.exceptId, .includeDeleted = true});
  for (const Shared<PhoneRecord>& phone : all) {
    if (!phone->isDeleted) verdict.live.push_back(phone);
  }
  verdict.state = stateOf(verdict.live);
  if (verdict.state == ImeiState::neverSeen && !all.empty()) verdict.state = ImeiState::gone;

  switch (verdict.state) {
    case ImeiState::inStock: {
      // Searches from the newest purchase back. The state guarantees an unsold record, so the
      // iterator can be dereferenced without a check.
      const auto unsold = std::ranges::find_if(verdict.live | std::views::reverse,
                                               [](const Shared<PhoneRecord>& phone) { return !isSold(*phone); });
      verdict.record = *unsold;
      break;
    }
    case ImeiState::withCustomer:
      verdict.record = verdict.live.back();
      break;
    case ImeiState::gone:
      verdict.record = all.back();
      break;
    case ImeiState::neverSeen:
      break;
  }

  // Both flags speak of the last buyer, so they stay false in the other states, where the record
  // may be unsold, deleted or null.
  if (verdict.state == ImeiState::withCustomer) {
    verdict.owesOnQist = verdict.record->isInstallment && !verdict.record->isFullyPaid();
    verdict.otherSeller = offeredByAnother(*verdict.record, offer);
  }
  // Set whatever the state is. A number of another length, such as 14 digits, is not flagged.
  verdict.checkDigitBad = isWellFormed(verdict.imei) && !luhnOk(verdict.imei);
  return verdict;
}

ImeiVerdict ImeiLedger::checkIn(Box<PhoneRecord>& phones, QStringView imei, const QString& shopId,
                                const ImeiOffer& offer) {
  return check(carriersIn(phones, imei), imei, shopId, offer);
}

StockConflicts ImeiLedger::stockConflicts(const Records<PhoneRecord>& phones, const QString& shopId) {
  StockConflicts groups;
  // Maps an IMEI to its index in the groups. An index stays valid when the vector grows, and the
  // vector keeps the order of first meeting.
  QHash<QString, qsizetype> positions;
  for (const Shared<PhoneRecord>& phone : phones) {
    if (phone->isDeleted || isSold(*phone) || !inShop(*phone, shopId)) continue;
    // Fresh for each phone: one that repeats its main IMEI among the others must not be listed
    // twice and so conflict with itself.
    QSet<QString> seen;
    const auto add = [&](const QString& raw) {
      const QString imei = normalize(raw);
      if (imei.isEmpty() || seen.contains(imei)) return;
      seen.insert(imei);
      auto position = positions.constFind(imei);
      if (position == positions.cend()) {
        position = positions.insert(imei, qsizetype(groups.size()));
        groups.emplace_back(imei, Records<PhoneRecord>());
      }
      groups[size_t(*position)].second.push_back(phone);
    };
    add(phone->imei);
    for (const QString& imei : phone->imeis) add(imei);
  }
  // Until here each IMEI in stock has a group, even with one phone. Two records that share the
  // same two IMEIs leave two groups, one for each number.
  std::erase_if(groups, [](const auto& group) { return group.second.size() < 2; });
  return groups;
}

std::vector<ImeiEvent> ImeiLedger::journey(const Records<PhoneRecord>& phones, QStringView imei,
                                           const QString& shopId) {
  std::vector<ImeiEvent> events;
  const Records<PhoneRecord> records = recordsFor(phones, imei, shopId);
  for (size_t i = 0; i < records.size(); ++i) {
    const Shared<PhoneRecord>& phone = records[i];
    events.push_back({.date = phone->buyDate,
                      .label = i == 0 ? u"Bought"_s : u"Bought back"_s,
                      .party = phone->sellerName.isEmpty() ? OptionalText() : OptionalText(phone->sellerName),
                      .amount = phone->buyPrice,
                      .record = phone});
    if (phone->sellDate) {
      events.push_back({.date = *phone->sellDate,
                        .label = u"Sold"_s,
                        .party = phone->buyerName,
                        .amount = phone->sellPrice,
                        .record = phone});
    }
    if (phone->isReturned && phone->returnDate) {
      events.push_back({.date = *phone->returnDate,
                        .label = u"Returned by customer"_s,
                        .party = phone->buyerName,
                        .amount = std::nullopt,
                        .record = phone});
    }
  }
  // The stable sort keeps the order of insertion on equal dates, so a phone bought and sold at the
  // same moment still shows the purchase first.
  stableSort(events, [](const ImeiEvent& a, const ImeiEvent& b) { return a.date < b.date; });
  return events;
}

Records<PhoneRecord> ImeiLedger::carriersIn(Box<PhoneRecord>& phones, QStringView imei) {
  const QString digits = normalize(imei);
  if (digits.isEmpty()) return {};
  return recordsAt(phones, record_index::phonesByImei(phones).find(digits));
}

}  // namespace kelvaro
