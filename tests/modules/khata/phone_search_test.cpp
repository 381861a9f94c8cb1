/*
 * Checks how a typed or scanned text finds phones: by words in their names, by digits in their
 * IMEIs and phone numbers, and by a scan that must settle on one phone or none. PhoneSearch
 * answers for one phone or a plain set, while PhoneSearchList keeps search data for many and can
 * be rebuilt from an earlier list or changed in place. Most list tests therefore keep a simple
 * reference beside it, such as a plain vector under the same changes, and require equal answers.
 * Both must pass through the same steps at the same positions for the comparison to hold.
 */
#include "modules/khata/phone_search.h"

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

// All phones from here share the brand Samsung, the seller City Mobiles and the buyer Bilal, so
// those words do not tell them apart. A test that needs a difference there copies the record and
// alters the copy.
Shared<PhoneRecord> phone(const QString& id, const QString& model, const QString& imei,
                          const OptionalText& sellerPhone = {}) {
  auto record = std::make_shared<PhoneRecord>();
  record->clientId = id;
  record->brand = u"Samsung"_s;
  record->model = model;
  record->imei = imei;
  record->imeis = {imei};
  record->sellerName = u"City Mobiles"_s;
  record->sellerPhone = sellerPhone;
  record->buyerName = u"Bilal"_s;
  return record;
}

// Keeps the order of the records, so comparing two results compares their ranking too unless the
// test sorts them.
QStringList idsOf(const Records<PhoneRecord>& records) {
  QStringList ids;
  for (const auto& record : records) ids.append(record->clientId);
  return ids;
}

TEST(PhoneSearch, MatchesWordsNumbersAndIMEIs) {
  const auto a12 = phone(u"a12"_s, u"Galaxy A12 128GB"_s, u"490154203237518"_s, u"0300-1112223"_s);
  const auto note = phone(u"note"_s, u"Note 128GB"_s, u"356938035643809"_s);
  const auto a155 = phone(u"a155"_s, u"A155"_s, u"352099001761481"_s);
  const auto a15 = phone(u"a15"_s, u"A15"_s, u"111111111111111"_s);
  const struct {
    const char* search;
    Shared<PhoneRecord> phone;
    bool matches;
  } cases[] = {
      {"", note, true},
      {" - / ", note, true},
      {"imei", note, true},
      {"imei 3237", a12, true},
      {"49015 42032 37518", a12, true},
      {"4901-5420-3237-518", a12, true},
      {"12", a12, true},
      {"12", note, false},
      {"a15", a15, true},
      {"a15", a155, false},
      {"galaxy bilal", a12, true},
      {"galaxy ahmed", a12, false},
      {"0300-1112223", a12, true},
      {"1112223", a12, true},
      {"222", a12, true},
      {"city 999", a12, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PhoneSearch::matches(*c.phone, QString::fromUtf8(c.search)), c.matches)
        << c.search << " on " << c.phone->clientId.toStdString();
  }
}

