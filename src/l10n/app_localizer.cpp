/*
 * Turns lookup texts and month numbers into the wording of the language shown at that moment. The
 * translation table is built from the shipped files on first use and only read afterwards. The
 * chosen language is shared by the whole process, while two guards override it for their own
 * thread: ForcedEnglish comes first, then HeldLanguage, then the choice. Changing the choice
 * notifies the languageChanged signal; the guards do not.
 */
#include "l10n/app_localizer.h"

#include <QAbstractEventDispatcher>
#include <array>
#include <atomic>
#include <string>
#include <string_view>
#include <unordered_map>

#include "l10n/held_language.h"
#include "l10n/translation_table.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

constexpr int languageCount = 3;

/// What each language shows for one lookup text, the English already put in where a language keeps it.
using Texts = std::array<QString, languageCount>;

// is_transparent, together with std::equal_to<>, lets find take a string_view without building a
// std::string. The standard gives both types the same hash for the same characters.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

/// Keyed by the UTF-8 of the lookup text, which is what a `"..."_tr` holds, so a lookup allocates nothing.
using Table = std::unordered_map<std::string, Texts, TextHash, std::equal_to<>>;

Table loadTable() {
  Table table;
  QStringList problems;
  for (const auto& file : shippedTableFiles()) {
    for (const auto& row : readTableFile(file.name, file.content, problems)) {
      const QString english = row.englishText();
      const auto shown = [&](const QString& translated) {
        return translated.isEmpty() || translated == sameAsEnglish ? english : translated;
      };
      // The order is english, urdu, romanUrdu and must match the numeric values of Language, which
      // index this array in tr and translate. For a repeated lookup text try_emplace keeps the
      // first row, and the later one is only reported.
      const auto [_, added] =
          table.try_emplace(row.lookup.toStdString(), Texts{english, shown(row.urdu), shown(row.romanUrdu)});
      if (!added) problems += u"%1:%2: repeats \"%3\""_s.arg(file.name).arg(row.line).arg(row.lookup);
    }
  }
  for (const auto& problem : problems) qWarning().noquote() << "Translation table" << problem;
  return table;
}

const Table& table() {
  // Initialised once even when several threads arrive together; since it is const from then on,
  // lookups need no lock.
  static const Table loaded = loadTable();
  return loaded;
}

std::atomic<Language> chosen = Language::english;
thread_local int forcedEnglishDepth = 0;
thread_local std::optional<Language> heldLanguage;

Signal<>& changed() {
  static Signal<> signal;
  return signal;
}

#ifndef QT_NO_DEBUG
// If the loop is about to wait while a guard lives, something awaited or opened a dialog inside it.
void watchEventLoop() {
  thread_local bool watching = false;
  auto* const dispatcher = QAbstractEventDispatcher::instance();
  // Without a dispatcher the flag stays unset, so a later guard on this thread tries again; once
  // connected, the thread is not connected a second time.
  if (watching || !dispatcher) return;
  watching = true;
  // The check runs on the thread whose loop is about to wait, so it reads that thread's own depth.
  QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock,
                   [] { Q_ASSERT_X(forcedEnglishDepth == 0, "ForcedEnglish", "held while the event loop waits"); });
}
#endif

using MonthNames = std::array<QString, 12>;

const MonthNames englishShort = {u"Jan"_s, u"Feb"_s, u"Mar"_s, u"Apr"_s, u"May"_s, u"Jun"_s,
                                 u"Jul"_s, u"Aug"_s, u"Sep"_s, u"Oct"_s, u"Nov"_s, u"Dec"_s};
const MonthNames englishLong = {u"January"_s,   u"February"_s, u"March"_s,    u"April"_s,
                                u"May"_s,       u"June"_s,     u"July"_s,     u"August"_s,
                                u"September"_s, u"October"_s,  u"November"_s, u"December"_s};
