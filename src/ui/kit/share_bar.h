#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "ui/theme/theme.h"

namespace kelvaro::ui {

/// A thin bar with fully rounded ends on a light track, filled to a share of its width; a share below 0 shows
/// empty and one above 1 full.
class ShareBar : public QWidget {
public:
  ShareBar(double share, QRgb fill, int height = 6, QRgb track = colour::track, QWidget* parent = nullptr);

  double share() const { return share_; }
  QSize sizeHint() const override { return {120, height()}; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  double share_;
  QRgb fill_;
  QRgb track_;
};

/// A ranked line of a short list, tapped as a whole: the rank on a tinted square, the name with a bar of its share
/// under it, and at the end the figure in extra bold, with an optional note under it in `noteColour`. Texts are
/// given as shown; the name as the user typed it. A rank of 0 shows no square: a line of label, figure and bar. A
/// line without `onTap` takes no focus and no pointer.
class RankedLine : public QAbstractButton {
public:
  struct Content {
    int rank = 1;
    QString name;
    double share = 0;
    QRgb barColour = colour::success;
    QString figure;
    QRgb figureColour = colour::ink;
    std::optional<QString> note;
    QRgb noteColour = colour::warning;
    std::function<void()> onTap;
  };

  explicit RankedLine(Content content, QWidget* parent = nullptr);

  const Content& content() const { return content_; }
  QSize sizeHint() const override { return {360, 9 + 34 + 9}; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  Content content_;
};

}  // namespace kelvaro::ui
