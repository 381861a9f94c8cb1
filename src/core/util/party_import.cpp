/*
 * Turns the text of a party file into checked rows, and checked rows into saved contacts.
 * `records` splits the text into cells; `parse` finds the columns from the first record, cleans
 * the cells and sorts the rows into ready and skipped with the help of a set of keys already
 * taken. `save` is a separate, later step that builds a contact from each row it is given, through
 * `contactOf`, and puts it in the store. Nothing is kept between calls.
 */
#include "core/util/party_import.h"

#include <QSet>
#include <array>

#include "core/services/dovra_service.h"
#include "core/services/store_boxes.h"
#include "data/record_id.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

QString english(AppTrans reason) {
  return QString::fromUtf8(reason.source().data(), qsizetype(reason.source().size()));
}

// The values index both `aliases` and the `columns` of `parse`, so their order must match that of
// the lists below.
enum Field { name, phone, type, cnic, address, notes, fieldCount };

// Compared with header cells that are trimmed and lower-cased, so an entry with a capital would
// not match. Inner characters count: "Mobile No" fits, "Mobile-No" does not.
const std::array<QStringList, fieldCount> aliases{{
    {u"name"_s, u"party"_s, u"party name"_s, u"customer"_s, u"customer name"_s, u"supplier"_s, u"supplier name"_s},
    {u"phone"_s, u"mobile"_s, u"mobile no"_s, u"phone no"_s, u"contact"_s, u"cell"_s},
    {u"type"_s, u"party type"_s, u"kind"_s},
    {u"cnic"_s, u"nic"_s, u"id"_s},
    {u"address"_s, u"city"_s, u"location"_s},
    {u"notes"_s, u"note"_s, u"remarks"_s},
}};

/// White space and byte-order marks off both ends.
QString trimmed(const QString& cell) {
  qsizetype first = 0;
  qsizetype last = cell.size();
  // `isSpace` does not cover the byte-order mark, which a file may carry before its first header
  // cell; left there, it would hide a "name" column.
  const auto blank = [](QChar c) { return c.isSpace() || c == QChar(0xFEFF); };
  while (first < last && blank(cell[first])) ++first;
  while (last > first && blank(cell[last - 1])) --last;
  return cell.sliced(first, last - first);
}

// Expects white space and hyphens to be gone already. An optional plus and 7 to 15 digits pass:
// "+1234567" does, "(042) 1234567" fails at the bracket.
bool isPhone(const QString& phone) {
  const qsizetype start = phone.startsWith(u'+') ? 1 : 0;
  const qsizetype digits = phone.size() - start;
  if (digits < 7 || digits > 15) return false;
  for (qsizetype i = start; i < phone.size(); ++i) {
    if (phone[i] < u'0' || phone[i] > u'9') return false;
  }
  return true;
}

// A later candidate must give strictly more pieces to win: "name;phone;city, area" makes 2 with
// the comma and 3 with the semicolon, so the semicolon is taken.
QChar delimiterOf(QStringView firstLine) {
  QChar best = u',';
  qsizetype most = -1;
  for (const QChar candidate : {QChar(u','), QChar(u';'), QChar(u'\t')}) {
    const qsizetype pieces = firstLine.count(candidate) + 1;
    if (pieces > most) {
      most = pieces;
      best = candidate;
    }
  }
  return best;
}

}  // namespace

std::vector<QStringList> PartyImport::records(const QString& source) {
  QString text = source;
  // The pair goes first: replacing CR alone beforehand would turn CR LF into two line feeds, which
  // adds blank records and shifts the row numbers.
  text.replace(u"\r\n"_s, u"\n"_s);
  text.replace(u'\r', u'\n');
  const qsizetype firstEnd = text.indexOf(u'\n');
  const QChar delimiter = delimiterOf(QStringView(text).first(firstEnd < 0 ? text.size() : firstEnd));

  std::vector<QStringList> records;
  QStringList record;
  QString cell;
  bool quoted = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (quoted) {
      if (c == u'"') {
        if (i + 1 < text.size() && text[i + 1] == u'"') {
          cell += u'"';
          ++i;
        } else {
          quoted = false;
        }
      } else {
        cell += c;
      }
    } else if (c == u'"') {
      quoted = true;
    } else if (c == delimiter) {
      record.append(std::exchange(cell, {}));
    } else if (c == u'\n') {
      record.append(std::exchange(cell, {}));
      records.push_back(std::exchange(record, {}));
    } else {
      cell += c;
    }
  }
  // Keeps a last record that has no line feed after it, including the text gathered by a quote
  // left open.
  if (!cell.isEmpty() || !record.isEmpty()) {
    record.append(cell);
    records.push_back(std::move(record));
  }
  return records;
}

