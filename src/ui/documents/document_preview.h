#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

namespace kelvaro {
class UserPrompts;
namespace documents {
class DocumentActions;
}  // namespace documents
}  // namespace kelvaro

namespace kelvaro::ui {

class DocumentPagesView;
class PushButton;

/// A document's preview over the whole window, which it follows as it is resized, with the window's toasts above
/// it; asked for from a dialog, or while one is open over the window, it covers the window beneath the dialog and
/// stands above the dialog: a white bar with the close button, the title, Share, Print and Download, and the pages
/// below it. Escape closes it too. It makes the document once it is drawn, unless the actions already have, and says
/// meanwhile that it is being made. A failure to make or print it is shown as an error toast.
class DocumentPreview final : public QWidget {
public:
  /// `prompts` must outlive the preview, which is a child of `window`'s top-level window (the one beneath it when
  /// that is a dialog), or of the dialog open over that window.
  DocumentPreview(std::shared_ptr<documents::DocumentActions> actions, UserPrompts& prompts, QWidget* window);

  DocumentPagesView* pages() const { return pages_; }
  PushButton* printButton() const { return print_; }
  PushButton* downloadButton() const { return download_; }
  PushButton* shareButton() const { return share_; }

protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  enum class Action { share, print, download };
  void make();
  /// Takes the place of the covered window.
  void cover();
  /// Runs one of the preview's actions with its button spinning; a second press meanwhile does nothing.
  void run(Action action);

  std::shared_ptr<documents::DocumentActions> actions_;
  UserPrompts& prompts_;
  DocumentPagesView* pages_;
  PushButton* print_;
  PushButton* download_;
  PushButton* share_;
  QPointer<QWidget> covered_;
  bool made_ = false;
};

}  // namespace kelvaro::ui
