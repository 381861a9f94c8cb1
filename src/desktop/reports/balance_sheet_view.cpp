/*
 * Paints the balance sheet as a column of cards, from figures the sheet has already worked out.
 * The BalanceSheetView constructor passes the sheet to one builder function per card; the builders
 * turn amounts into text and shares and fill SheetLineView lines or the banner's own small
 * widgets. Painting then reads just those stored texts, so a changed sheet needs a new view. The
 * assets, owed and capital cards sit in a grid that resizeEvent rearranges through arrange, while
 * the banner, today's card and the note keep their places in the outer column.
 */
#include "desktop/reports/balance_sheet_view.h"

#include <QFontMetricsF>
#include <QGridLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "core/format/pkr_formatter.h"
#include "l10n/app_trans.h"
#include "ui/kit/card.h"
#include "ui/kit/composition_bar.h"
#include "ui/kit/layout.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;
using ui::Icon;
using Kind = SheetLineView::Kind;

namespace {

// The count and amount columns are measured back from the line's end, and headings and rows use
// the same two widths. That is what puts "Count" and "Amount" over the badges and figures below
// them.
constexpr qreal countWidth = 74;
constexpr qreal amountWidth = 92;
constexpr qreal tileSize = 28;
// Used for the outer column and for the grid, so the gaps between cards look the same in both.
constexpr int cardGap = 16;

QString amountOf(Rupees amount) {
  return PkrFormatter::formatNoPrefix(amount);
}

/// An amount at the end of `box`, read left to right also in Urdu ("3.3 Lac").
void drawAmount(QPainter& painter, const QRectF& box, const QString& amount, bool mirrored) {
  // The direction is pinned so that AlignLeft and AlignRight mean the real sides and the figure's
  // parts keep their order. The line's end is then chosen by hand: left when mirrored, right
  // otherwise. The save and restore keep this direction from reaching the caller's later drawText
  // calls.
  painter.save();
  painter.setLayoutDirection(Qt::LeftToRight);
  painter.drawText(box, Qt::AlignVCenter | (mirrored ? Qt::AlignLeft : Qt::AlignRight), amount);
  painter.restore();
}

/// The amount kept left to right inside a text of the line's direction.
QString leftToRight(const QString& amount) {
  // U+202A opens a left-to-right embedding and U+202C closes it. Both are needed: without the
  // closing mark the embedding would run on into text that follows the amount.
  return QChar(0x202A) + amount + QChar(0x202C);
}

// The part of the total as a bar fill: 250 of 1000 gives 0.25. A total of 0 or less gives 0, which
// also avoids dividing by zero; a negative amount is raised to 0 and an amount above the total is
// cut to 1.
double shareOf(Rupees amount, Rupees total) {
  return total <= 0 ? 0.0 : std::clamp(static_cast<double>(amount) / static_cast<double>(total), 0.0, 1.0);
}

/// The large capital figure of the banner, its font made smaller until the figure fits its line.
class CapitalFigure final : public QWidget {
public:
  explicit CapitalFigure(QString text) : text_(std::move(text)) {
    setObjectName(u"bs-capital"_s);
    setAccessibleName(text_);
    // The height is fixed, so a smaller font changes the figure but not the banner around it.
    setFixedHeight(44);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  const QString& text() const { return text_; }
  QSize sizeHint() const override { return {240, 44}; }

protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    // The fit is worked out anew at each paint from the current width, so the figure grows back
    // when the window widens. It goes down from 32 in steps of 1 and stops at 12, even if the text
    // is still too wide there.
    qreal size = 32;
    QFont font = ui::textFont(size, ui::Weight::extraBold);
    while (size > 12 && QFontMetricsF(font).horizontalAdvance(text_) > width()) {
      size -= 1;
      font = ui::textFont(size, ui::Weight::extraBold);
    }
    painter.setFont(font);
    painter.setPen(QColor(ui::colour::ink));
    painter.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeading, text_);
  }

private:
  QString text_;
};

