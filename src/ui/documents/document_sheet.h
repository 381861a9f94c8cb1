#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

#include <QCoro/QCoroTask>

#include "documents/actions/document_actions.h"
#include "ui/theme/icon.h"

namespace kelvaro {
class SystemActions;
class UserPrompts;
}  // namespace kelvaro

namespace kelvaro::ui {

/// Where a document opens: over the window of `page`, with that window's prompts, programs and views, which must
/// outlive what is opened.
struct DocumentPlace {
  QWidget* page = nullptr;
  UserPrompts& prompts;
  SystemActions& system;
  documents::DocumentViews& views;
};

/// What a feature hands over to show one document. The builder runs only when an action needs the document.
struct DocumentRequest {
  documents::DocumentBuilder builder;
  QString fileName;
  QString title;
  documents::PageFormat format = documents::PageFormat::a4();
};

/// One of the sheet's actions: a tinted tile with its icon, or a spinner while its action runs, and its label.
class ActionTile final : public QAbstractButton {
public:
  ActionTile(const QString& label, Icon icon, QColor colour, QWidget* parent = nullptr);
  /// While busy the tile spins and cannot be pressed.
  void setBusy(bool busy);
  bool isBusy() const { return busy_; }
  /// While busy, where the spinner reads its share of the work done; none keeps it spinning.
  void setProgress(std::function<std::optional<double>()> progress) { progress_ = std::move(progress); }
  QSize sizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

protected:
  void paintEvent(QPaintEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

private:
  Icon icon_;
  QColor colour_;
  bool busy_ = false;
  int spinnerTimer_ = 0;
  int spinnerAngle_ = 0;
  std::function<std::optional<double>()> progress_;
};

/// The sheet of a document's actions: the title and file name, then View, Download, Print and Share, and Close. It
/// closes on Close, on View, on Escape and on a click outside it. Closed otherwise than by View while the document is
/// being made, it drops that work; an action past the making runs on.
class DocumentSheet final : public QDialog {
public:
  DocumentSheet(std::shared_ptr<documents::DocumentActions> actions, QWidget* window);
  ~DocumentSheet() override;

  /// The tile of "view", "download", "print" or "share".
  ActionTile* tile(const QString& key) const;
  const std::shared_ptr<documents::DocumentActions>& actions() const { return actions_; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void follow();

  std::shared_ptr<documents::DocumentActions> actions_;
  ActionTile* view_;
  ActionTile* download_;
  ActionTile* print_;
  ActionTile* share_;
  bool viewed_ = false;
};

/// Opens the actions sheet of the document over the place's window, with the file name cleaned. Completes when the
/// sheet closes, which View also does as it opens the preview.
QCoro::Task<> showDocumentActions(DocumentPlace place, DocumentRequest request);

/// Opens the preview of the document over the place's window straight away, without the sheet. Completes when the
/// preview closes.
QCoro::Task<> viewDocument(DocumentPlace place, DocumentRequest request);

}  // namespace kelvaro::ui
