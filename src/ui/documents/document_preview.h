#pragma once

#include <QDialog>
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

/// A document's preview above the whole window: a white bar with the close button, the title, Share, Print and
/// Download, and the pages below it. It makes the document once it is drawn, unless the actions already have, and
/// says meanwhile that it is being made. A failure to make or print it is shown as an error toast.
class DocumentPreview final : public QDialog {
public:
  /// `prompts` must outlive the preview.
  DocumentPreview(std::shared_ptr<documents::DocumentActions> actions, UserPrompts& prompts, QWidget* window);

  DocumentPagesView* pages() const { return pages_; }
  PushButton* printButton() const { return print_; }
  PushButton* downloadButton() const { return download_; }
  PushButton* shareButton() const { return share_; }

protected:
  void showEvent(QShowEvent* event) override;

private:
  void make();
  /// Runs one of the preview's actions with its button spinning; a second press meanwhile does nothing.
  void run(PushButton* button, bool print);

  std::shared_ptr<documents::DocumentActions> actions_;
  UserPrompts& prompts_;
  DocumentPagesView* pages_;
  PushButton* print_;
  PushButton* download_;
  PushButton* share_;
  bool made_ = false;
};

}  // namespace kelvaro::ui
