#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "data/money.h"
#include "ui/theme/icon.h"

class QVariantAnimation;

namespace kelvaro::ui {

/// A figure tinted with its colour: the label, the amount (money, or a plain count) shrunk to fit, and a hint.
class StatTileView : public QWidget {
public:
  StatTileView(QString label, Rupees amount, QColor colour, QString hint, bool isCount, QWidget* parent = nullptr);
  /// A figure already written, such as a report's summary value.
  StatTileView(QString label, QString figure, QColor colour, QString hint, QWidget* parent = nullptr);

  /// What the figure reads: "12" for a count, "PKR 1,500" (in the amount format) for money.
  QString figure() const { return figure_; }
  QSize sizeHint() const override;

  /// Raises the tile while the pointer is over it: a stronger wash, a soft shadow of its colour and a lift of
  /// `lift` px, eased in and out over `raiseMs`. The tile keeps room above and below for them.
  void setRaisesOnHover(bool raises);
  /// How far it stands raised now, from 0 (at rest) to 1.
  qreal raised() const { return raised_; }
  static constexpr int lift = 2;
  static constexpr int shadowRoom = 4;
  static constexpr int raiseMs = 140;

protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

private:
  void raiseTo(qreal end);

  QString label_;
  QString figure_;
  QColor colour_;
  QString hint_;
  bool raises_ = false;
  qreal raised_ = 0;
  QVariantAnimation* raising_ = nullptr;
};

/// A figure tile of a narrow page. Texts are the program's own, translated by the caller.
struct StatTile {
  QString label;
  Rupees amount = 0;
  QColor colour;
  QString hint;
  bool isCount = false;
  /// Written as it stands in place of the amount, when not empty.
  QString figure;
  /// Raised while the pointer is over it, as a tile that answers the pointer.
  bool raisesOnHover = false;

  StatTileView* build() const;
};

/// Tiles side by side, of equal width.
struct StatRow {
  std::vector<StatTile> tiles;
  QWidget* build() const;
};

/// A line of a statement: the label, then the debit and the credit in two 110 px columns, blank for 0.
class LedgerLineView : public QWidget {
public:
  LedgerLineView(QString label, Rupees debit, Rupees credit, bool bold, QWidget* parent = nullptr);

  QString debitText() const { return debit_; }
  QString creditText() const { return credit_; }
  QSize sizeHint() const override { return {400, 32}; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QString label_;
  QString debit_;
  QString credit_;
  bool bold_;
};

struct LedgerLine {
  QString label;
  Rupees debit = 0;
  Rupees credit = 0;
  bool bold = false;

  LedgerLineView* build() const { return new LedgerLineView(label, debit, credit, bold); }
};

/// A choice between two sides, each half a tap target; the chosen half is filled with its colour. A tap reports
/// its side (true for the left) also when it is already chosen.
class TwoWaySwitch : public QWidget {
public:
  struct Side {
    QString label;
    Icon icon = Icon::none;
    QColor colour;
  };

  TwoWaySwitch(bool leftChosen, Side left, Side right, std::function<void(bool left)> onChange,
               QWidget* parent = nullptr);

  bool leftChosen() const { return left_; }
  QSize sizeHint() const override { return {320, 48}; }

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  void choose(bool left);

  bool left_;
  Side sides_[2];
  std::function<void(bool)> onChange_;
};

}  // namespace kelvaro::ui
