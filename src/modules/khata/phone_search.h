#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <vector>

#include "data/models/phone_record.h"
#include "data/records.h"

namespace kelvaro {

/// The one search rule for phones: the khata list, the till's stock browser and scanner, and the registers. The
/// text is cut into words at blanks and at - . / , : ; and every word must match. A word of digits is also looked
/// for in the IMEIs and the seller's and buyer's numbers, digit groups typed apart still find an IMEI, and a word
/// with a digit only matches the names as a whole number (12 finds "12C" but not "128GB"). The words "imei",
/// "imei1" and "imei2" (with or without a colon) are passed over.
class PhoneSearch {
public:
  /// What a search looks at in one phone, worked out once per change of the phone rather than per keystroke.
  struct Key {
    QString names;      ///< Brand, model, seller and buyer, in lower case, between single blanks.
    QString numbers;    ///< The digits of the seller's and the buyer's phone numbers, between a blank.
    QStringList imeis;  ///< As `imeisOf`.

    static Key of(const PhoneRecord& phone);
  };
  /// A search text cut into its words once.
  struct Query {
    QStringList words;
    QString number;  ///< The words written together when every one is a number; else empty.

    static Query of(QStringView search);
    bool isEmpty() const { return words.isEmpty(); }
  };

  static bool matches(const Key& key, const Query& query);
  static int rank(const Key& key, const Query& query);

  /// An empty search matches every phone.
  static bool matches(const PhoneRecord& phone, QStringView search);
  /// For a search that is a number of three digits or more: 0 when an IMEI is it, 1 when one ends with it, 2 when
  /// one holds it; 3 for anything else.
  static int rank(const PhoneRecord& phone, QStringView search);
  /// The matching phones, best rank first, in list order within a rank; the list as it is for an empty search.
  static Records<PhoneRecord> filter(const Records<PhoneRecord>& phones, QStringView search);
  /// The one phone a scanned code of four digits or more points to: the only one whose IMEI is it, else the only
  /// one whose IMEI ends with it, else the only one whose IMEI holds it. Null when none or several do.
  static Shared<PhoneRecord> single(const Records<PhoneRecord>& phones, QStringView code);
  /// The phone's IMEIs as digits, main first, without repeats or empty ones.
  static QStringList imeisOf(const PhoneRecord& phone);
  /// For a line of a register: every word is in the text (numbers as whole numbers), or a number of three digits
  /// or more is in one of `imeis`, or one of seven digits or more is in the text's digits.
  static bool textMatches(QStringView text, QStringView search, const QStringList& imeis = {});
};

/// Phones with their search keys worked out once, for a list that is searched at every keystroke. Made again when
/// the phones change.
class PhoneSearchList {
public:
  /// With `earlier`, the keys of the phones that are still the same records are taken from it: after a sale, only
  /// what changed is worked out again.
  explicit PhoneSearchList(Records<PhoneRecord> phones, const PhoneSearchList* earlier = nullptr);

  const Records<PhoneRecord>& phones() const { return phones_; }
  /// Takes the phone at `at` out of the list, or puts `phone` in before the phone at `at` (at the end when `at` is
  /// the length): what a change of a few phones costs is a shift of the rest, not their keys worked out again.
  void erase(size_t at);
  void insert(size_t at, Shared<PhoneRecord> phone);
  /// As `PhoneSearch::filter`.
  Records<PhoneRecord> filter(QStringView search) const;
  /// The places in the list of what `filter` finds, in its order; every place for an empty search.
  std::vector<quint32> placesOf(QStringView search) const;
  /// Whether each phone of the list, in its order, is one that `PhoneSearch::matches` takes for the search.
  std::vector<bool> matching(QStringView search) const;
  /// As `PhoneSearch::single`. A whole IMEI is looked up; only a part of one walks the IMEIs.
  Shared<PhoneRecord> single(QStringView code) const;

private:
  /// Different texts, each kept once and all of them one after another, so that a word is looked for once in each.
  class TextPool {
  public:
    /// The place of `text` among the different texts, added when it is new.
    quint32 idOf(const QString& text);
    quint32 size() const { return quint32(starts_.size() - 1); }
    QStringView at(quint32 id) const;

  private:
    QHash<QString, quint32> ids_;
    /// The texts, each followed by a line break, which no word holds.
    QString texts_;
    /// Where each of them starts in `texts_`, and at the end the length of `texts_`.
    std::vector<qsizetype> starts_{0};
  };

  /// The place of `names` among the different names, added when it is new.
  quint32 nameIdOf(const QString& names);
  /// Counts `phone` among the carriers of `imei`.
  void carry(const QString& imei, const Shared<PhoneRecord>& phone) const;
  /// The place in `imeiStarts_` of the IMEI that holds the place `at` of `imeiText_`.
  size_t imeiAt(qsizetype at) const;
  /// Marks in `held`, by their places in the list, the phones of which an IMEI holds `digits`.
  void markImeisHolding(QStringView digits, std::vector<char>& held) const;

  Records<PhoneRecord> phones_;
  std::vector<PhoneSearch::Key> keys_;
  /// Where each phone's names stand among the different names of the list: phones of one make, model and seller
  /// have the same, so a word is looked for once in each.
  std::vector<quint32> nameOf_;
  TextPool names_;
  /// The letters and digits of each of them (as `lettersOf`): a word is looked for only in the names that hold all
  /// of its letters, and a word of one letter is found by its bit alone.
  std::vector<quint64> nameLetters_;
  /// Where each phone's seller's and buyer's numbers stand among the different pairs of them, which are as few as
  /// the people the shop deals with.
  std::vector<quint32> numbersOf_;
  TextPool numbers_;
  /// The IMEIs of every phone in list order, each followed by a line break, so that a code that is not a whole IMEI
  /// is looked for in all of them in one walk: its end then stands right before a line break.
  QString imeiText_;
  /// Where each IMEI starts in `imeiText_`, and at the end the length of `imeiText_`.
  std::vector<qsizetype> imeiStarts_;
  /// The position of the phone that carries each IMEI.
  std::vector<size_t> imeiPhones_;
  /// How many phones of the list carry an IMEI, and the phone when it is one.
  struct Carriers {
    Shared<PhoneRecord> only;  ///< Null while several carry it.
    qsizetype count = 0;
  };
  /// The carriers of each IMEI, worked out at the first scan and then kept by `erase` and `insert`: a scan then costs
  /// the same in any size of shop, and a list that is only searched never pays for it.
  mutable std::optional<QHash<QString, Carriers>> carriers_;
};

}  // namespace kelvaro