/// A chip of the banner: an icon, the label, two spaces and the amount.
class HeroChip final : public QWidget {
public:
  HeroChip(Icon icon, QString text, QRgb colour) : icon_(icon), text_(std::move(text)), colour_(colour) {
    setAccessibleName(text_);
    // sizeHint measures text_, so this has to run after the members are initialised. The text has
    // no setter, which is why one fixed size is enough.
    setFixedSize(sizeHint());
  }
  QSize sizeHint() const override {
    const qreal width = QFontMetricsF(font()).horizontalAdvance(text_);
    // From start to end: 12 of padding, the 18 icon box, a gap of 6, the text, 12 of padding. A
    // text 80.2 wide is rounded up to 81 and gives a chip of 129. paintEvent repeats these
    // numbers, so change them together.
    return {static_cast<int>(std::ceil(width)) + 12 + 18 + 6 + 12, 32};
  }
  const QString& text() const { return text_; }

protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ui::colour::withOpacity(colour_, 0.10));
    painter.drawRoundedRect(rect(), height() / 2.0, height() / 2.0);
    const bool mirrored = isRightToLeft();
    // Mirrored, the icon box moves to the right edge and the text box starts at the left padding.
    // In a chip 129 wide the icon takes 99 to 117 and the text 12 to 93, which keeps the gap of 6.
    const QRectF iconBox(mirrored ? width() - 12 - 18 : 12, (height() - 18) / 2.0, 18, 18);
    ui::paintIcon(painter, iconBox, icon_, QColor(colour_), 16);
    painter.setFont(font());
    painter.setPen(QColor(colour_));
    const QRectF textBox = mirrored ? QRectF(12, 0, width() - 12 - 18 - 6 - 12, height())
                                    : QRectF(12 + 18 + 6, 0, width() - 12 - 18 - 6 - 12, height());
    painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeading, text_);
  }

private:
  // Hides QWidget::font(), so measuring in sizeHint and drawing in paintEvent use the same font.
  // If they differed, the text could outgrow its fixed chip.
  QFont font() const { return ui::textFont(12.5, ui::Weight::semiBold); }

  Icon icon_;
  QString text_;
  QRgb colour_;
};

/// A card's frame in its accent: a stripe of the colour along its top, its lines stretched across its width.
ui::CardFrame* card(QRgb accent, const std::vector<QWidget*>& lines, const QString& name) {
  // The column and its lines are created without a parent; adding the stripe and lines to the
  // column's layout makes them its children. The lines appear in the order of the vector.
  auto* column = new QWidget;
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins({});
  layout->setSpacing(4);
  auto* stripe = new QWidget;
  stripe->setFixedHeight(3);
  // A plain QWidget doesn't paint its palette's Window colour unless this is on, so without it the
  // stripe would be invisible.
  stripe->setAutoFillBackground(true);
  QPalette palette = stripe->palette();
  palette.setColor(QPalette::Window, QColor(accent));
  stripe->setPalette(palette);
  layout->addWidget(stripe);
  layout->addSpacing(6);
  for (QWidget* line : lines) layout->addWidget(line);
  // A card beside a taller one keeps its lines at the top.
  layout->addStretch();
  auto* frame = ui::Card{column, 16}.build();
  frame->setObjectName(name);
  return frame;
}

// The one place where line widgets are made. An empty name leaves the object name unset, as for
// the headings and the subtotals that nobody looks up by name.
SheetLineView* line(SheetLineView::Content content, const QString& name = {}) {
  auto* made = new SheetLineView(std::move(content));
  if (!name.isEmpty()) made->setObjectName(name);
  return made;
}

// `columns` asks for the "Count" and "Amount" captions. The cards ask for them on their first
// section heading, and later headings in the same card go without.
SheetLineView* heading(const QString& label, QRgb accent, bool columns) {
  return line({.kind = Kind::heading, .label = label, .colour = accent, .columnHeadings = columns});
}

SheetLineView* subtotal(const QString& label, Rupees amount, QRgb accent, const QString& name = {}) {
  return line({.kind = Kind::subtotal, .label = label, .colour = accent, .amount = amountOf(amount)}, name);
}

// Holds the balance line by reference, so it must not outlive the expression that builds it. The
// callers make it inside the call to row, which copies what it needs into the line's Content
// before returning.
struct RowOf {
  QString label;
  const BalanceLine& line;
  QRgb colour;
  Icon icon;
  BalanceSheetView::Unit unit;
  QString name;
};

