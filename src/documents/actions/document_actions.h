#pragma once

#include <QByteArray>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include <QCoro/QCoroTask>

#include "documents/builder/document.h"

namespace kelvaro {
class FileSystem;
class Folders;
class SystemActions;
class UserPrompts;
}  // namespace kelvaro

namespace kelvaro::documents {

/// A function that makes a document's PDF bytes. It may throw; the failure's text is shown to the user.
using DocumentBuilder = std::function<QByteArray()>;

/// The making of a document's bytes from what it holds alone, so that it may run on any thread.
using DocumentWork = std::function<QByteArray()>;

/// A builder in two steps, for a document whose own reckoning is long (a statement's balances): `read` runs on the
/// window's thread when the document is first needed and takes what it shows from the shop; the work it gives runs
/// whole on a worker. Called as a plain builder, it runs both at once.
DocumentBuilder readThenMake(std::function<DocumentWork()> read);

/// `name` with each of \ / : * ? " < > | replaced by "-" and every run of white space by one "_"; letters of any
/// script, digits, dots and dashes stay.
QString safeFileName(const QString& name);

/// Asks where to save `bytes` under the cleaned `fileName` and writes them there through a temporary file and a
/// rename, also over a file that already has content (the dialog has asked about replacing it). Gives the path, or
/// none when the user cancelled or the write failed; a failure shows "Could not save the file" and leaves any file
/// that was there as it was. Both services must outlive the task.
QCoro::Task<std::optional<QString>> downloadDocument(UserPrompts* prompts, FileSystem* files, QByteArray bytes,
                                                     QString fileName, QString extension = QStringLiteral("pdf"));

/// A document as it was made: its PDF bytes and the pages they were painted from.
struct MadeDocument {
  QByteArray pdf;
  /// What the preview and the printer paint; null when the builder made no pages (an empty list of labels).
  std::shared_ptr<const Layout> pages;
};

/// The platform's side of the document actions, which the widget kit provides: the print dialog and the preview.
class DocumentViews {
public:
  virtual ~DocumentViews() = default;
  /// Opens the print dialog for the document, each page at its own size; returns when the dialog closes and the
  /// pages are sent. Throws on a printer's failure.
  virtual QCoro::Task<> print(MadeDocument document, PageFormat format, QString name) = 0;
  /// Opens the preview above everything else; its Print and Download come back to `actions`.
  virtual void preview(std::shared_ptr<class DocumentActions> actions) = 0;
};

/// What the user can do with one document: view, download, print and share it. The document is built the first time
/// an action needs it, in English, and never again while this lives, also after a failure, which every later action
/// reports again. The builder runs on the window's thread and reads what the document shows; the layout and the
/// writing of the PDF run on a worker meanwhile, so that the window keeps painting. One action runs at a time; a tap
/// while one runs is ignored.
class DocumentActions : public std::enable_shared_from_this<DocumentActions> {
public:
  struct Services {
    UserPrompts& prompts;
    FileSystem& files;
    SystemActions& system;
    Folders& folders;
    DocumentViews& views;
  };

  static std::shared_ptr<DocumentActions> create(DocumentBuilder builder, QString fileName, QString title,
                                                 PageFormat format, Services services);
  ~DocumentActions();

  const QString& fileName() const { return fileName_; }
  const QString& title() const { return title_; }
  const PageFormat& format() const { return format_; }
  /// The key of the running action ("download", "print", "share"), or empty.
  const QString& busy() const { return busy_; }
  /// Called whenever `busy` changes, so that the tiles can be redrawn.
  void onBusyChanged(std::function<void()> listener) { busyChanged_ = std::move(listener); }

  /// Builds the document unless that is done or under way, and completes once it is made or has failed; it never
  /// throws. Every action waits for it.
  QCoro::Task<> make();
  /// Whether the document has been built (or failed to be): a later action then waits for nothing.
  bool isBuilt() const { return built_; }
  /// The share of the pages written, once the layout has counted them; none before or when nothing is being made.
  std::optional<double> progress() const;
  /// Nobody waits for the document any more (its sheet was closed): a build under way stops, and the actions that
  /// waited for it end without a word. A document already made stays, and an action past its build runs on.
  void drop();

  /// The document once `make` is over; made now, on this thread, if nothing has asked for it yet. Throws the
  /// build's failure.
  const MadeDocument& document();
  const QByteArray& bytes() { return document().pdf; }

  /// Saves through the save dialog, says "Saved" with the path and opens the saved file.
  QCoro::Task<> download();
  QCoro::Task<> print();
  /// Saves into a folder of its own under the temporary folder and opens that folder: there is no share sheet. When
  /// the folder cannot be opened, a toast names it.
  QCoro::Task<> share();
  /// Hands the document to the preview. Shows no busy mark.
  void view();

  /// Download and print from the preview: as above, but a failure to build or print is left to the preview.
  QCoro::Task<> downloadFromPreview();
  QCoro::Task<> printFromPreview();

private:
  DocumentActions(DocumentBuilder builder, QString fileName, QString title, PageFormat format, Services services);

  enum class Action { download, print, share };
  QCoro::Task<> run(Action action);
  QCoro::Task<> perform(Action action);
  QCoro::Task<> saveAndOpen();
  void setBusy(QString key);
  /// Runs the builder here, or the reading of a two-step one; gives the work still to be done on a worker, or none
  /// when the builder made its bytes itself.
  DocumentWork declare();
  void finish(MadeDocument made);
  void fail(const QString& failure);

  DocumentBuilder builder_;
  QString fileName_;
  QString title_;
  PageFormat format_;
  Services services_;
  bool built_ = false;
  bool building_ = false;
  bool dropped_ = false;
  MadeDocument made_;
  std::optional<QString> failure_;
  std::shared_ptr<PdfProgress> progress_;
  /// Fires once the build under way is over, for every action that waits for it.
  std::unique_ptr<QTimer> done_;
  QString busy_;
  std::function<void()> busyChanged_;
};

}  // namespace kelvaro::documents
