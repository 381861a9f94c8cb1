#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "documents/builder/blocks.h"
#include "documents/builder/codes.h"

namespace kelvaro::documents {

namespace colours {
inline const QColor blue{0x15, 0x65, 0xC0};
inline const QColor lightBlue{0xF3, 0xF7, 0xFF};
inline const QColor grey{0x75, 0x75, 0x75};
inline const QColor green{0x16, 0xA3, 0x4A};
inline const QColor red{0xC6, 0x28, 0x28};
inline const QColor ruleGrey{0xBD, 0xBD, 0xBD};
}  // namespace colours

/// The texts of a shop's heading; a shop without a record is "Kelvaro" with the rest empty.
struct ShopBlock {
  QString name = QStringLiteral("Kelvaro");
  QString owner;
  QString phone;
  QString city;
  QString address;
};

/// The non-empty texts joined by "  |  ".
QString joinedDetails(const QStringList& parts);

/// The coloured band at the top of a report: the shop's name and detail lines at the left, a title and its lines
/// at the right, in white on `fill` with rounded corners. Padding defaults to 16 pt.
struct ShopBand {
  QString name;
  qreal nameSize = 18;
  QStringList details;  ///< Lines under the name, `detailSize` tall; empty ones are left out.
  QString title;
  qreal titleSize = 13;
  QStringList titleLines;  ///< Lines under the title, `detailSize` tall.
  qreal detailSize = 10;
  QColor fill = colours::blue;
  qreal radius = 10;
  qreal padding = 16;
};
BlockPtr shopBand(const ShopBand& band);

/// A label at the left and its value at the right, on one line; 6 × 8 pt of padding unless given.
struct LabelValue {
  QString label;
  QString value;
  TextStyle labelStyle{.color = colours::grey};
  TextStyle valueStyle{};
  QMarginsF padding{8, 6, 8, 6};
};
BlockPtr labelValueRow(const LabelValue& row);

/// Equal columns of figures on a light box: each a large number, a label and a value, centred.
struct SummaryFigure {
  QString figure;
  QString label;
  QString value;
};
BlockPtr summaryBox(const std::vector<SummaryFigure>& figures, QColor fill = colours::lightBlue, qreal padding = 12);

/// Equal columns of figures on a light box with rounded corners: each its value in bold over its grey label, centred.
struct ValueOverLabel {
  QString value;
  QString label;
};
BlockPtr figureBand(const std::vector<ValueOverLabel>& figures, qreal valueSize = 16, qreal padding = 12);

/// The right-aligned grey footer line of a page.
BlockPtr pageFooter(const QString& line, Qt::Alignment align = Qt::AlignRight);

/// A QR code of `data`, `side` points square, with a small caption centred under it.
BlockPtr qrWithCaption(const QString& data, const QString& caption, qreal side = 56,
                       QColor color = QColor(0x42, 0x42, 0x42));

/// A file name made safe for every system: each run of characters other than A-Z, a-z, 0-9, "_", "." and "-"
/// becomes one "_", and a name that would be empty or only dots becomes "document".
QString cleanFileName(const QString& name);

}  // namespace kelvaro::documents
