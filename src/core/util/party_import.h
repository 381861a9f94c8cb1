#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <span>
#include <vector>

#include "data/models/contact_entry.h"
#include "data/records.h"
#include "l10n/app_trans.h"
#include "platform/date_time.h"

namespace kelvaro {

class DovraService;

/// One data record of a file of customers and suppliers, read and checked.
struct PartyRow {
  int row = 0;  ///< The record's number in the file, the header being 1; blank records count.
  QString name;
  QString phone;  ///< Without white space and hyphens.
  QString cnic;
  QString address;
  QString notes;
  QString type;                  ///< "customer" or "supplier".
  std::optional<QString> error;  ///< Why it is skipped, in English; none for a row ready to import.

  bool operator==(const PartyRow&) const = default;
};

/// A file's rows sorted into those ready to import and those skipped, each in file order.
struct PartyImportResult {
  std::vector<PartyRow> ready;
  std::vector<PartyRow> skipped;

  bool isEmpty() const { return ready.empty() && skipped.empty(); }
};

/// Reads a CSV or text file of customers and suppliers under a header row whose cells name the columns ("Customer
/// Name", "MOBILE NO"), and checks every row against the saved contacts and the rows before it. Never fails.
class PartyImport {
public:
  /// Why a row is skipped; a row holds the English wording, which `AppTrans::translate` shows in the language of
  /// the screen.
  static constexpr AppTrans noNameColumn = "There is no \"name\" column."_tr;
  static constexpr AppTrans emptyName = "The name is empty."_tr;
  static constexpr AppTrans badPhone = "The phone number is not valid."_tr;
  static constexpr AppTrans repeated = "Already saved, or repeated in this file."_tr;

  /// `defaultType` ("customer" or "supplier") goes to rows that state no type. `contacts` are the shop's saved ones.
  static PartyImportResult parse(const QString& text, std::span<const Shared<ContactEntry>> contacts,
                                 const QString& defaultType);

  /// The records of the text: CR LF and CR read as LF; the comma, semicolon or tab that splits the first line into
  /// the most pieces separates cells (the comma on a tie); double quotes enclose, doubled inside, and start quoting
  /// also in the middle of a cell. A final line feed adds no record; a blank line is a record of one empty cell.
  static std::vector<QStringList> records(const QString& text);

  /// The new contact of the shop that a ready row becomes: a random id, its texts with the empty ones absent,
  /// active, not synced, made and updated at `now`.
  static ContactEntry contactOf(const PartyRow& row, const QString& shopId, DateTime now);
  /// Writes a new contact per row in one commit. A failing store throws with nothing written.
  static void save(DovraService& dovra, const std::vector<PartyRow>& rows, const QString& shopId, DateTime now);
};

}  // namespace kelvaro