// `total` is what the bar is measured against, and the caller chooses it: total assets on the
// assets card, total owed on the owed card. A line without a count gets an empty badge, and
// paintEvent then draws no pill; a count of 0 still shows one, such as "0 phones".
SheetLineView* row(const RowOf& of, Rupees total) {
  return line({.kind = Kind::row,
               .label = of.label,
               .colour = of.colour,
               .icon = of.icon,
               .amount = amountOf(of.line.amount),
               .badge = of.line.count ? BalanceSheetView::badgeText(*of.line.count, of.unit) : QString(),
               .share = shareOf(of.line.amount, total)},
              of.name);
}

QWidget* heroCard(const BalanceSheet& sheet) {
  using namespace ui;
  // The same sum as in owedCard. Change both together, or the chip and the "Total owed" line will
  // disagree.
  const Rupees owed = sheet.customerCredit().amount + sheet.supplierDues().amount;
  auto* label =
      Text{.text = "Shop capital"_tr, .size = 13, .weight = Weight::semiBold, .colour = colour::slate}.build();
  // amountOf gives the figure without its currency, so the prefix is put in front here.
  auto* figure = new CapitalFigure(u"PKR "_s + amountOf(sheet.capital()));
  const QString gap = u"  "_s;
  auto* chips =
      Flow{new HeroChip(Icon::trendingUp, "Total assets"_tr.tr() + gap + leftToRight(amountOf(sheet.totalAssets())),
                        colour::primary),
           new HeroChip(Icon::trendingDown, "Total owed"_tr.tr() + gap + leftToRight(amountOf(owed)), colour::error),
           new HeroChip(Icon::wallet, "Profit to date"_tr.tr() + gap + leftToRight(amountOf(sheet.profitToDate())),
                        colour::success)}
          .gap(8)
          .build();
  // The two udhaar lines are merged into one part of the bar, though the assets card lists them
  // apart. The colours match those of the asset rows below, so a part can be traced to its row.
  auto* composition = CompositionBar{
      {{"Cash"_tr, sheet.cash().amount, colour::success},
       {"Bank"_tr, sheet.bank().amount, colour::secondary},
       {"Accessories"_tr, sheet.accessories().amount, colour::amber},
       {"New mobile"_tr, sheet.newPhones().amount, colour::primary},
       {"Key mobile"_tr, sheet.keypadPhones().amount, colour::violet},
       {"Old mobile"_tr, sheet.usedPhones().amount, colour::orange},
       {"Udhaar to collect"_tr, sheet.phoneUdhaar().amount + sheet.accessoryUdhaar().amount,
        colour::magenta}}}.build();
  composition->setObjectName(u"bs-composition"_s);
  // Without an asset above 0 there is no bar and no legend.
  if (composition->parts().empty()) {
    // The bar has not been put in a layout yet, so it can be deleted directly. Setting the pointer
    // to null then makes the column below leave it out.
    delete composition;
    composition = nullptr;
  }
  auto* frame =
      Card{composition ? Column{label, figure, chips, composition}.gap(10) : Column{label, figure, chips}.gap(10), 20}
          .build();
  frame->setTint(colour::withOpacity(colour::primary, 0.06));
  frame->setObjectName(u"bs-hero"_s);
  return frame;
}

