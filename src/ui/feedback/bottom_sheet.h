#pragma once

#include <QDialog>

namespace kelvaro::ui {

/// A modal sheet that rises from the bottom edge of its parent's window: a white panel with its top corners
/// rounded and a drag handle above its content, as wide as the window up to `maximumSheetWidth` and at most nine
/// tenths of its height, or the share of it that it is given. Escape closes it. Subclasses lay their content out
/// with `contentMargins` on top.
class BottomSheet : public QDialog {
public:
  static constexpr int cornerRadius = 28;
  static constexpr int maximumSheetWidth = 720;
  /// Room kept above the content for the drag handle.
  static constexpr int handleRoom = 24;

  explicit BottomSheet(QWidget* parent = nullptr);

  /// Where the sheet stands for the parent's window as it is now, in global coordinates.
  QRect placement() const;
  /// Makes the sheet take `share` of its window's height whatever its content asks for, as a sheet that holds a
  /// whole panel does; 0, the default, sizes it to its content.
  void setHeightShare(qreal share) { heightShare_ = share; }

protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void place();

  qreal heightShare_ = 0;
};

}  // namespace kelvaro::ui
