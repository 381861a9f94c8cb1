/*
 * Lays out the accessories stock list as an A4 PDF and offers it through the document actions. One
 * pass over the stock levels gives the totals for the band, and a second makes the table rows. A
 * single flag decides on costs in both, so the band and the table show or hide them together.
 * Every level must point to a product, because the totals and the rows read it without a check.
 */
#include "documents/stock/accessories_list_document.h"

#include "core/access/access.h"
#include "core/format/pkr_formatter.h"
#include "documents/builder/blocks.h"
#include "documents/builder/table.h"
#include "documents/shared/document_blocks.h"
#include "l10n/app_trans.h"
#include "platform/clock.h"
#include "platform/text.h"

namespace kelvaro::documents {
namespace {

QString grouped(Rupees amount) {
  return PkrFormatter::grouped(amount);
}

// A level at or below zero is worth nothing, so an oversold product does not lower the total: -2
// at a cost of 500 gives 0, not -1000.
Rupees valueOf(const StockLevel& level) {
  return level.quantity > 0 ? level.quantity * level.product->costPrice : 0;
}

QString inStockText(const StockLevel& level) {
  // A negative quantity prints as a plain "0" without a unit, so the shortfall does not show on
  // the list.
  if (level.quantity <= 0) return u"0"_s;
  const QString unit = orEmpty(level.product->unit);
  // A product without a unit of its own gets the translated word for pieces.
  return QString::number(level.quantity) + u' ' + (unit.isEmpty() ? "unitPieces"_tr : unit);
}

BlockPtr figuresBand(const AccessoryFigures& figures, bool showCost) {
  std::vector<ValueOverLabel> cells{
      {QString::number(figures.products), "Products"_tr},
      {QString::number(figures.unitsInStock), "Units in stock"_tr},
      {QString::number(figures.lowStock), "Low stock"_tr},
      {QString::number(figures.outOfStock), "Out of stock"_tr},
  };
  if (showCost) cells.push_back({grouped(figures.stockValue), "Stock value"_tr});
  return figureBand(cells);
}

BlockPtr tableOf(const std::vector<StockLevel>& levels, bool showCost) {
  TableContent sheet;
  const auto right = Qt::AlignRight;
  // Columns, headings and the cells of each row match by position only. A column added or moved
  // here needs the same change in the heading and in the row loop, including the part for costs.
  sheet.columns = {{Width::of(26), Qt::AlignLeft, Qt::AlignLeft},
                   {Width::weight(3), Qt::AlignLeft, Qt::AlignLeft},
                   {Width::weight(1.5), Qt::AlignLeft, Qt::AlignLeft},
                   {Width::weight(1.5), Qt::AlignLeft, Qt::AlignLeft},
                   {Width::weight(1.3), right, right},
                   {Width::weight(1.2), right, right}};
  sheet.heading = {"No."_tr, "Product"_tr, "Brand"_tr, "Category"_tr, "In stock"_tr, "Price"_tr};
  // The two cost columns go at the end, so the six before them keep their places whether or not
  // costs are shown.
  if (showCost) {
    sheet.columns.push_back({Width::weight(1.2), right, right});
    sheet.columns.push_back({Width::weight(1.4), right, right});
    sheet.heading.push_back("Cost"_tr);
    sheet.heading.push_back("Stock value"_tr);
  }
  sheet.rows.reserve(levels.size());
  qint64 number = 0;
  for (const auto& level : levels) {
    // The row number counts from 1 in the order the levels were given; nothing is sorted here.
    const Product& product = *level.product;
    const QString brand = orEmpty(product.brand);
    std::vector<TableCell> cells{{QString::number(++number)}, {product.name},       {brand.isEmpty() ? u"-"_s : brand},
                                 {product.category},          {inStockText(level)}, {grouped(product.retailPrice)}};
    if (showCost) {
      cells.push_back({grouped(product.costPrice)});
      cells.push_back({grouped(valueOf(level))});
    }
    sheet.rows.push_back(std::move(cells));
  }
  sheet.style.body = {.size = 9};
  sheet.style.zebra = colours::lightBlue;
  sheet.style.gridWidth = 0.5;
  sheet.style.grid = colours::ruleGrey;
  return table(std::move(sheet));
}

}  // namespace

AccessoryFigures accessoryFiguresOf(const std::vector<StockLevel>& levels) {
  AccessoryFigures figures{.products = static_cast<qint64>(levels.size())};
  for (const auto& level : levels) {
    const qint64 quantity = level.quantity;
    if (quantity > 0) figures.unitsInStock += quantity;
    const qint64 reorder = level.product->reorderLevel;
    // With a reorder level of 5, quantities 1 to 5 are low and 6 is not. Zero counts as out of
    // stock instead, so no product is in both groups, and a reorder level of 0 switches the test
    // off.
    if (reorder > 0 && quantity > 0 && quantity <= reorder) ++figures.lowStock;
    if (quantity < 1) ++figures.outOfStock;
    // Using the same function as the table's last column keeps this total equal to the sum of the
    // printed values.
    figures.stockValue += valueOf(level);
  }
  return figures;
}

QByteArray buildAccessoriesListPdf(const std::vector<StockLevel>& levels, bool showCost, const QString& subtitle,
                                   const PrintedHeading& heading) {
  const auto& shop = heading.shop;
  Document document(PageFormat::a4());
  document.setTitle("Accessories stock list"_tr);
  document.add(shopBand({.name = shop.name,
                         .details = {joinedDetails({shop.address, shop.city, shop.phone})},
                         .title = QString("Accessories stock list"_tr).toUpper(),
                         .titleLines = {heading.printedStamp}}));
  document.add(spacer(16));
  document.add(text(subtitle, {.size = 12, .bold = true, .color = colours::grey}));
  document.add(spacer(12));
  // The figures are worked out even for an empty list, which then shows zeros above the message.
  document.add(figuresBand(accessoryFiguresOf(levels), showCost));
  document.add(spacer(14));
  if (levels.empty()) {
    document.add(text("No accessories match."_tr, {.size = 10, .color = colours::grey}));
  } else {
    document.add(tableOf(levels, showCost));
  }
  // The footer is a callback because its text needs the page number and the total number of pages.
  document.setFooter([](int page, int pages) {
    return pageFooter("generatedByKelvaroPage"_tr.trParams({{"current", page}, {"total", pages}}));
  });
  return document.toPdf();
}

QString accessoriesListFileName(qint64 epochMilliseconds) {
  return u"Kelvaro_Accessories_"_s + QString::number(epochMilliseconds) + u".pdf"_s;
}

QCoro::Task<> openAccessoriesListPdf(DocumentOpener open, std::vector<StockLevel> levels, QString subtitle) {
  // The permission is read once, before the request is made, and the builder keeps that answer.
  const bool showCost = Access::canSeeCost();
  co_await open({.title = "Accessories stock list"_tr,
                 .fileName = accessoriesListFileName(Clock::now().millisecondsSinceEpoch()),
                 .format = PageFormat::a4(),
                 .builder = [levels = std::move(levels), subtitle = std::move(subtitle), showCost] {
                   // The shop and the print stamp are read when the builder runs, not when the
                   // request is made. The closure owns the levels and only reads them, so a
                   // further run would list the same stock.
                   return buildAccessoriesListPdf(levels, showCost, subtitle, currentPrintedHeading());
                 }});
}

}  // namespace kelvaro::documents
