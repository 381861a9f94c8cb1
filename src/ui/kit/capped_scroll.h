#pragma once

#include <QPointer>
#include <QScrollArea>

namespace kelvaro::ui {

/// A scroll area as tall as its content at its width, up to a cap; past the cap the content scrolls. It paints in
/// the card's face, so that it can stand inside a card.
class CappedScroll final : public QScrollArea {
public:
  /// Takes `content` in; the area owns it.
  explicit CappedScroll(QWidget* content, QWidget* parent = nullptr);

  /// The most the area grows to.
  void setCap(int pixels);
  int cap() const { return cap_; }
  /// Keeps the cap at `other`'s height less `less`, kept between `least` and `most`, as `other` is resized.
  void followHeightOf(QWidget* other, int less, int least, int most);
  /// Past the cap, ends below the last of the content's parts that it shows whole, rather than across the next
  /// one: a page's head then shows whole cards, and the room it leaves goes to what stands below it.
  void endOnWholeParts();

  /// As tall as the content, up to the cap; where its column lacks the room, it gives way down to the least of
  /// `followHeightOf` (or the content's height, if less), so that it never holds its window taller.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  int contentHeight() const;
  int fittedHeight() const;
  void fit();
  void followOther();

  int cap_ = QWIDGETSIZE_MAX;
  int fitted_ = -1;
  QPointer<QWidget> other_;
  int less_ = 0;
  int least_ = 0;
  int most_ = QWIDGETSIZE_MAX;
  bool wholeParts_ = false;
};

}  // namespace kelvaro::ui
