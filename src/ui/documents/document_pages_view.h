#pragma once

#include <QScrollArea>
#include <memory>

#include "documents/builder/document.h"

namespace kelvaro::ui {

/// The pages of a laid-out document one below the other on the window's background, each at most 820 px wide and
/// painted from the layout itself, so that text and codes stay sharp at any size. Only the pages in sight are
/// painted, so a long list scrolls as lightly as a short one. Until it has pages it shows a message in their place.
class DocumentPagesView final : public QScrollArea {
public:
  explicit DocumentPagesView(QWidget* parent = nullptr);

  /// Shows `pages` from the top; null or no pages shows that there is nothing to show.
  void showPages(std::shared_ptr<const documents::Layout> pages);
  /// Shows `message` in place of the pages: that the document is being made, or why it could not be.
  void showMessage(const QString& message);

  std::size_t pageCount() const;
  /// Where page `index` is painted now, in the scrolled content's pixels.
  QRect pageArea(std::size_t index) const;
  QString message() const;

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  class Canvas;
  Canvas* canvas_;
};

}  // namespace kelvaro::ui