// The list looks for plain words in the names of all its phones at once: it must find what each phone alone
// would, and never a word across two phones' names.
TEST(PhoneSearch, AListFindsWhatEachPhoneMatches) {
  const auto a12 = phone(u"a12"_s, u"Galaxy A12 128GB"_s, u"490154203237518"_s, u"0300-1112223"_s);
  const auto sam = phone(u"sam"_s, u"Sam"_s, u"356938035643809"_s);
  // A copy, since the record is changed after it is made. With the brand Sung following a phone
  // whose model is Sam and whose buyer is Bilal, names run together without a border could read
  // "samsung" or "bilalsung" across two phones.
  auto urdu = std::make_shared<PhoneRecord>(*phone(u"sung"_s, u"Note"_s, u"352099001761481"_s));
  urdu->brand = u"Sung"_s;
  urdu->buyerName = u"علی رضا"_s;
  const Shared<PhoneRecord> sung = urdu;
  const Records<PhoneRecord> phones = {a12, sam, sung};
  const PhoneSearchList list(phones);
  for (const char* search :
       {"galaxy", "sam",      "bilal galaxy", "bilal 12", "samsung",        "bilalsung", "mobiles sung", "12",
        "128",    "3237",     "222",          "0300",     "1112223 galaxy", "0300 3237", "a12",          "2b",
        "علی",    "رضا note", "galaxy ahmed", "xyz"}) {
    QStringList expected;
    for (const auto& one : phones) {
      // The answer phone by phone is the reference, so a new search term needs no expected list
      // written by hand.
      if (PhoneSearch::matches(*one, QString::fromUtf8(search))) expected.append(one->clientId);
    }
    QStringList found = idsOf(list.filter(QString::fromUtf8(search)));
    // Filter may rank its results while the reference is in list order, so both are sorted and
    // only membership is compared.
    found.sort();
    expected.sort();
    EXPECT_EQ(found, expected) << search;
  }
}

TEST(PhoneSearch, PutsTheExactIMEIFirstThenEndsThenTheRest) {
  // The three kinds of hit for 237518 are put in the wrong order here on purpose. ends1 and ends2
  // rank the same and must keep the order they have in the list.
  const auto contains = phone(u"contains"_s, u"A"_s, u"111237518999999"_s);
  const auto first = phone(u"ends1"_s, u"B"_s, u"490154203237518"_s);
  const auto exact = phone(u"exact"_s, u"C"_s, u"237518"_s);
  const auto second = phone(u"ends2"_s, u"D"_s, u"999999999237518"_s);
  const auto other = phone(u"other"_s, u"E"_s, u"000000000000000"_s);
  const Records<PhoneRecord> phones = {contains, first, exact, second, other};

  EXPECT_EQ(idsOf(PhoneSearch::filter(phones, u"237518"_s)),
            (QStringList{u"exact"_s, u"ends1"_s, u"ends2"_s, u"contains"_s}));
  // The rank looks at IMEIs only: "samsung" is in the phone's brand and still gets 3, the value
  // for no hit.
  EXPECT_EQ(PhoneSearch::rank(*other, u"samsung"_s), 3);
  // With no digits to rank by, the list order stays as it was.
  EXPECT_EQ(idsOf(PhoneSearch::filter(phones, u"imei"_s)), idsOf(phones));
}

TEST(PhoneSearch, AScanPointsToOnePhoneOrNone) {
  const auto a = phone(u"a"_s, u"A"_s, u"490154203237518"_s);
  const auto b = phone(u"b"_s, u"B"_s, u"356938035643518"_s);
  const Records<PhoneRecord> phones = {a, b};
  // Both IMEIs end in 518, but the text is too short to be looked up at all. With four digits,
  // 3518 is the end of the second phone only, as the first ends in 7518.
  EXPECT_EQ(PhoneSearch::single(phones, u"518"_s), nullptr) << "fewer than four digits";
  EXPECT_EQ(PhoneSearch::single(phones, u"237518"_s), a);
  EXPECT_EQ(PhoneSearch::single(phones, u"3518"_s), b);
  EXPECT_EQ(PhoneSearch::single(phones, u"43518"_s), b);
  EXPECT_EQ(PhoneSearch::single(phones, u"5518"_s), nullptr);
  // Neither IMEI ends in 6938. It stands inside 356938035643518 alone, so the search falls back to
  // digits held inside and still names one phone.
  EXPECT_EQ(PhoneSearch::single(phones, u"6938"_s), b) << "held inside, by one phone only";

  // A phone's second IMEI counts as much as its first, and a phone that fits twice is still one phone.
  auto dual = std::make_shared<PhoneRecord>(*phone(u"c"_s, u"C"_s, u"352099001761481"_s));
  dual->imeis = {u"352099001761481"_s, u"352099001769999"_s};
  // Its digits 80356 also stand inside the IMEI of b, 3569 3 80356 43518, which makes that part
  // ambiguous, while 56000 is found in this phone only.
  const auto other = phone(u"d"_s, u"D"_s, u"111118035600000"_s);
  const PhoneSearchList list({a, b, dual, other});
  EXPECT_EQ(list.single(u"1481"_s), dual) << "the end of the first of two";
  EXPECT_EQ(list.single(u"9999"_s), dual) << "the end of the second";
  EXPECT_EQ(list.single(u"35209900176"_s), dual) << "held by both, one phone";
  EXPECT_EQ(list.single(u"3518"_s), b);
  EXPECT_EQ(list.single(u"80356"_s), nullptr) << "held by two phones";
  EXPECT_EQ(list.single(u"56000"_s), other);

  // A whole IMEI settles it, though another phone's ends with it; held whole by two phones, it settles nothing.
  const auto whole = phone(u"e"_s, u"E"_s, u"35643518"_s);
  const auto twin = phone(u"f"_s, u"F"_s, u"35643518"_s);
  EXPECT_EQ(PhoneSearchList({b, whole}).single(u"35643518"_s), whole);
  EXPECT_EQ(PhoneSearchList({b, whole, twin}).single(u"35643518"_s), nullptr);
}