const MonthNames romanUrdu = {u"Janwari"_s, u"Farwari"_s, u"March"_s,    u"April"_s,   u"May"_s,      u"June"_s,
                              u"July"_s,    u"August"_s,  u"Sitambar"_s, u"Aktubar"_s, u"Navambar"_s, u"Disambar"_s};
const MonthNames urdu = {u"جنوری"_s,  u"فروری"_s, u"مارچ"_s,  u"اپریل"_s,  u"مئی"_s,   u"جون"_s,
                         u"جولائی"_s, u"اگست"_s,  u"ستمبر"_s, u"اکتوبر"_s, u"نومبر"_s, u"دسمبر"_s};

// Urdu and Roman Urdu have one set of names each, so short and long months differ only in English.
QString monthOf(int month, const MonthNames& english) {
  const auto& names = AppLocalizer::isUrdu() ? urdu : AppLocalizer::isRomanUrdu() ? romanUrdu : english;
  // Wraps any month into 0 to 11: 13 gives 0, January; 0 gives -1, then 11, December. The added 12
  // is needed because % keeps the sign of a negative number.
  return names[std::size_t(((month - 1) % 12 + 12) % 12)];
}

}  // namespace

QString AppTrans::tr() const {
  const auto& texts = table();
  const auto found = texts.find(source_);
  // A text that the table lacks is shown as its own wording, in whatever language.
  if (found == texts.end()) return QString::fromUtf8(source_.data(), qsizetype(source_.size()));
  return found->second[std::to_underlying(AppLocalizer::shownLanguage())];
}

QString AppTrans::translate(const QString& wording) {
  const auto& texts = table();
  const QByteArray utf8 = wording.toUtf8();
  const auto found = texts.find(std::string_view(utf8.constData(), size_t(utf8.size())));
  if (found == texts.end()) return wording;
  return found->second[std::to_underlying(AppLocalizer::shownLanguage())];
}

Language AppLocalizer::language() {
  return chosen.load(std::memory_order_relaxed);
}

void AppLocalizer::setLanguage(Language language) {
  // exchange returns the previous language, so setting the same one again notifies nobody. The new
  // value is stored before the notification, so listeners that ask for the language already get
  // it.
  if (chosen.exchange(language, std::memory_order_relaxed) != language) changed().notify();
}

const Signal<>& AppLocalizer::languageChanged() {
  return changed();
}

Language AppLocalizer::shownLanguage() {
  if (forcedEnglishDepth > 0) return Language::english;
  return heldLanguage ? *heldLanguage : language();
}

// True only under a ForcedEnglish guard, not when English is merely chosen or held.
bool AppLocalizer::isForcedEnglish() {
  return forcedEnglishDepth > 0;
}

QString AppLocalizer::monthShort(int month) {
  return monthOf(month, englishShort);
}

QString AppLocalizer::monthLong(int month) {
  return monthOf(month, englishLong);
}

QString AppLocalizer::codeFor(Language language) {
  switch (language) {
    case Language::urdu:
      return u"ur"_s;
    case Language::romanUrdu:
      return u"rur"_s;
    case Language::english:
      break;
  }
  return u"en"_s;
}

// Reverses codeFor; any other code, the empty one or "UR" included, gives English.
Language AppLocalizer::languageFor(QStringView code) {
  if (code == u"ur") return Language::urdu;
  if (code == u"rur") return Language::romanUrdu;
  return Language::english;
}

// Saves what was held before, which may be nothing, so guards can nest: English held inside Urdu
// gives Urdu back when it ends. They must end in reverse order, on the thread that made them.
HeldLanguage::HeldLanguage(Language language) : outer_(heldLanguage) {
  heldLanguage = language;
}

HeldLanguage::~HeldLanguage() {
  heldLanguage = outer_;
}

ForcedEnglish::ForcedEnglish() {
#ifndef QT_NO_DEBUG
  watchEventLoop();
#endif
  // A depth rather than a flag, so that an inner guard's end leaves the outer one in force.
  ++forcedEnglishDepth;
}

ForcedEnglish::~ForcedEnglish() {
  --forcedEnglishDepth;
}

}  // namespace kelvaro