PartyImportResult PartyImport::parse(const QString& text, std::span<const Shared<ContactEntry>> contacts,
                                     const QString& defaultType) {
  const std::vector<QStringList> rows = records(text);
  if (rows.size() < 2) return {};

  std::array<qsizetype, fieldCount> columns;
  columns.fill(-1);
  const QStringList& header = rows.front();
  for (int field = 0; field < fieldCount; ++field) {
    for (qsizetype c = 0; c < header.size(); ++c) {
      if (aliases[size_t(field)].contains(trimmed(header[c]).toLower())) {
        columns[size_t(field)] = c;
        break;
      }
    }
  }
  if (columns[name] < 0) return {.skipped = {{.row = 1, .type = defaultType, .error = english(noNameColumn)}}};

  // Rows are looked up here by the keys built below, which must have the form that
  // `ContactEntry::keyFor` gives. The type is part of the key, so a customer and a supplier may
  // share a phone number.
  QSet<QString> taken;
  for (const auto& contact : contacts) {
    if (!contact->isDeleted) taken.insert(contact->type + u'|' + ContactEntry::keyFor(contact->name, contact->phone));
  }

  PartyImportResult result;
  for (size_t r = 1; r < rows.size(); ++r) {
    const QStringList& cells = rows[r];
    if (std::ranges::all_of(cells, [](const QString& cell) { return trimmed(cell).isEmpty(); })) continue;
    const auto cellOf = [&](Field field) {
      const qsizetype column = columns[size_t(field)];
      return column >= 0 && column < cells.size() ? trimmed(cells[column]) : QString();
    };
    PartyRow row{.row = int(r) + 1,
                 .name = cellOf(name),
                 .cnic = cellOf(cnic),
                 .address = cellOf(address),
                 .notes = cellOf(notes)};
    for (const QChar c : cellOf(phone)) {
      if (!c.isSpace() && c != u'-') row.phone += c;
    }
    const QString kind = cellOf(type).toLower();
    // The first letter decides: "Supp." is a supplier, "client" a customer, and "vendor" takes the
    // default.
    row.type = kind.startsWith(u's') ? u"supplier"_s : kind.startsWith(u'c') ? u"customer"_s : defaultType;

    if (row.name.isEmpty()) {
      row.error = english(emptyName);
    } else if (!row.phone.isEmpty() && !isPhone(row.phone)) {
      row.error = english(badPhone);
    } else {
      // A phone number alone identifies a row that has one, so two names with the same number
      // collide, while one name with two numbers gives two rows.
      const QString key = row.type + u'|' + (row.phone.isEmpty() ? row.name.toLower() : row.phone);
      if (taken.contains(key)) {
        row.error = english(repeated);
      } else {
        // Reached by accepted rows alone, so a row skipped for a bad phone does not block a later,
        // correct one.
        taken.insert(key);
      }
    }
    (row.error ? result.skipped : result.ready).push_back(std::move(row));
  }
  return result;
}

ContactEntry PartyImport::contactOf(const PartyRow& row, const QString& shopId, DateTime now) {
  const auto present = [](const QString& text) { return text.isEmpty() ? OptionalText() : OptionalText(text); };
  ContactEntry contact;
  contact.clientId = newUuid();
  contact.shopId = shopId;
  contact.type = row.type;
  contact.name = row.name;
  contact.phone = present(row.phone);
  contact.cnic = present(row.cnic);
  contact.address = present(row.address);
  contact.notes = present(row.notes);
  contact.createdAt = contact.updatedAt = now;
  return contact;
}

// Checks nothing itself: each row given becomes a new contact under a fresh id, so it is meant for
// the `ready` rows of a result.
void PartyImport::save(DovraService& dovra, const std::vector<PartyRow>& rows, const QString& shopId, DateTime now) {
  dovra.dovra().commit([&] {
    Box<ContactEntry>& contacts = dovra.box(boxes::contacts);
    for (const PartyRow& row : rows) {
      ContactEntry contact = contactOf(row, shopId, now);
      // Copied out first, because the contact is moved from in the call that also needs its id.
      const QString id = contact.clientId;
      contacts.put(id, std::move(contact));
    }
  });
}

}  // namespace kelvaro