QWidget* todayCard(const ProfitByCategory& today) {
  const QRgb accent = ui::colour::success;
  const ProfitLine total = today.total();
  // The bars compare categories with the best one, not with the day's total. Profits of 400, 100
  // and -50 give shares of 1, 0.25 and 0. Starting at 0 means that a day without a profitable
  // category has a largest of 0, and shareOf then leaves the bars empty.
  Rupees largest = 0;
  for (const ProfitLine& each : today.lines()) largest = std::max(largest, each.profit());
  struct Category {
    ProfitCategory category;
    QString label;
    QRgb colour;
    Icon icon;
    QString suffix;
  };
  // Sets the order of the rows. The suffix becomes the end of the row's object name, such as
  // "bs-today-qist", and is not translated, so lookups by name work in both languages.
  const Category categories[] = {
      {ProfitCategory::accessoryCash, "Accessories sold for cash"_tr, ui::colour::amber, Icon::money, u"cash"_s},
      {ProfitCategory::accessoryCredit, "Accessories sold on udhaar"_tr, ui::colour::magenta, Icon::receipt,
       u"credit"_s},
      {ProfitCategory::installment, "Qist (instalment) sales"_tr, ui::colour::secondary, Icon::calendar, u"qist"_s},
      {ProfitCategory::keyMobile, "Key mobile sales"_tr, ui::colour::violet, Icon::phone, u"key"_s},
      {ProfitCategory::newMobile, "New mobile sales"_tr, ui::colour::primary, Icon::phone, u"new"_s},
      {ProfitCategory::oldMobile, "Old mobile sales"_tr, ui::colour::orange, Icon::phone, u"old"_s}};
  // The day's total stands above the heading here, unlike the other cards, where subtotals close
  // their section.
  std::vector<QWidget*> lines{subtotal("Today's profit"_tr, total.revenue - total.cost, accent, u"bs-today-total"_s),
                              heading("Profit by category"_tr, accent, true)};
  for (const Category& each : categories) {
    const ProfitLine& of = today.of(each.category);
    lines.push_back(line({.kind = Kind::row,
                          .label = each.label,
                          .colour = each.colour,
                          .icon = each.icon,
                          .amount = amountOf(of.profit()),
                          .badge = QString::number(of.count),
                          .share = shareOf(of.profit(), largest)},
                         u"bs-today-"_s + each.suffix));
  }
  return card(accent, lines, u"bs-today"_s);
}

QWidget* assetsCard(const BalanceSheet& sheet) {
  using Unit = BalanceSheetView::Unit;
  const QRgb accent = ui::colour::primary;
  // Every row of this card is measured against total assets, not against its own section. Cash of
  // 200 and bank of 200 in assets of 1000 fill a fifth of their bars each, although each is half
  // of the subtotal below them.
  const Rupees total = sheet.totalAssets();
  // Must add up the same four lines that are listed under "Stock", or the subtotal will not match
  // its rows.
  const Rupees stock =
      sheet.accessories().amount + sheet.newPhones().amount + sheet.keypadPhones().amount + sheet.usedPhones().amount;
  std::vector<QWidget*> lines{
      heading("Money in hand"_tr, accent, true),
      row({"Cash"_tr, sheet.cash(), ui::colour::success, Icon::money, Unit::none, u"bs-cash"_s}, total),
      row({"Bank"_tr, sheet.bank(), ui::colour::secondary, Icon::bank, Unit::none, u"bs-bank"_s}, total),
      subtotal("Cash and bank"_tr, sheet.cash().amount + sheet.bank().amount, accent),
      heading("Stock"_tr, accent, false),
      row({"Accessories"_tr, sheet.accessories(), ui::colour::amber, Icon::headphones, Unit::items,
           u"bs-accessories"_s},
          total),
      row({"New mobile"_tr, sheet.newPhones(), ui::colour::primary, Icon::phone, Unit::phones, u"bs-new"_s}, total),
      row({"Key mobile"_tr, sheet.keypadPhones(), ui::colour::violet, Icon::phone, Unit::phones, u"bs-key"_s}, total),
      row({"Old mobile"_tr, sheet.usedPhones(), ui::colour::orange, Icon::phone, Unit::phones, u"bs-old"_s}, total),
      subtotal("Total stock"_tr, stock, accent, u"bs-stock-total"_s),
      heading("Udhaar to collect"_tr, accent, false),
      row({"Mobile udhaar and qist"_tr, sheet.phoneUdhaar(), ui::colour::magenta, Icon::people, Unit::people,
           u"bs-mobile-credit"_s},
          total),
      row({"Accessories udhaar"_tr, sheet.accessoryUdhaar(), ui::colour::magenta, Icon::receipt, Unit::people,
           u"bs-bill-credit"_s},
          total),
      subtotal("Total udhaar"_tr, sheet.phoneUdhaar().amount + sheet.accessoryUdhaar().amount, accent),
      line({.kind = Kind::total, .label = "Total assets"_tr, .colour = accent, .amount = u"PKR "_s + amountOf(total)},
           u"bs-total-assets"_s)};
  return card(accent, lines, u"bs-assets"_s);
}

