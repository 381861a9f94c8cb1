#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace kelvaro {

/// One row of a table file (src/l10n/tables/<area>.tsv, described in docs/translation.md): what the code looks up,
/// and what each language shows for it.
struct TranslationRow {
  /// A key ("validatorFieldRequired") or an English wording ("Sale completed").
  QString lookup;
  /// A key's English text; empty for a wording, which is its own English.
  QString english;
  /// `sameAsEnglish` where this language shows the English on purpose; empty where the translation is missing.
  QString urdu;
  QString romanUrdu;
  int line = 0;

  QString englishText() const { return english.isEmpty() ? lookup : english; }
};

/// What a translation cell holds when that language shows the English text on purpose.
inline constexpr QStringView sameAsEnglish = u"=";

/// The rows of one table file, in order. Lines that cannot be read are left out, each described in `problems` as
/// "name:line: what is wrong".
std::vector<TranslationRow> readTableFile(const QString& name, QByteArrayView content, QStringList& problems);

struct TableFile {
  QString name;
  QByteArray content;
};

/// The table files compiled into the program, in the order of their names.
std::vector<TableFile> shippedTableFiles();

/// The names of the "@" placeholders of a text ("@amount" gives "amount"), each once, in the order they first appear.
QStringList placeholdersOf(QStringView text);

}  // namespace kelvaro
