#pragma once

#include <QByteArray>
#include <QString>

#include "documents/actions/document_request.h"
#include "modules/reports/hub/hub_table.h"

namespace kelvaro::documents {

/// The table as one sheet named "Report": the title, the subtitle and the summary pairs above the header row, dates
/// as date cells, integers as numbers grouped by thousands, every other value as text (never as a formula), and the
/// totals row in bold. Empty when the workbook could not be written.
QByteArray buildHubXlsx(const HubTable& table);

/// The table on A4 under the shop's band: landscape for 7 columns or more unless it is dense, the summary pairs in a
/// light box, and the rows with their heading repeated on every page. Writes amounts in full.
QByteArray buildHubPdf(const HubTable& table, const QString& shopName);

/// "Kelvaro_", the title, "_" and the milliseconds, made safe as a file name, then the extension ("xlsx", "pdf").
QString hubFileName(const QString& title, qint64 epochMilliseconds, const QString& extension);

/// The table as the report centre shows it, built in English: the same function for both exports.
template <class MakeTable>
HubTable hubTableInEnglish(MakeTable&& make);

/// The request that offers the table's PDF; the builder reads the signed-in shop when it first prints.
DocumentRequest hubPdfRequest(HubTable table, qint64 epochMilliseconds);
/// The same request with its PDF made now, on whatever thread calls it, under `shopName`: its builder only hands
/// the bytes and their pages over. Reads nothing but its arguments.
DocumentRequest madeHubPdfRequest(const HubTable& table, const QString& shopName, qint64 epochMilliseconds);

}  // namespace kelvaro::documents

#include "l10n/app_localizer.h"

namespace kelvaro::documents {

template <class MakeTable>
HubTable hubTableInEnglish(MakeTable&& make) {
  return AppLocalizer::inEnglish(std::forward<MakeTable>(make));
}

}  // namespace kelvaro::documents
