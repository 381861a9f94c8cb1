/*
 * Generates phone records from a single seeded stream of pseudo-random numbers. generatePhones
 * seeds the stream, draws the shop's id from it and then has makePhone build one record after
 * another, each going on where the last one stopped. A draw that is added, dropped or moved
 * therefore changes what is drawn after it, in the same phone and in the later ones.
 */
#include "support/phone_shop.h"

#include <array>

namespace kelvaro::bench {
namespace {

using namespace Qt::StringLiterals;

/// A small generator of our own, so that the shop is the same whatever the standard library's distributions do.
class Random {
public:
  explicit Random(quint64 seed) : state_(seed) {}

  quint64 next() {
    // The state only moves on by a fixed step; the lines below mix a copy of it. The sums and
    // products rely on unsigned arithmetic wrapping around when it overflows.
    quint64 z = (state_ += 0x9E3779B97F4A7C15);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    return z ^ (z >> 31);
  }
  // Both ends are included: between(1, 28) takes a remainder of 0 to 27 and adds 1. `high` must
  // not be below `low`, for with `high` one less the remainder would be taken by zero.
  qint64 between(qint64 low, qint64 high) { return low + qint64(next() % quint64(high - low + 1)); }
  // Draws one number whatever the outcome; 0 never hits and 100 always does.
  bool chance(int percent) { return between(1, 100) <= percent; }
  template <class T, size_t n>
  const T& pick(const std::array<T, n>& choices) {
    return choices[size_t(between(0, n - 1))];
  }
  // Built as text, so leading zeros stay and the length is exactly `count`.
  QString digits(int count) {
    QString text;
    for (int i = 0; i < count; ++i) text += QChar(u'0' + int(between(0, 9)));
    return text;
  }
  QString hex(int count) {
    QString text;
    for (int i = 0; i < count; ++i) text += QChar(u"0123456789abcdef"[between(0, 15)]);
    return text;
  }
  QString uuid() { return hex(8) + u'-' + hex(4) + u"-4"_s + hex(3) + u'-' + hex(4) + u'-' + hex(12); }

private:
  quint64 state_;
};

const std::array brands{u"Samsung"_s, u"Apple"_s, u"Xiaomi"_s, u"Oppo"_s, u"Vivo"_s,
                        u"Infinix"_s, u"Tecno"_s, u"Realme"_s, u"Nokia"_s};
const std::array models{u"Galaxy A54 5G"_s, u"iPhone 13 Pro"_s, u"Redmi Note 12"_s, u"Reno 8T"_s, u"Y36"_s,
                        u"Hot 30 Play"_s,   u"Spark 10 Pro"_s,  u"C55"_s,           u"G21"_s};
const std::array colours{u"Midnight Black"_s, u"Sierra Blue"_s, u"Mint Green"_s, u"Silver"_s, u"Gold"_s};
const std::array firstNames{u"Muhammad"_s, u"Ali"_s,    u"Ahmed"_s,  u"Usman"_s,  u"Bilal"_s,
                            u"Ayesha"_s,   u"Fatima"_s, u"Hassan"_s, u"Zainab"_s, u"Imran"_s};
const std::array lastNames{u"Khan"_s,     u"Butt"_s,   u"Qureshi"_s, u"Malik"_s,
                           u"Chaudhry"_s, u"Sheikh"_s, u"Raza"_s,    u"Siddiqui"_s};
// Cash stands here twice so that pick, which favours no position, gives it two times in five.
const std::array payments{u"cash"_s, u"cash"_s, u"bank"_s, u"easypaisa"_s, u"jazzcash"_s};
const std::array checks{u"face_id"_s,  u"true_tone"_s, u"display_original"_s, u"cameras"_s, u"speakers"_s,
                        u"charging"_s, u"buttons"_s,   u"wifi_bt"_s,          u"sim"_s};

// `index` only sets the day of purchase; the rest comes from the stream. Facts that several fields
// share, such as the sale, the instalments and the return, are settled first, so that the fields
// agree with one another.
GeneratedPhone makePhone(Random& random, const QString& shopId, qsizetype index) {
  const auto start = DateTime::local(2023, 1, 2, 10);
  const auto day = [](qint64 days) { return std::chrono::days(days); };
  const auto name = [&] { return random.pick(firstNames) + u' ' + random.pick(lastNames); };
  const auto mobile = [&] { return u"03"_s + random.digits(2) + u'-' + random.digits(7); };
  const auto cnic = [&] { return u"35202-"_s + random.digits(7) + u'-' + random.digits(1); };
  // `make` runs only on a hit, so a miss takes one number from the stream and leaves a null value.
  const auto maybe = [&](int percent, auto make) { return random.chance(percent) ? Value(make()) : Value(); };

  // Whole-number division puts 100 phones on each day: index 250 gives 250,000 / 100,000 = day 2,
  // and 100,000 phones span 1,000 days. The minutes spread them from 10:00 to 20:00.
  const auto bought = start + day(index * 1000 / 100'000) + std::chrono::minutes(random.between(0, 600));
  const qint64 buyPrice = random.between(8, 400) * 1000;
  const bool sold = random.chance(70);
  // An unsold phone stops at `sold` and draws nothing here. Of all phones about 14% are on
  // instalments, 20% of the 70% sold.
  const bool onQist = sold && random.chance(20);
  const bool returned = sold && random.chance(3);
  const auto soldOn = bought + day(random.between(1, 60));
  const qint64 sellPrice = buyPrice + random.between(1, 40) * 500;
  // Drawn for every phone, on instalments or not. It is at least 3, so the division by it below
  // never meets zero.
  const qint64 months = random.between(3, 12);
  const QString imei = random.digits(15);
  // The first entry repeats the single number of field 6; 40% of the phones get a second.
  QStringList imeis{imei};
  if (random.chance(40)) imeis << random.digits(15);
  QStringList passed;
  for (const auto& check : checks)
    if (random.chance(80)) passed << check;

  GeneratedPhone phone{random.uuid(), {}};
  // Drawn once for two fields, so that the photo's path is there exactly when the flag is set.
  const bool hasPhoto = random.chance(30);
  auto& f = phone.fields;
  // The entries of a braced list are evaluated from first to last, so their order here is also the
  // order of the draws. Fields that hang on `sold`, `onQist` or `returned` are null without them,
  // except 26, which falls to 0: with a selling price of 90,000 it holds 30,000 on instalments,
  // 90,000 when sold outright and 0 when unsold.
  f = {
      {0, phone.clientId},
      {1, maybe(90, [&] { return random.hex(24); })},
      {2, shopId},
      {3, bought},
      {4, random.pick(brands)},
      {5, random.pick(models)},
      {6, imei},
      {35, imeis},
      {7, random.chance(70) ? u"good"_s : u"average"_s},
      {8, buyPrice},
      {9, name()},
      {10, maybe(80, mobile)},
      {11, maybe(60, cnic)},
      {12, hasPhoto},
      {13, hasPhoto ? Value(u"photos/"_s + random.hex(12) + u".jpg"_s) : Value()},
      {14, random.chance(60)},
      {15, random.chance(40)},
      {16, random.chance(20)},
      {17, maybe(10, [] { return u"Back glass cracked at the corner"_s; })},
      {36, QString::number(random.between(2, 12)) + u"GB"_s},
      {37, QString::number(64 << random.between(0, 3)) + u"GB"_s},
      {45, random.pick(colours)},
      {38, maybe(30, [] { return qint64(7); })},
      {39, returned},
      {40, returned ? Value(soldOn + day(3)) : Value()},
      {41, returned ? Value(u"Speaker not working"_s) : Value()},
      {42, qint64(0)},
      {43, maybe(10, [&] { return buyPrice / 2; })},
      {44, maybe(10, [&] { return bought + day(30); })},
      {18, sold ? Value(soldOn) : Value()},
      {19, sold ? Value(sellPrice) : Value()},
      {20, sold ? Value(name()) : Value()},
      {21, sold ? Value(mobile()) : Value()},
      {22, sold && random.chance(50) ? Value(cnic()) : Value()},
      {23, sold ? Value(random.pick(payments)) : Value()},
      {24, sold && random.chance(30) ? Value(random.digits(12)) : Value()},
      {25, onQist},
      {26, onQist ? sellPrice / 3
           : sold ? sellPrice
                  : 0},
      {27, onQist ? Value(sellPrice) : Value()},
      {28, onQist ? Value(sellPrice / months) : Value()},
      {29, onQist ? Value(months) : Value()},
      {30, onQist ? Value(random.between(1, 28)) : Value()},
      {31, random.chance(95)},
      {32, random.chance(2)},
      {33, (sold ? soldOn : bought) + std::chrono::minutes(5)},
      {34, bought},
      {46, sellPrice},
      {47, Value()},
      {48, random.chance(80) ? u"pta"_s : u"non_pta"_s},
      {49, maybe(50, [&] { return random.between(70, 100); })},
      {50, random.chance(30) ? u"new"_s : u"a"_s},
      {51, maybe(50, [&] { return passed; })},
      {52, maybe(40, [&] { return sellPrice - 1000; })},
      {53, maybe(40, [] { return qint64(30); })},
      {54, Value()},
      {55, onQist ? Value(name()) : Value()},
      {56, onQist ? Value(mobile()) : Value()},
      {57, onQist ? Value(cnic()) : Value()},
      {58, onQist ? Value(u"House 12, Street 4, Gulberg III, Lahore"_s) : Value()},
      {59, onQist ? Value(soldOn.toIsoDate() + u" | Admin | Down payment - -> "_s + QString::number(sellPrice / 3))
                  : Value()},
      {60, random.chance(60)},
  };
  return phone;
}

}  // namespace

std::vector<GeneratedPhone> generatePhones(qsizetype count) {
  // Made afresh in each call, so that one call's phones don't depend on an earlier call.
  Random random(20'240'501);
  const QString shopId = random.uuid();
  std::vector<GeneratedPhone> phones;
  phones.reserve(size_t(count));
  // No phone depends on `count`, so the first 1,000 of a large shop are the same as a shop of
  // 1,000.
  for (qsizetype i = 0; i < count; ++i) phones.push_back(makePhone(random, shopId, i));
  return phones;
}

}  // namespace kelvaro::bench
