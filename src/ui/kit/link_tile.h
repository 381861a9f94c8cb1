#pragma once

#include <QAbstractButton>
#include <QString>
#include <functional>

namespace kelvaro::ui {

/// The colours of a shortcut to a page: a light face and a strong ink.
struct LinkColours {
  QRgb background;
  QRgb foreground;
  friend bool operator==(const LinkColours&, const LinkColours&) = default;
};

/// One of eight pairs, chosen by a hash of the page's path that is the same on every run and every machine, so a
/// page keeps its colours from one start to the next.
LinkColours linkColoursFor(const QString& path);

/// A shortcut to a page: the page's icon in white on a square of its ink colour, and its name under or beside it.
/// The `large` look fills a grid cell, 1.05 times wider than high; the `picker` look is 132 px wide and shows
/// whether the page is picked, by a border in its ink and a green tick.
class LinkTile : public QAbstractButton {
public:
  enum class Look { large, picker };

  /// `icon` is a ligature of the icon face; `label` is translated by the caller.
  LinkTile(const QString& path, QString icon, QString label, Look look, bool picked, std::function<void()> onPress,
           QWidget* parent = nullptr);

  bool isPicked() const { return picked_; }
  const QString& path() const { return path_; }

  bool hasHeightForWidth() const override { return look_ == Look::large; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;
  /// A click asks for the change and leaves the mark as it is: the caller builds the tiles anew once it is stored.
  void nextCheckState() override {}
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

private:
  QString path_;
  QString icon_;
  LinkColours colours_;
  Look look_;
  bool picked_;
  bool hovered_ = false;
};

}  // namespace kelvaro::ui