// Made again after a sale, a return or an edit, the list takes over the keys of the records that stayed, and no
// key of a record that went or was replaced.
TEST(PhoneSearch, AListMadeAgainFindsWhatItsPhonesNowHold) {
  Records<PhoneRecord> stock;
  for (int n = 0; n < 12; ++n) {
    // Gives 15-digit IMEIs that differ in their last digits, 352099001710000 to 352099001710011.
    // The phone p2 alone also has a seller number, to show that such keys are taken over too.
    stock.push_back(phone(u"p%1"_s.arg(n), u"Model %1"_s.arg(n), u"3520990017%1"_s.arg(10'000 + n),
                          n == 2 ? u"0333-1234567"_s : OptionalText()));
  }
  const PhoneSearchList first(stock);
  Records<PhoneRecord> now = stock;
  // Takes out p3 and p4, so index 5 is now p7. The positions in the steps that follow rest on this
  // order: the returned phone goes in between p9 and p10, and p0 leaves last.
  now.erase(now.begin() + 3, now.begin() + 5);  // two sold
  // The same id as before but a new record: search data taken over by id would still answer for
  // the old model and IMEI.
  const auto edited = phone(u"p7"_s, u"Model 7 Pro"_s, u"490154203237518"_s);
  now[5] = edited;  // in place of p7
  const auto returned = phone(u"back"_s, u"Returned one"_s, u"111111111111111"_s);
  now.insert(now.begin() + 8, returned);
  now.erase(now.begin());  // and the first sold
  // Both the new records and the former list are given; what it finds must depend on the new
  // records alone.
  const PhoneSearchList again(now, &first);
  EXPECT_EQ(idsOf(again.filter(u"model"_s)),
            (QStringList{u"p1"_s, u"p2"_s, u"p5"_s, u"p6"_s, u"p7"_s, u"p8"_s, u"p9"_s, u"p10"_s, u"p11"_s}));
  EXPECT_EQ(idsOf(again.filter(u"pro"_s)), QStringList{u"p7"_s});
  EXPECT_EQ(idsOf(again.filter(u"1234567 model"_s)), QStringList{u"p2"_s}) << "a number of a phone taken over";
  EXPECT_TRUE(again.filter(u"001710007"_s).empty()) << "the IMEI p7 had before";
  EXPECT_EQ(again.single(u"490154203237518"_s), edited);
  EXPECT_EQ(again.single(u"111111111111111"_s), returned);
  EXPECT_EQ(again.single(u"352099001710011"_s), now.back());
}

// A list that had phones taken out and put in finds what a list made of the same phones finds.
TEST(PhoneSearch, AListChangedInPlaceFindsWhatAListMadeAnewFinds) {
  Records<PhoneRecord> stock;
  for (int n = 0; n < 6; ++n) {
    stock.push_back(phone(u"p%1"_s.arg(n), u"Model %1"_s.arg(n), u"3520990017%1"_s.arg(10'000 + n)));
  }
  auto dual = std::make_shared<PhoneRecord>(*phone(u"dual"_s, u"Duo Pro"_s, u"490154203237518"_s));
  dual->imeis = {u"490154203237518"_s, u"490154203239999"_s};
  PhoneSearchList list(stock);
  Records<PhoneRecord> now = stock;
  // Every change goes to the list and to the plain vector at the same index. A change made to one
  // of them only would make the comparison below meaningless.
  const auto erase = [&](size_t at) {
    list.erase(at);
    now.erase(now.begin() + qsizetype(at));
  };
  const auto insert = [&](size_t at, const Shared<PhoneRecord>& phone) {
    list.insert(at, phone);
    now.insert(now.begin() + qsizetype(at), phone);
  };
  erase(0);
  insert(2, dual);
  erase(5);
  insert(now.size(), phone(u"last"_s, u"Last one"_s, u"111111111111111"_s, u"0345-7654321"_s));
  insert(0, phone(u"first"_s, u"Pro first"_s, u"222222222222222"_s));
  // The list is now first, p1, p2, dual, p3, p4, last, so this takes out p3; the search for
  // 001710003 below must then find nothing.
  erase(4);
  // A phone of the same names as another, and one whose names no phone has once it is gone.
  insert(3, phone(u"twin"_s, u"Duo Pro"_s, u"444444444444444"_s));
  insert(1, phone(u"gone"_s, u"Xperia"_s, u"333333333333333"_s));
  // Takes out the phone just inserted at 1. "xperia" and the single letter "x" must find no trace
  // of it.
  erase(1);
  const PhoneSearchList anew(now);
  EXPECT_EQ(idsOf(list.phones()), idsOf(now));
  for (const char* search : {"model", "pro", "duo", "last", "3237", "9999", "001710003", "1111", "first model", "",
                             "xperia", "x", "d", "q", "duo p", "7654", "0345 last", "0345 model"}) {
    // Nothing is sorted here: the order must match that of a fresh list as well, so positions have
    // to stay right after each insert and erase.
    EXPECT_EQ(idsOf(list.filter(QString::fromUtf8(search))), idsOf(anew.filter(QString::fromUtf8(search)))) << search;
  }
  // 17100 stands inside the IMEIs of p1, p2 and p4, so it must settle on none, while 3237518 is
  // the end of the first IMEI of dual.
  for (const char* code : {"490154203239999", "3237518", "222222222222222", "1111", "352099001710002", "17100"}) {
    EXPECT_EQ(list.single(QString::fromUtf8(code)), anew.single(QString::fromUtf8(code))) << code;
  }
}

// A scan looks a whole IMEI up in what the list keeps through its changes: it must find the one phone that carries
// the IMEI, as a look at every phone would, and none while two carry it.
TEST(PhoneSearch, AWholeIMEIFindsItsOnePhoneThroughEveryChange) {
  // The slow reference: counts the phones that carry the IMEI, not the IMEIs, and gives null for
  // none as well as for two or more.
  const auto carrierOf = [](const Records<PhoneRecord>& phones, const QString& imei) -> Shared<PhoneRecord> {
    Records<PhoneRecord> carrying;
    for (const auto& one : phones) {
      if (PhoneSearch::imeisOf(*one).contains(imei)) carrying.push_back(one);
    }
    return carrying.size() == 1 ? carrying.front() : nullptr;
  };
  Records<PhoneRecord> stock;
  for (int n = 0; n < 5; ++n) {
    stock.push_back(phone(u"p%1"_s.arg(n), u"Model %1"_s.arg(n), u"3520990017%1"_s.arg(10'000 + n)));
  }
  // A new record with the id of p2 and another IMEI; the old IMEI has to stop answering once it
  // takes the place of p2.
  auto mended = std::make_shared<PhoneRecord>(*stock[2]);
  mended->imei = u"490154203237518"_s;
  mended->imeis = {mended->imei};
  const auto twin = phone(u"twin"_s, u"Model 3"_s, stock[3]->imei);
  // The main IMEI is written in groups, and imeis holds the same digits plain beside a second
  // number. The two spellings must count as one IMEI of one phone.
  auto dual = std::make_shared<PhoneRecord>(*phone(u"dual"_s, u"Duo"_s, u"35-693803-564380-9"_s));
  dual->imeis = {u"356938035643809"_s, u"356938035649999"_s};

  PhoneSearchList list(stock);
  Records<PhoneRecord> now = stock;
  const auto erase = [&](const Shared<PhoneRecord>& gone) {
    // Looks the record up by pointer, so it must be in the vector: for one that is not there the
    // index would be past the end and the erase invalid.
    const auto at = std::ranges::find(now, gone) - now.begin();
    list.erase(size_t(at));
    now.erase(now.begin() + at);
  };
  const auto insert = [&](size_t at, const Shared<PhoneRecord>& phone) {
    list.insert(at, phone);
    now.insert(now.begin() + qsizetype(at), phone);
  };
  // The steps run in order and each starts from what the one before left: the sale is undone at
  // index 1, where p1 stood, and the twin must be in before one of the two can be sold.
  const struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {
      {"as opened", [] {}},
      {"one sold", [&] { erase(stock[1]); }},
      {"the sale taken back", [&] { insert(1, stock[1]); }},
      {"an IMEI mended",
       [&] {
         erase(stock[2]);
         insert(2, mended);
       }},
      {"a second phone of one IMEI bought", [&] { insert(0, twin); }},
      {"one of the two sold", [&] { erase(stock[3]); }},
      {"a phone of two IMEIs bought", [&] { insert(now.size(), dual); }},
      {"the last of the two sold", [&] { erase(twin); }},
      {"the phone of two IMEIs deleted", [&] { erase(dual); }},
  };
  QStringList imeis = {mended->imei, u"356938035643809"_s, u"356938035649999"_s};
  // All of these are asked after each step, including IMEIs no phone in the list carries at that
  // moment, which must give null.
  for (const auto& one : stock) imeis.append(one->imei);
  for (const auto& [what, change] : changes) {
    change();
    for (const QString& imei : imeis)
      EXPECT_EQ(list.single(imei), carrierOf(now, imei)) << what << " " << imei.toStdString();
  }
  // p0, p1, the mended p2 and p4 are left, and p4 has the IMEI 352099001710004.
  EXPECT_EQ(list.single(u"3520-9900-1710-004"_s), now.back()) << "an IMEI written in groups";
}

TEST(PhoneSearch, RegisterLinesFindLongNumbersThroughTheirDigits) {
  const QString line = u"Bilal · 0300-1234567 · Galaxy A12"_s;
  EXPECT_TRUE(PhoneSearch::textMatches(line, u"bilal a12"_s));
  EXPECT_TRUE(PhoneSearch::textMatches(line, u"03001234567"_s));
  // The digits 01234 do occur in 03001234567, across the dash, but five digits are too few to be
  // matched inside a longer number; all eleven are enough.
  EXPECT_FALSE(PhoneSearch::textMatches(line, u"01234"_s)) << "a short part of a number must stand whole";
  EXPECT_TRUE(PhoneSearch::textMatches(line, u"1234567"_s));
  // The third argument adds numbers that are not in the line: 3237 is found inside that IMEI once
  // its dashes are removed.
  EXPECT_TRUE(PhoneSearch::textMatches(line, u"3237"_s, {u"4901-5420-3237-518"_s}));
}

}  // namespace
}  // namespace kelvaro
