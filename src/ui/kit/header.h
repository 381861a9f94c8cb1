#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <initializer_list>
#include <vector>

#include "ui/kit/layout.h"
#include "ui/theme/icon.h"
#include "ui/theme/theme.h"

class QLabel;

namespace kelvaro::ui {

/// The head of a page: a coloured icon tile, the title and a subtitle, and the page's actions, which stand beside
/// the title from 760 px of width and below it when narrower.
class PageHeader : public QWidget {
public:
  PageHeader(const QString& title, const QString& subtitle, Icon icon, QColor colour, std::vector<QWidget*> actions,
             QWidget* parent = nullptr);

  /// Shows another title, subtitle and icon colour: a page that switches what it shows.
  void setTitles(const QString& title, const QString& subtitle, QColor colour);

  /// Whether the actions stand beside the title (true) or below it.
  bool actionsBeside() const { return beside_; }

  static constexpr int besideFrom = 760;
  /// The object name of a page's subtitle, here and in the header of a page that stands on its own.
  static constexpr const char* subtitleName = "pageSubtitle";

  /// As tall as its width needs: actions that wrap onto a second line are shown whole.
  QSize sizeHint() const override;

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void place(bool beside);

  QWidget* titleBlock_;
  QLabel* title_ = nullptr;
  QLabel* subtitle_ = nullptr;
  QWidget* tile_ = nullptr;
  QWidget* actions_ = nullptr;
  bool beside_ = true;
};

/// A page header. The title and subtitle are the program's texts, translated by the caller.
struct Header {
  Header(QString title, std::initializer_list<Item> actions = {}) : title(std::move(title)), actions(actions) {}
  Header(QString title, QString subtitle, Icon icon, std::initializer_list<Item> actions = {})
      : title(std::move(title)), subtitle(std::move(subtitle)), icon(icon), actions(actions) {}

  QString title;
  QString subtitle;
  Icon icon = Icon::dashboard;
  QColor colour = QColor(colour::primary);
  std::vector<Item> actions;

  PageHeader* build() const;
};

}  // namespace kelvaro::ui
