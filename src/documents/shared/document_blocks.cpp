/*
 * Builds the small layout pieces that documents share, such as heading bands, figure boxes, label
 * rows and captioned codes, and cleans texts for details and file names. The block functions keep
 * no state: each nests text, column, row and box blocks and returns the finished piece for the
 * caller to place. The two figure boxes differ in their cells: one stacks three texts, the other
 * two.
 */
#include "documents/shared/document_blocks.h"

#include "platform/text.h"

namespace kelvaro::documents {

QString joinedDetails(const QStringList& parts) {
  QStringList kept;
  for (const auto& part : parts) {
    // Trimming serves only the test: a part of spaces alone is dropped, while a kept part is
    // joined with its own outer spaces.
    if (!part.trimmed().isEmpty()) kept << part;
  }
  return kept.join(u"  |  "_s);
}

BlockPtr shopBand(const ShopBand& band) {
  const QColor white(Qt::white);
  std::vector<BlockPtr> left{text(band.name, {.size = band.nameSize, .bold = true, .color = white})};
  for (const auto& line : band.details) {
    // Only a truly empty detail is skipped here. One made of spaces still takes up a line.
    if (!line.isEmpty()) left.push_back(text(line, {.size = band.detailSize, .color = white}));
  }
  std::vector<BlockPtr> right;
  if (!band.title.isEmpty()) {
    right.push_back(text(band.title, {.size = band.titleSize, .bold = true, .color = white, .align = Qt::AlignRight}));
  }
  // Unlike the details at the left, an empty title line is kept and still adds its block to the
  // column.
  for (const auto& line : band.titleLines) {
    right.push_back(text(line, {.size = band.detailSize, .color = white, .align = Qt::AlignRight}));
  }
  // The name's side and the title's side share the width 3 to 2, even when the right column has no
  // blocks.
  return box(row({{column(std::move(left), 2), Width::weight(3)}, {column(std::move(right), 2), Width::weight(2)}},
                 {.gap = 12}),
             {.padding = QMarginsF(band.padding, band.padding, band.padding, band.padding),
              .fill = band.fill,
              .radius = band.radius});
}

BlockPtr labelValueRow(const LabelValue& row_) {
  auto valueStyle = row_.valueStyle;
  // The alignment is set on a copy of the style, so a caller's own alignment is overruled and the
  // value ends at the right edge.
  valueStyle.align = Qt::AlignRight;
  return box(
      row({{text(row_.label, row_.labelStyle), Width::weight(1)}, {text(row_.value, valueStyle), Width::content()}},
          {.gap = 8}),
      {.padding = row_.padding});
}

BlockPtr summaryBox(const std::vector<SummaryFigure>& figures, QColor fill, qreal padding) {
  std::vector<RowItem> cells;
  for (const auto& figure : figures) {
    cells.push_back(
        {column({text(figure.figure, {.size = 16, .bold = true, .align = Qt::AlignHCenter}),
                 text(figure.label, {.size = 9, .color = colours::grey, .align = Qt::AlignHCenter}),
                 text(figure.value, {.size = 9, .bold = true, .color = colours::blue, .align = Qt::AlignHCenter})},
                1)});
  }
  return box(row(std::move(cells)),
             {.padding = QMarginsF(padding, padding, padding, padding), .fill = fill, .radius = 8});
}

BlockPtr figureBand(const std::vector<ValueOverLabel>& figures, qreal valueSize, qreal padding) {
  std::vector<RowItem> cells;
  for (const auto& [value, label] : figures) {
    cells.push_back({column({text(value, {.size = valueSize, .bold = true, .align = Qt::AlignHCenter}),
                             text(label, {.size = 9, .color = colours::grey, .align = Qt::AlignHCenter})},
                            2)});
  }
  return box(row(std::move(cells)),
             {.padding = QMarginsF(padding, padding, padding, padding), .fill = colours::lightBlue, .radius = 8});
}

BlockPtr pageFooter(const QString& line, Qt::Alignment align) {
  return text(line, {.size = 8, .color = colours::grey, .align = align});
}

BlockPtr qrWithCaption(const QString& data, const QString& caption, qreal side, QColor color) {
  return column({code(CodeKind::qr, data, {.width = side, .height = side, .color = color}),
                 text(caption, {.size = 6.5, .color = colours::grey, .align = Qt::AlignHCenter})},
                2);
}

QString cleanFileName(const QString& name) {
  QString clean;
  // Each character adds at most one to the result, so the input's length is enough room.
  clean.reserve(name.size());
  bool inRun = false;
  for (const QChar c : name) {
    // The ranges are spelled out because QChar's letter and digit tests would also accept
    // characters outside ASCII, such as Urdu letters.
    const bool kept = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' ||
                      c == u'.' || c == u'-';
    if (kept) {
      clean += c;
      // A kept character ends the run, and a typed "_" counts as kept. So "Ali's  Shop" becomes
      // "Ali_s_Shop", but "a_ b" becomes "a__b".
      inRun = false;
    } else if (!inRun) {
      clean += u'_';
      inRun = true;
    }
  }
  // A name of dots alone would name this folder or the one above it.
  if (clean.isEmpty() || std::ranges::all_of(clean, [](QChar c) { return c == u'.'; })) return u"document"_s;
  // A name with no kept character at all still comes back as "_", since its run left one.
  return clean;
}

}  // namespace kelvaro::documents
