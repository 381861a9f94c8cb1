#include "modules/khata/phone_search.h"

#include <QRegularExpression>
#include <algorithm>
#include <utility>
#include <vector>

#include "modules/khata/imei_ledger.h"
#include "platform/stable_sort.h"

namespace kelvaro {
namespace {

bool isAsciiDigit(QChar c) {
  return c >= u'0' && c <= u'9';
}

bool isNumber(const QString& word) {
  return !word.isEmpty() && std::ranges::all_of(word, isAsciiDigit);
}

bool hasDigit(const QString& word) {
  return std::ranges::any_of(word, isAsciiDigit);
}

QStringList wordsOf(QStringView search) {
  static const QRegularExpression separators(u"[\\s\\-./,:;]+"_s);
  static const QStringList ignored = {u"imei"_s, u"imei1"_s, u"imei2"_s, u"imei:"_s, u"imei1:"_s, u"imei2:"_s};
  QStringList words;
  for (const QString& word : search.toString().toLower().split(separators, Qt::SkipEmptyParts)) {
    if (!ignored.contains(word)) words.append(word);
  }
  return words;
}

/// The word stands in the haystack with no digit right before or after it.
bool wholeNumber(const QString& haystack, const QString& word) {
  for (qsizetype at = haystack.indexOf(word); at >= 0; at = haystack.indexOf(word, at + 1)) {
    const qsizetype end = at + word.size();
    const bool digitBefore = at > 0 && isAsciiDigit(haystack[at - 1]);
    const bool digitAfter = end < haystack.size() && isAsciiDigit(haystack[end]);
    if (!digitBefore && !digitAfter) return true;
  }
  return false;
}

bool namesMatch(const QString& haystack, const QString& word) {
  return hasDigit(word) ? wholeNumber(haystack, word) : haystack.contains(word);
}

bool anyContains(const QStringList& texts, const QString& part) {
  return std::ranges::any_of(texts, [&](const QString& text) { return text.contains(part); });
}

/// The words written together when every one is a number, else empty.
QString joinedNumber(const QStringList& words) {
  if (words.isEmpty() || !std::ranges::all_of(words, isNumber)) return {};
  return words.join(QString());
}

/// The phones, among `phones`, with an IMEI that `fits` the digits; the one found, or null when none or several.
template <class Fits>
std::pair<Shared<PhoneRecord>, int> onlyPhone(const Records<PhoneRecord>& phones, Fits fits) {
  Shared<PhoneRecord> found;
  int count = 0;
  for (const Shared<PhoneRecord>& phone : phones) {
    if (std::ranges::any_of(PhoneSearch::imeisOf(*phone), fits)) {
      found = phone;
      ++count;
    }
  }
  return {count == 1 ? found : nullptr, count};
}

}  // namespace

QStringList PhoneSearch::imeisOf(const PhoneRecord& phone) {
  QStringList imeis;
  const auto add = [&](const QString& raw) {
    QString digits = ImeiLedger::normalize(raw);
    if (!digits.isEmpty() && !imeis.contains(digits)) imeis.append(std::move(digits));
  };
  add(phone.imei);
  for (const QString& imei : phone.imeis) add(imei);
  return imeis;
}

bool PhoneSearch::matches(const PhoneRecord& phone, QStringView search) {
  const QStringList words = wordsOf(search);
  if (words.isEmpty()) return true;
  const QStringList imeis = imeisOf(phone);
  if (const QString joined = joinedNumber(words); joined.size() >= 3 && anyContains(imeis, joined)) return true;

  const QString haystack =
      (phone.brand + u' ' + phone.model + u' ' + phone.sellerName + u' ' + orEmpty(phone.buyerName)).toLower();
  const QStringList numbers = {digitsOf(orEmpty(phone.sellerPhone)), digitsOf(orEmpty(phone.buyerPhone))};
  return std::ranges::all_of(words, [&](const QString& word) {
    if (namesMatch(haystack, word)) return true;
    return isNumber(word) && word.size() >= 3 && (anyContains(imeis, word) || anyContains(numbers, word));
  });
}

int PhoneSearch::rank(const PhoneRecord& phone, QStringView search) {
  const QString joined = joinedNumber(wordsOf(search));
  if (joined.size() < 3) return 3;
  int best = 3;
  for (const QString& imei : imeisOf(phone)) {
    if (imei == joined) return 0;
    if (imei.endsWith(joined)) {
      best = std::min(best, 1);
    } else if (imei.contains(joined)) {
      best = std::min(best, 2);
    }
  }
  return best;
}

Records<PhoneRecord> PhoneSearch::filter(const Records<PhoneRecord>& phones, QStringView search) {
  if (wordsOf(search).isEmpty()) return phones;
  std::vector<std::pair<int, Shared<PhoneRecord>>> ranked;
  for (const Shared<PhoneRecord>& phone : phones) {
    if (matches(*phone, search)) ranked.emplace_back(rank(*phone, search), phone);
  }
  stableSort(ranked, [](const auto& a, const auto& b) { return a.first < b.first; });
  Records<PhoneRecord> found;
  found.reserve(ranked.size());
  for (auto& [rankOf, phone] : ranked) found.push_back(std::move(phone));
  return found;
}

Shared<PhoneRecord> PhoneSearch::single(const Records<PhoneRecord>& phones, QStringView code) {
  const QString digits = ImeiLedger::normalize(code);
  if (digits.size() < 4) return nullptr;
  const auto equal = onlyPhone(phones, [&](const QString& imei) { return imei == digits; });
  if (equal.second > 0) return equal.first;
  const auto ending = onlyPhone(phones, [&](const QString& imei) { return imei.endsWith(digits); });
  if (ending.second > 0) return ending.first;
  return onlyPhone(phones, [&](const QString& imei) { return imei.contains(digits); }).first;
}

bool PhoneSearch::textMatches(QStringView text, QStringView search, const QStringList& imeis) {
  const QStringList words = wordsOf(search);
  if (words.isEmpty()) return true;
  const QString haystack = text.toString().toLower();
  QStringList ims;
  for (const QString& imei : imeis) ims.append(ImeiLedger::normalize(imei));
  const QString haystackDigits = digitsOf(haystack);
  return std::ranges::all_of(words, [&](const QString& word) {
    if (namesMatch(haystack, word)) return true;
    if (!isNumber(word) || word.size() < 3) return false;
    return anyContains(ims, word) || (word.size() >= 7 && haystackDigits.contains(word));
  });
}

}  // namespace kelvaro