QWidget* owedCard(const BalanceSheet& sheet) {
  using Unit = BalanceSheetView::Unit;
  const QRgb accent = ui::colour::error;
  // Also the base for the bars: dues of 300 to customers and 100 to suppliers fill 0.75 and 0.25.
  // With nothing owed both bars stay empty.
  const Rupees owed = sheet.customerCredit().amount + sheet.supplierDues().amount;
  return card(
      accent,
      {heading("What you owe"_tr, accent, true),
       row({"To give: customers"_tr, sheet.customerCredit(), accent, Icon::people, Unit::people,
            u"bs-customer-credit"_s},
           owed),
       row({"To give: suppliers"_tr, sheet.supplierDues(), accent, Icon::shipping, Unit::people, u"bs-supplier-due"_s},
           owed),
       subtotal("Total owed"_tr, owed, accent, u"bs-total-owed"_s)},
      u"bs-owed"_s);
}

QWidget* capitalCard(const BalanceSheet& sheet) {
  const QRgb accent = ui::colour::success;
  // Plain lines carry no icon, badge or bar. The total comes from the sheet's own capital() and is
  // not added up from the two lines above it.
  return card(
      accent,
      {heading("Capital"_tr, accent, false),
       line({.kind = Kind::plain, .label = "Profit to date"_tr, .amount = amountOf(sheet.profitToDate())}),
       line({.kind = Kind::plain, .label = "Owner's capital & other"_tr, .amount = amountOf(sheet.otherCapital())}),
       subtotal("Total capital"_tr, sheet.capital(), accent, u"bs-total-capital"_s)},
      u"bs-capital-card"_s);
}

}  // namespace

