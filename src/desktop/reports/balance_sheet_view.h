#pragma once

#include <QRgb>
#include <QString>
#include <QWidget>
#include <optional>

#include "data/money.h"
#include "modules/reports/balance_sheet.h"
#include "ui/theme/icon.h"

class QGridLayout;

namespace kelvaro {

/// One line of the balance sheet's cards, painted: a section heading (with the column headings "Count" and "Amount"
/// when asked), a row with its icon tile, count badge, amount and the bar of its share, a plain line, a tinted
/// subtotal or the filled total bar. Texts are given translated.
class SheetLineView final : public QWidget {
public:
  enum class Kind { heading, row, plain, subtotal, total };
  struct Content {
    Kind kind = Kind::row;
    QString label;
    QRgb colour = 0;
    ui::Icon icon = ui::Icon::none;
    /// Empty for a heading, and a heading without the column headings.
    QString amount;
    QString badge;
    /// The bar's fill, 0 to 1.
    double share = 0;
    bool columnHeadings = false;
  };

  explicit SheetLineView(Content content, QWidget* parent = nullptr);

  const Content& content() const { return content_; }
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  Content content_;
};

/// One balance sheet as cards a shopkeeper can read: the capital banner with its chips and the composition of the
/// assets, today's profit by category when the sheet has it, what the shop has, what it owes and its capital, then
/// a note. From 860 px of width the assets card stands beside the owed card over the capital card, in widths of
/// 3 : 2; narrower, the three are stacked. It computes nothing but sums of the sheet's lines.
///
/// Its parts are named for tests and tools: the view "balance-sheet", the banner "bs-hero", its figure
/// "bs-capital", and each row and total by its own name ("bs-cash", "bs-total-assets", "bs-today-qist", …).
class BalanceSheetView final : public QWidget {
public:
  explicit BalanceSheetView(const BalanceSheet& sheet, QWidget* parent = nullptr);

  /// Whether the assets card stands beside the other two.
  bool sideBySide() const { return sideBySide_; }
  static constexpr int sideBySideFrom = 860;

  /// What a row counts.
  enum class Unit { none, items, phones, people };
  /// "3 phones", "1 person" or "0 items": the count with its unit, made singular for exactly 1; the bare count
  /// without a unit.
  static QString badgeText(qint64 count, Unit unit);

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void arrange(bool sideBySide);

  QGridLayout* cards_ = nullptr;
  QWidget* assets_ = nullptr;
  QWidget* owed_ = nullptr;
  QWidget* capital_ = nullptr;
  std::optional<bool> arranged_;
  bool sideBySide_ = false;
};

}  // namespace kelvaro
