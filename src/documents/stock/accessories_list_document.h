#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

#include <QCoro/QCoroTask>

#include "documents/actions/document_request.h"
#include "documents/shared/current_shop.h"
#include "modules/products/stock_level.h"

namespace kelvaro::documents {

/// The figures of the band over the accessories list, over every level given.
struct AccessoryFigures {
  qint64 products = 0;
  qint64 unitsInStock = 0;  ///< Of the levels above 0 only.
  qint64 lowStock = 0;      ///< Above 0 and at most a reorder level that is set.
  qint64 outOfStock = 0;    ///< Below 1.
  Rupees stockValue = 0;    ///< Quantity times cost price, of the levels above 0.

  friend bool operator==(const AccessoryFigures&, const AccessoryFigures&) = default;
};
AccessoryFigures accessoryFiguresOf(const std::vector<StockLevel>& levels);

/// The A4 stock list of accessories in the order given, under `subtitle` (the page's filters, printed as they
/// are): the shop's band, the figures and one numbered row per product. Cost prices, stock values and their figure
/// are printed only when `showCost`. Returns the PDF bytes.
QByteArray buildAccessoriesListPdf(const std::vector<StockLevel>& levels, bool showCost, const QString& subtitle,
                                   const PrintedHeading& heading);

/// "Kelvaro_Accessories_" and the milliseconds, ".pdf".
QString accessoriesListFileName(qint64 epochMilliseconds);

/// Offers the list of the levels through the document actions, with cost shown only to a user who may see buy
/// prices; ends when they close. The levels are taken now.
QCoro::Task<> openAccessoriesListPdf(DocumentOpener open, std::vector<StockLevel> levels, QString subtitle);

}  // namespace kelvaro::documents