SheetLineView::SheetLineView(Content content, QWidget* parent) : QWidget(parent), content_(std::move(content)) {
  // The line is painted rather than built from labels, so its text has to be given to screen
  // readers here. A line with an amount reads as "label: amount"; a heading reads as its label
  // alone.
  setAccessibleName(content_.amount.isEmpty() ? content_.label : content_.label + u": "_s + content_.amount);
  // The height depends on content_.kind, which the initialiser list has already set. It stays
  // fixed, while the width follows the card.
  setFixedHeight(sizeHint().height());
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize SheetLineView::sizeHint() const {
  switch (content_.kind) {
    case Kind::heading:
      return {300, 30};
    case Kind::row:
      // Has to hold what paintEvent stacks up: 4 above the tile, 28 for the tile, a gap of 6 and
      // the bar of 3 make 41, which leaves 5 below the bar.
      return {300, 46};
    case Kind::plain:
      return {300, 32};
    case Kind::subtotal:
      return {300, 40};
    case Kind::total:
      return {300, 46};
  }
  return {300, 32};
}

void SheetLineView::paintEvent(QPaintEvent* /*event*/) {
  using namespace ui;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const bool mirrored = isRightToLeft();
  const qreal width = this->width();
  // A box given from the start of the line, placed on the right in Urdu.
  const auto box = [&](qreal start, qreal top, qreal length, qreal height) {
    return QRectF(mirrored ? width - start - length : start, top, length, height);
  };
  const Qt::Alignment lineStart = Qt::AlignVCenter | Qt::AlignLeading;
  const Qt::Alignment lineEnd = Qt::AlignVCenter | Qt::AlignTrailing;
  const QColor accent(content_.colour);

  switch (content_.kind) {
    case Kind::heading: {
      painter.setFont(textFont(13.5, Weight::bold));
      painter.setPen(accent);
      painter.drawText(box(0, 0, width, height()), lineStart, content_.label);
      if (content_.columnHeadings) {
        painter.setFont(textFont(11, Weight::bold));
        painter.setPen(QColor(colour::slate));
        // The caption is centred in the count column, as the badges are, while "Amount" below is
        // set to the line's end like the figures.
        painter.drawText(box(width - amountWidth - countWidth, 0, countWidth, height()), Qt::AlignCenter, "Count"_tr);
        painter.drawText(box(width - amountWidth, 0, amountWidth, height()), lineEnd, "Amount"_tr);
      }
      return;
    }
    case Kind::row: {
      const qreal top = 4;
      painter.setPen(Qt::NoPen);
      painter.setBrush(colour::withOpacity(content_.colour, 0.12));
      const QRectF tile = box(0, top, tileSize, tileSize);
      painter.drawRoundedRect(tile, 8, 8);
      paintIcon(painter, tile, content_.icon, accent, 16);
      const qreal labelStart = tileSize + 10;
      const qreal labelLength = std::max<qreal>(0, width - labelStart - countWidth - amountWidth - 8);
      painter.setFont(textFont(13, Weight::medium));
      painter.setPen(QColor(colour::ink));
      // Measured with the font just set on the painter, so setFont has to come first. A long label
      // ends in an ellipsis instead of running under the badge.
      const QString label = QFontMetricsF(painter.font()).elidedText(content_.label, Qt::ElideRight, labelLength);
      painter.drawText(box(labelStart, top, labelLength, tileSize), lineStart, label);
      if (!content_.badge.isEmpty()) {
        painter.setFont(textFont(11, Weight::semiBold));
        // The pill is its text plus 14, at most 70, and centred in the count column. A text 30
        // wide gives a pill of 44 with 15 free on either side.
        const qreal badgeLength =
            std::min(countWidth - 4, QFontMetricsF(painter.font()).horizontalAdvance(content_.badge) + 14);
        const QRectF badge = box(width - amountWidth - countWidth + (countWidth - badgeLength) / 2,
                                 top + (tileSize - 22) / 2, badgeLength, 22);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour::withOpacity(content_.colour, 0.10));
        painter.drawRoundedRect(badge, 11, 11);
        painter.setPen(accent);
        painter.drawText(badge, Qt::AlignCenter, content_.badge);
      }
      painter.setFont(textFont(13.5, Weight::semiBold));
      painter.setPen(QColor(colour::ink));
      drawAmount(painter, box(width - amountWidth, top, amountWidth, tileSize), content_.amount, mirrored);
      // The bar of the row's share, under the label, the badge and the amount.
      const QRectF track = box(labelStart, top + tileSize + 6, width - labelStart, 3);
      painter.setPen(Qt::NoPen);
      painter.setBrush(QColor(colour::track));
      painter.drawRoundedRect(track, 1.5, 1.5);
      // Without this check a share of 0 would still go through the drawing of an empty bar. The
      // fill is placed through box, not from the track's left edge, so it grows from the right in
      // Urdu.
      if (content_.share > 0) {
        const qreal filled = track.width() * std::clamp(content_.share, 0.0, 1.0);
        painter.setBrush(accent);
        painter.drawRoundedRect(box(labelStart, track.top(), filled, 3), 1.5, 1.5);
      }
      return;
    }
    case Kind::plain: {
      painter.setFont(textFont(13, Weight::medium));
      painter.setPen(QColor(colour::ink));
      painter.drawText(box(0, 0, width - amountWidth, height()), lineStart, content_.label);
      painter.setFont(textFont(13.5, Weight::semiBold));
      // There is no count column here, so the amount may take 40 more than in a row.
      drawAmount(painter, box(width - amountWidth - 40, 0, amountWidth + 40, height()), content_.amount, mirrored);
      return;
    }
    case Kind::subtotal:
    case Kind::total: {
      const bool total = content_.kind == Kind::total;
      // The inset leaves space around the tinted face: a subtotal 40 high is painted 34 high, a
      // total 46 high is painted 40 high.
      const QRectF face = QRectF(rect()).adjusted(0, 4, 0, -2);
      painter.setPen(Qt::NoPen);
      // The total is filled with the full accent, so its text switches to onPrimary. A subtotal
      // has a faint tint and keeps its text in the accent.
      painter.setBrush(total ? accent : colour::withOpacity(content_.colour, 0.08));
      painter.drawRoundedRect(face, 10, 10);
      const QColor ink = total ? QColor(colour::onPrimary) : accent;
      painter.setPen(ink);
      painter.setFont(textFont(total ? 14 : 13, Weight::bold));
      const QRectF inner = face.adjusted(12, 0, -12, 0);
      painter.drawText(inner, lineStart, content_.label);
      drawAmount(painter, inner, content_.amount, mirrored);
      return;
    }
  }
}

