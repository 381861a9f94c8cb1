#include "modules/khata/phone_search.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "modules/khata/imei_ledger.h"
#include "platform/letters.h"
#include "platform/stable_sort.h"

namespace kelvaro {
namespace {

bool isAsciiDigit(QChar c) {
  return c >= u'0' && c <= u'9';
}

bool isNumber(const QString& word) {
  return !word.isEmpty() && std::ranges::all_of(word, isAsciiDigit);
}

bool hasDigit(QStringView word) {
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
bool wholeNumber(QStringView haystack, QStringView word) {
  for (qsizetype at = haystack.indexOf(word); at >= 0; at = haystack.indexOf(word, at + 1)) {
    const qsizetype end = at + word.size();
    const bool digitBefore = at > 0 && isAsciiDigit(haystack[at - 1]);
    const bool digitAfter = end < haystack.size() && isAsciiDigit(haystack[end]);
    if (!digitBefore && !digitAfter) return true;
  }
  return false;
}

bool namesMatch(QStringView haystack, QStringView word) {
  return hasDigit(word) ? wholeNumber(haystack, word) : haystack.contains(word);
}

bool anyContains(const QStringList& texts, const QString& part) {
  return std::ranges::any_of(texts, [&](const QString& text) { return text.contains(part); });
}

/// A number long enough to be looked for in the IMEIs and the phone numbers too.
bool isLongNumber(const QString& word) {
  return word.size() >= 3 && isNumber(word);
}

/// The words written together when every one is a number, else empty.
QString joinedNumber(const QStringList& words) {
  if (words.isEmpty() || !std::ranges::all_of(words, isNumber)) return {};
  return words.join(QString());
}

bool wordMatches(const PhoneSearch::Key& key, const QString& word) {
  if (namesMatch(key.names, word)) return true;
  return isLongNumber(word) && (anyContains(key.imeis, word) || key.numbers.contains(word));
}

bool imeisHoldNumber(const PhoneSearch::Key& key, const PhoneSearch::Query& query) {
  return query.number.size() >= 3 && anyContains(key.imeis, query.number);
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

PhoneSearch::Key PhoneSearch::Key::of(const PhoneRecord& phone) {
  return {
      .names = (phone.brand + u' ' + phone.model + u' ' + phone.sellerName + u' ' + orEmpty(phone.buyerName)).toLower(),
      .numbers = digitsOf(orEmpty(phone.sellerPhone)) + u' ' + digitsOf(orEmpty(phone.buyerPhone)),
      .imeis = imeisOf(phone)};
}

PhoneSearch::Query PhoneSearch::Query::of(QStringView search) {
  Query query{.words = wordsOf(search)};
  query.number = joinedNumber(query.words);
  return query;
}

bool PhoneSearch::matches(const Key& key, const Query& query) {
  if (query.isEmpty()) return true;
  if (imeisHoldNumber(key, query)) return true;
  return std::ranges::all_of(query.words, [&](const QString& word) { return wordMatches(key, word); });
}

int PhoneSearch::rank(const Key& key, const Query& query) {
  if (query.number.size() < 3) return 3;
  int best = 3;
  for (const QString& imei : key.imeis) {
    if (imei == query.number) return 0;
    if (imei.endsWith(query.number)) {
      best = std::min(best, 1);
    } else if (imei.contains(query.number)) {
      best = std::min(best, 2);
    }
  }
  return best;
}

bool PhoneSearch::matches(const PhoneRecord& phone, QStringView search) {
  return matches(Key::of(phone), Query::of(search));
}

int PhoneSearch::rank(const PhoneRecord& phone, QStringView search) {
  return rank(Key::of(phone), Query::of(search));
}

Records<PhoneRecord> PhoneSearch::filter(const Records<PhoneRecord>& phones, QStringView search) {
  return PhoneSearchList(phones).filter(search);
}

Shared<PhoneRecord> PhoneSearch::single(const Records<PhoneRecord>& phones, QStringView code) {
  return PhoneSearchList(phones).single(code);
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

PhoneSearchList::PhoneSearchList(Records<PhoneRecord> phones, const PhoneSearchList* earlier)
    : phones_(std::move(phones)) {
  // A record is never changed in place: the same object has the same keys. The earlier list is mostly this one
  // with a phone or two fewer, in the same order, so it is walked alongside; the phones are looked up only where
  // the two part otherwise.
  std::optional<QHash<const PhoneRecord*, size_t>> known;
  size_t next = 0;
  const auto earlierPlace = [&](const PhoneRecord* phone) -> std::optional<size_t> {
    if (!earlier) return std::nullopt;
    const Records<PhoneRecord>& before = earlier->phones_;
    for (size_t skipped = 0; skipped < 4 && next + skipped < before.size(); ++skipped) {
      if (before[next + skipped].get() != phone) continue;
      next += skipped + 1;
      return next - 1;
    }
    if (!known) {
      known.emplace();
      known->reserve(qsizetype(before.size()));
      for (size_t i = 0; i < before.size(); ++i) known->insert(before[i].get(), i);
    }
    const auto found = known->constFind(phone);
    if (found == known->cend()) return std::nullopt;
    next = *found + 1;
    return *found;
  };
  // The phones taken over keep their places among the earlier list's different names and numbers, which stay as
  // they were; as after `erase`, a search passes over those that no phone has any more.
  if (earlier) {
    names_ = earlier->names_;
    nameLetters_ = earlier->nameLetters_;
    numbers_ = earlier->numbers_;
  }
  keys_.reserve(phones_.size());
  nameOf_.reserve(phones_.size());
  numbersOf_.reserve(phones_.size());
  qsizetype imeisLength = 0;
  qsizetype imeis = 0;
  for (const Shared<PhoneRecord>& phone : phones_) {
    if (const std::optional<size_t> kept = earlierPlace(phone.get())) {
      keys_.push_back(earlier->keys_[*kept]);
      nameOf_.push_back(earlier->nameOf_[*kept]);
      numbersOf_.push_back(earlier->numbersOf_[*kept]);
    } else {
      keys_.push_back(PhoneSearch::Key::of(*phone));
      nameOf_.push_back(nameIdOf(keys_.back().names));
      numbersOf_.push_back(numbers_.idOf(keys_.back().numbers));
    }
    for (const QString& imei : keys_.back().imeis) imeisLength += imei.size() + 1;
    imeis += keys_.back().imeis.size();
  }
  // Grown once: this runs again after every sale, over the whole stock.
  imeiText_.reserve(imeisLength);
  imeiStarts_.reserve(size_t(imeis) + 1);
  imeiPhones_.reserve(size_t(imeis));
  for (size_t i = 0; i < phones_.size(); ++i) {
    for (const QString& imei : keys_[i].imeis) {
      imeiStarts_.push_back(imeiText_.size());
      imeiPhones_.push_back(i);
      imeiText_ += imei;
      imeiText_ += u'\n';
    }
  }
  imeiStarts_.push_back(imeiText_.size());
}

quint32 PhoneSearchList::TextPool::idOf(const QString& text) {
  const auto known = ids_.constFind(text);
  if (known != ids_.cend()) return *known;
  const quint32 id = size();
  ids_.insert(text, id);
  texts_ += text;
  texts_ += u'\n';
  starts_.push_back(texts_.size());
  return id;
}

QStringView PhoneSearchList::TextPool::at(quint32 id) const {
  return QStringView(texts_).sliced(starts_[id], starts_[id + 1] - starts_[id] - 1);
}

quint32 PhoneSearchList::nameIdOf(const QString& names) {
  const quint32 id = names_.idOf(names);
  if (id == nameLetters_.size()) nameLetters_.push_back(lettersOf(names));
  return id;
}

void PhoneSearchList::erase(size_t at) {
  if (carriers_) {
    for (const QString& imei : keys_[at].imeis) {
      const auto carriers = carriers_->find(imei);
      if (--carriers->count == 0) {
        carriers_->erase(carriers);
      } else if (carriers->count == 1) {
        // The one left of an IMEI that two phones carried, which is rare enough to be looked for.
        for (size_t other = 0; other < phones_.size() && !carriers->only; ++other) {
          if (other != at && keys_[other].imeis.contains(imei)) carriers->only = phones_[other];
        }
      }
    }
  }
  // The names and numbers stay among the different ones, which a search passes over once no phone has them.
  nameOf_.erase(nameOf_.begin() + qsizetype(at));
  numbersOf_.erase(numbersOf_.begin() + qsizetype(at));

  // The phone's IMEIs stand together.
  const auto first = std::ranges::lower_bound(imeiPhones_, at) - imeiPhones_.begin();
  const auto last = std::ranges::upper_bound(imeiPhones_, at) - imeiPhones_.begin();
  const qsizetype imeiStart = imeiStarts_[size_t(first)];
  const qsizetype imeiLength = imeiStarts_[size_t(last)] - imeiStart;
  imeiText_.remove(imeiStart, imeiLength);
  imeiStarts_.erase(imeiStarts_.begin() + first, imeiStarts_.begin() + last);
  for (auto start = imeiStarts_.begin() + first; start != imeiStarts_.end(); ++start) *start -= imeiLength;
  imeiPhones_.erase(imeiPhones_.begin() + first, imeiPhones_.begin() + last);
  for (auto phone = imeiPhones_.begin() + first; phone != imeiPhones_.end(); ++phone) --*phone;

  keys_.erase(keys_.begin() + qsizetype(at));
  phones_.erase(phones_.begin() + qsizetype(at));
}

void PhoneSearchList::insert(size_t at, Shared<PhoneRecord> phone) {
  PhoneSearch::Key key = PhoneSearch::Key::of(*phone);
  nameOf_.insert(nameOf_.begin() + qsizetype(at), nameIdOf(key.names));
  numbersOf_.insert(numbersOf_.begin() + qsizetype(at), numbers_.idOf(key.numbers));

  const auto first = std::ranges::lower_bound(imeiPhones_, at) - imeiPhones_.begin();
  for (auto later = imeiPhones_.begin() + first; later != imeiPhones_.end(); ++later) ++*later;
  const qsizetype imeiStart = imeiStarts_[size_t(first)];
  QString imeis;
  std::vector<qsizetype> starts;
  for (const QString& imei : key.imeis) {
    starts.push_back(imeiStart + imeis.size());
    imeis += imei;
    imeis += u'\n';
  }
  imeiText_.insert(imeiStart, imeis);
  for (auto start = imeiStarts_.begin() + first; start != imeiStarts_.end(); ++start) *start += imeis.size();
  imeiStarts_.insert(imeiStarts_.begin() + first, starts.begin(), starts.end());
  imeiPhones_.insert(imeiPhones_.begin() + first, starts.size(), at);
  if (carriers_) {
    for (const QString& imei : key.imeis) carry(imei, phone);
  }

  keys_.insert(keys_.begin() + qsizetype(at), std::move(key));
  phones_.insert(phones_.begin() + qsizetype(at), std::move(phone));
}

void PhoneSearchList::carry(const QString& imei, const Shared<PhoneRecord>& phone) const {
  Carriers& carriers = (*carriers_)[imei];
  carriers.only = carriers.count++ == 0 ? phone : nullptr;
}

Shared<PhoneRecord> PhoneSearchList::single(QStringView code) const {
  const QString digits = ImeiLedger::normalize(code);
  if (digits.size() < 4) return nullptr;
  if (!carriers_) {
    carriers_.emplace();
    carriers_->reserve(qsizetype(imeiPhones_.size()));
    for (size_t i = 0; i < phones_.size(); ++i) {
      for (const QString& imei : keys_[i].imeis) carry(imei, phones_[i]);
    }
  }
  // A whole IMEI settles it when one phone carries it, and settles nothing when several do.
  if (const auto whole = carriers_->constFind(digits); whole != carriers_->cend()) return whole->only;
  // The only phone whose IMEI ends with the digits, else the only one whose IMEI holds them. The IMEIs of a phone
  // stand together, so a phone that fits is counted once; a second phone that fits settles it.
  for (const QString& sought : {digits + u'\n', digits}) {
    std::optional<size_t> found;
    for (qsizetype at = imeiText_.indexOf(sought); at >= 0;) {
      const size_t imei = imeiAt(at);
      const size_t phone = imeiPhones_[imei];
      if (found && *found != phone) return nullptr;
      found = phone;
      at = imeiText_.indexOf(sought, imeiStarts_[imei + 1]);
    }
    if (found) return phones_[*found];
  }
  return nullptr;
}

size_t PhoneSearchList::imeiAt(qsizetype at) const {
  return size_t(std::ranges::upper_bound(imeiStarts_, at) - imeiStarts_.begin()) - 1;
}

void PhoneSearchList::markImeisHolding(QStringView digits, std::vector<char>& held) const {
  const QStringView text(imeiText_);
  for (qsizetype at = text.indexOf(digits); at >= 0;) {
    const size_t imei = imeiAt(at);
    held[imeiPhones_[imei]] = 1;
    // Elsewhere in this IMEI it would only mark the same phone again.
    at = text.indexOf(digits, imeiStarts_[imei + 1]);
  }
}

Records<PhoneRecord> PhoneSearchList::filter(QStringView search) const {
  if (PhoneSearch::Query::of(search).isEmpty()) return phones_;
  Records<PhoneRecord> found;
  const std::vector<quint32> places = placesOf(search);
  found.reserve(places.size());
  // Each share taken writes to the count kept with its record. In a large shop most records are out of the cache,
  // and each write would wait for its own; fetched a few ahead, they arrive together.
  constexpr size_t ahead = 16;
  for (size_t i = 0; i < places.size(); ++i) {
    if (i + ahead < places.size()) __builtin_prefetch(phones_[places[i + ahead]].get(), 1);
    found.push_back(phones_[places[i]]);
  }
  return found;
}

std::vector<quint32> PhoneSearchList::placesOf(QStringView search) const {
  const PhoneSearch::Query query = PhoneSearch::Query::of(search);
  const std::vector<bool> matches = matching(search);
  std::vector<quint32> places;
  // Without a number to rank by, every match ranks the same and the list keeps its order.
  if (query.number.size() < 3) {
    for (size_t i = 0; i < phones_.size(); ++i) {
      if (matches[i]) places.push_back(quint32(i));
    }
    return places;
  }
  std::vector<std::pair<int, quint32>> ranked;
  for (size_t i = 0; i < phones_.size(); ++i) {
    if (matches[i]) ranked.emplace_back(PhoneSearch::rank(keys_[i], query), quint32(i));
  }
  stableSort(ranked, [](const auto& a, const auto& b) { return a.first < b.first; });
  places.reserve(ranked.size());
  for (const auto& [rankOf, i] : ranked) places.push_back(i);
  return places;
}

std::vector<bool> PhoneSearchList::matching(QStringView search) const {
  const PhoneSearch::Query query = PhoneSearch::Query::of(search);
  if (query.isEmpty()) return std::vector<bool>(phones_.size(), true);
  // Each word is looked for once in each of the different names, and only in those that hold every letter of it; a
  // word of one letter is found by its bit alone. A number is also looked for once in each of the different pairs
  // of phone numbers, and in all the IMEIs in one walk. Each phone then counts the words it holds: what is read per
  // phone lies side by side, whatever the size of the shop, rather than in each phone's own key.
  std::vector<char> numberInImeis;
  if (query.number.size() >= 3) {
    numberInImeis.resize(phones_.size());
    markImeisHolding(query.number, numberInImeis);
  }
  std::vector<qsizetype> wordsFound(phones_.size());
  std::vector<char> inNames(names_.size());
  std::vector<char> inNumbers(numbers_.size());
  std::vector<char> inImeis;
  for (const QString& word : query.words) {
    const std::optional<quint64> letters = lettersOfWord(word);
    const bool byBits = letters && word.size() == 1 && !hasDigit(word);
    for (quint32 name = 0; name < names_.size(); ++name) {
      inNames[name] =
          (!letters || (nameLetters_[name] & *letters) == *letters) && (byBits || namesMatch(names_.at(name), word));
    }
    if (!isLongNumber(word)) {
      for (size_t phone = 0; phone < phones_.size(); ++phone) wordsFound[phone] += inNames[nameOf_[phone]];
      continue;
    }
    for (quint32 pair = 0; pair < numbers_.size(); ++pair) inNumbers[pair] = numbers_.at(pair).contains(word);
    if (word != query.number) {
      inImeis.assign(phones_.size(), 0);
      markImeisHolding(word, inImeis);
    }
    const std::vector<char>& heldInImeis = word == query.number ? numberInImeis : inImeis;
    for (size_t phone = 0; phone < phones_.size(); ++phone) {
      wordsFound[phone] += inNames[nameOf_[phone]] || inNumbers[numbersOf_[phone]] || heldInImeis[phone];
    }
  }
  std::vector<bool> matches(phones_.size());
  for (size_t i = 0; i < phones_.size(); ++i) {
    matches[i] = wordsFound[i] == query.words.size() || (!numberInImeis.empty() && numberInImeis[i]);
  }
  return matches;
}

}  // namespace kelvaro
