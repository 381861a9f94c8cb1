#pragma once

#include <QString>
#include <QWidget>
#include <initializer_list>

#include "ui/kit/layout.h"

class QPainter;

namespace kelvaro {

/// The brand's blue gradient over the whole page, with two soft circles, behind the sign-in pages and the splash.
class AuthBackdrop : public QWidget {
public:
  explicit AuthBackdrop(QWidget* parent = nullptr);

protected:
  void paintEvent(QPaintEvent* event) override;
};

/// Paints the brand's diagonal blue gradient over `box`.
void paintBrandGradient(QPainter& painter, const QRectF& box);

/// Paints the program's mark on a white rounded tile filling `box`.
void paintLogoTile(QPainter& painter, const QRectF& box);

/// The program's mark on a white rounded tile.
class AppLogoTile final : public QWidget {
public:
  explicit AppLogoTile(int size, QWidget* parent = nullptr);

protected:
  void paintEvent(QPaintEvent* event) override;
};

/// Fills `page` with the backdrop and a scrolling column of `items`, centred, at most 440 wide.
void attachAuthColumn(QWidget* page, std::initializer_list<ui::Item> items);

/// The logo, "Kelvaro" and the tagline, centred in white.
QWidget* authBrandHeader();

/// A white card with a title, an optional grey subtitle and the form below them.
QWidget* authFormCard(const QString& title, const QString& subtitle, ui::Item form);

/// A line of white text, centred; shown as typed, never as markup.
QWidget* whiteLine(const QString& text, qreal size, bool bold);

}  // namespace kelvaro