QString BalanceSheetView::badgeText(qint64 count, Unit unit) {
  const bool one = count == 1;
  QString word;
  switch (unit) {
    case Unit::none:
      // Returns before the join at the end, so a bare count gets no trailing space.
      return QString::number(count);
    case Unit::items:
      word = one ? "item"_tr.tr() : "items"_tr.tr();
      break;
    case Unit::phones:
      word = one ? "phone"_tr.tr() : "phones"_tr.tr();
      break;
    case Unit::people:
      word = one ? "person"_tr.tr() : "people"_tr.tr();
      break;
  }
  return QString::number(count) + u' ' + word;
}

BalanceSheetView::BalanceSheetView(const BalanceSheet& sheet, QWidget* parent) : QWidget(parent) {
  setObjectName(u"balance-sheet"_s);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins({});
  layout->setSpacing(cardGap);
  layout->addWidget(heroCard(sheet));
  // today() may be empty, and it is dereferenced just below, so the check must stay. Without it
  // the banner is followed directly by the grid.
  if (sheet.today()) layout->addWidget(todayCard(*sheet.today()));
  assets_ = assetsCard(sheet);
  owed_ = owedCard(sheet);
  capital_ = capitalCard(sheet);
  cards_ = new QGridLayout;
  cards_->setContentsMargins({});
  cards_->setSpacing(cardGap);
  // The grid joins the view's layout before arrange fills it, so the cards become children of this
  // view as they are added.
  layout->addLayout(cards_);
  layout->addWidget(ui::Text{.text = "Stock is valued at what you paid. Tablets and watches are counted under New "
                                     "mobile. Udhaar on bills and qist plans is what customers still owe."_tr,
                             .size = 12,
                             .colour = ui::colour::slate}
                        .build());
  // Starts stacked, so the cards are in the grid before the first resize. The resize event then
  // picks the layout for the real width.
  arrange(false);
}

void BalanceSheetView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The limit counts as wide: 860 gives two columns, 859 gives one.
  arrange(event->size().width() >= sideBySideFrom);
}

void BalanceSheetView::arrange(bool sideBySide) {
  // arranged_ is empty until the first call, so arrange(false) from the constructor gets through
  // although sideBySide_ already reads false. Later calls with the same answer return here, which
  // spares the layout work on most steps of a drag.
  if (arranged_ == sideBySide) return;
  arranged_ = sideBySide;
  sideBySide_ = sideBySide;
  // removeWidget takes a card out of the grid without deleting or hiding it. On the first call the
  // cards aren't in the grid yet and nothing happens.
  for (QWidget* each : {assets_, owed_, capital_}) cards_->removeWidget(each);
  if (sideBySide) {
    // Spans both rows, so the owed and capital cards can stand one above the other beside it.
    cards_->addWidget(assets_, 0, 0, 2, 1, Qt::AlignTop);
    cards_->addWidget(owed_, 0, 1, Qt::AlignTop);
    cards_->addWidget(capital_, 1, 1, Qt::AlignTop);
    cards_->setColumnStretch(0, 3);
    cards_->setColumnStretch(1, 2);
    // Spare height from a tall assets card goes to the second row. The first row stays as high as
    // the owed card, and the capital card follows directly beneath it.
    cards_->setRowStretch(1, 1);
  } else {
    cards_->addWidget(assets_, 0, 0);
    cards_->addWidget(owed_, 1, 0);
    cards_->addWidget(capital_, 2, 0);
    cards_->setColumnStretch(0, 1);
    // A grid keeps its stretch factors when its widgets are removed, so the values of the wide
    // layout are cleared here. Otherwise the empty second column would still claim two parts of
    // the width.
    cards_->setColumnStretch(1, 0);
    cards_->setRowStretch(1, 0);
  }
}

}  // namespace kelvaro
