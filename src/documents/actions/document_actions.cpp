/*
 * Makes a document once and serves saving, printing, sharing and previewing from the result.
 * `declare` does the part that stays on the calling thread and gives the rest as work, which
 * `make` sends to a worker; `finish` or `fail` then settles the state that later calls read. `run`
 * puts the busy mark and the error message around `perform`, while the preview's download and
 * print go past it. `document` gives the result or throws the build's failure, so the coroutines
 * await `make` before they call it.
 */
#include "documents/actions/document_actions.h"

#include <QDir>
#include <QTemporaryDir>
#include <stdexcept>

#include "core/interaction/system_actions.h"
#include "core/interaction/user_prompts.h"
#include "core/util/off_thread.h"
#include "core/util/signal_wait.h"
#include "l10n/app_localizer.h"
#include "l10n/app_trans.h"
#include "platform/file_system.h"
#include "platform/folders.h"
#include "platform/text.h"

namespace kelvaro::documents {

// "Bill  12/3.pdf", with two spaces, becomes "Bill_12-3.pdf". The result holds no white space and
// none of the replaced signs, so cleaning it again changes nothing, as happens to `fileName_` when
// it is saved.
QString safeFileName(const QString& name) {
  QString clean;
  clean.reserve(name.size());
  bool inSpace = false;
  for (const QChar c : name) {
    if (c.isSpace()) {
      if (!inSpace) clean += u'_';
      inSpace = true;
      continue;
    }
    inSpace = false;
    clean += u"\\/:*?\"<>|"_s.contains(c) ? QChar(u'-') : c;
  }
  return clean;
}

QCoro::Task<std::optional<QString>> downloadDocument(UserPrompts* prompts, FileSystem* files, QByteArray bytes,
                                                     QString fileName, QString extension) {
  const QString suggested = safeFileName(fileName);
  std::optional<QString> path;
  try {
    path = co_await prompts->chooseFileToSave({.title = "downloadAction"_tr,
                                               .suggestedName = suggested,
                                               .filter = u"%1 (*.%2)"_s.arg(extension.toUpper(), extension)});
    // Cancelling and failing both give none, but a failure has been shown by then, so a caller can
    // simply stop.
    if (!path) co_return std::nullopt;
    // The dialog only asks whether to replace a file; writing is ours, and a failure must leave the old file.
    files->replace(*path, bytes);
  } catch (const std::exception& failure) {
    prompts->error("downloadFailed"_tr, QString::fromUtf8(failure.what()));
    co_return std::nullopt;
  }
  co_return path;
}

std::shared_ptr<DocumentActions> DocumentActions::create(DocumentBuilder builder, QString fileName, QString title,
                                                         PageFormat format, Services services) {
  return std::shared_ptr<DocumentActions>(
      new DocumentActions(std::move(builder), std::move(fileName), std::move(title), format, services));
}

DocumentActions::DocumentActions(DocumentBuilder builder, QString fileName, QString title, PageFormat format,
                                 Services services)
    : builder_(std::move(builder)),
      fileName_(safeFileName(fileName)),
      title_(std::move(title)),
      format_(format),
      services_(services) {}

DocumentActions::~DocumentActions() = default;

namespace {

// A named type, so that `declare` can find it inside the std::function with `target`. Wrapped in
// another lambda it would go unrecognised, and its reading and its work would both run as a plain
// builder.
struct ReadThenMake {
  std::function<DocumentWork()> read;
  QByteArray operator()() const { return read()(); }
};

}  // namespace

DocumentBuilder readThenMake(std::function<DocumentWork()> read) {
  return ReadThenMake{std::move(read)};
}

DocumentWork DocumentActions::declare() {
  if (const auto* twoSteps = builder_.target<ReadThenMake>()) return AppLocalizer::inEnglish(twoSteps->read);
  DeferredPdf deferred;
  const PaintedPages painted;
  made_.pdf = AppLocalizer::inEnglish(builder_);
  made_.pages = painted.last();
  std::optional<Document> declared = deferred.take();
  // Without a declared document the builder's own bytes are already in `made_`, and the empty work
  // tells the caller to finish with them.
  if (!declared) return {};
  return [document = std::make_shared<const Document>(std::move(*declared))] { return document->toPdf(); };
}

// Ends a failed build too, so `built_` means that the build is over, not that it succeeded. The
// zero timer fires from the event loop, so those waiting resume after the state is settled.
// `done_` is null when `document` built without `make`.
void DocumentActions::finish(MadeDocument made) {
  made_ = std::move(made);
  built_ = true;
  building_ = false;
  progress_.reset();
  if (done_) done_->start(0);
}

void DocumentActions::fail(const QString& failure) {
  failure_ = failure;
  finish({});
}

QCoro::Task<> DocumentActions::make() {
  if (built_) co_return;
  // Whoever asked may let go of the actions meanwhile (the sheet closes); the build still ends in order.
  const auto self = shared_from_this();
  // A second caller waits for the first build instead of starting another. Nothing suspends
  // between this check and the setting of `building_`, so two calls cannot both pass it.
  if (building_) {
    co_await nextSignal(done_.get(), &QTimer::timeout);
    co_return;
  }
  building_ = true;
  if (!done_) {
    done_ = std::make_unique<QTimer>();
    done_->setSingleShot(true);
  }
  DocumentWork work;
  try {
    work = declare();
  } catch (const std::exception& failure) {
    fail(QString::fromUtf8(failure.what()));
    co_return;
  }
  if (!work) {
    finish(std::move(made_));
    co_return;
  }
  progress_ = std::make_shared<PdfProgress>();
  // A drop that came before `progress_` existed could only set `dropped_`, so it is passed on
  // here.
  if (dropped_) progress_->dropped = true;
  try {
    // Only what was read here goes to the worker: the blocks, or the records the work holds.
    MadeDocument made = co_await offUiThread([work = std::move(work), progress = progress_] {
      const CountedPdf counted(*progress);
      const PaintedPages painted;
      MadeDocument result;
      result.pdf = AppLocalizer::inEnglish(work);
      result.pages = painted.last();
      return result;
    });
    finish(std::move(made));
  } catch (const std::exception& failure) {
    fail(QString::fromUtf8(failure.what()));
  }
}

std::optional<double> DocumentActions::progress() const {
  if (!progress_) return std::nullopt;
  // Until the pages are counted there is nothing to divide by. After that, 3 written of 12 gives
  // 0.25.
  const int pages = progress_->pages.load();
  if (pages <= 0) return std::nullopt;
  return std::min(1.0, double(progress_->written.load()) / pages);
}

void DocumentActions::drop() {
  dropped_ = true;
  if (progress_) progress_->dropped = true;
}

// Builds on the calling thread and blocks it. It cannot wait for a build that `make` has under
// way, so it throws then. The reference given is to `made_` itself.
const MadeDocument& DocumentActions::document() {
  if (!built_ && !building_) {
    building_ = true;
    try {
      if (const DocumentWork work = declare()) {
        const PaintedPages painted;
        made_.pdf = AppLocalizer::inEnglish(work);
        made_.pages = painted.last();
      }
      finish(std::move(made_));
    } catch (const std::exception& failure) {
      fail(QString::fromUtf8(failure.what()));
    }
  }
  if (!built_) throw std::logic_error("The document is still being made");
  if (failure_) throw std::runtime_error(failure_->toStdString());
  return made_;
}

void DocumentActions::setBusy(QString key) {
  busy_ = std::move(key);
  if (busyChanged_) busyChanged_();
}

QCoro::Task<> DocumentActions::run(Action action) {
  if (!busy_.isEmpty()) co_return;
  // The sheet may close while the action runs; the action still finishes.
  const auto self = shared_from_this();
  // The order must match `Action`, whose value is the index: `print` is 1 and picks "print".
  static const QString keys[] = {u"download"_s, u"print"_s, u"share"_s};
  setBusy(keys[static_cast<int>(action)]);
  try {
    // Must be read before `make`, after which `built_` is true either way. It lets an action on a
    // document that was ready beforehand go on after a drop.
    const bool madeBefore = built_;
    co_await make();
    // Closed while it was being made: nobody is there to see the action or its failure.
    if (dropped_ && !madeBefore) {
      setBusy({});
      co_return;
    }
    co_await perform(action);
  } catch (const std::exception& failure) {
    services_.prompts.error("error"_tr, QString::fromUtf8(failure.what()));
  }
  setBusy({});
}

QCoro::Task<> DocumentActions::perform(Action action) {
  switch (action) {
    case Action::download:
      co_await saveAndOpen();
      break;
    case Action::print:
      co_await services_.views.print(document(), format_, fileName_);
      break;
    case Action::share: {
      // Fetched first, so that a failed build throws before a folder is created.
      const auto& document = bytes();
      // A new folder that only this user can open, so that the file is found at once, nothing else lies beside it
      // and nobody else can read a customer's bill.
      QTemporaryDir folder(joinPath(services_.folders.temporary(), u"kelvaro-share-XXXXXX"_s));
      if (!folder.isValid()) throw std::runtime_error(folder.errorString().toStdString());
      // QTemporaryDir deletes its folder when destroyed, which here is on leaving this case, while
      // the user still needs the file.
      folder.setAutoRemove(false);
      services_.files.write(joinPath(folder.path(), fileName_), document);
      // Without a file manager to show it, the user is told where the file is.
      if (!services_.system.openFile(folder.path())) services_.prompts.info("Ready to share"_tr, folder.path());
      break;
    }
  }
}

QCoro::Task<> DocumentActions::saveAndOpen() {
  // A failed build throws from `bytes` before the save dialog opens.
  const auto path = co_await downloadDocument(&services_.prompts, &services_.files, bytes(), fileName_);
  if (!path) co_return;
  services_.prompts.success("downloadedTitle"_tr, QDir::toNativeSeparators(*path));
  services_.system.openFile(*path);
}

QCoro::Task<> DocumentActions::download() {
  co_await run(Action::download);
}

QCoro::Task<> DocumentActions::print() {
  co_await run(Action::print);
}

QCoro::Task<> DocumentActions::share() {
  co_await run(Action::share);
}

void DocumentActions::view() {
  services_.views.preview(shared_from_this());
}

QCoro::Task<> DocumentActions::downloadFromPreview() {
  // Keeps the object alive across the waits. `busy_` is neither checked nor set, so a running
  // action does not hold this back, and a failed build throws to the caller.
  const auto self = shared_from_this();
  co_await make();
  co_await saveAndOpen();
}

QCoro::Task<> DocumentActions::printFromPreview() {
  const auto self = shared_from_this();
  co_await make();
  co_await services_.views.print(document(), format_, fileName_);
}

}  // namespace kelvaro::documents
