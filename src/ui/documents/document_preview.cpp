/*
 * Covers a window with a bar of actions and a document's pages, and keeps covering it by filtering
 * that window's events. The first show starts the making, whose result or failure replaces the
 * waiting message in the pages view; the bar's buttons go through run(), which lets one action
 * work at a time. Both run as coroutines that may outlast the preview, so they share ownership of
 * the actions and reach widgets through guarded pointers that turn null when the widget is
 * deleted.
 */
#include "ui/documents/document_preview.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>

#include <QCoro/QCoroTask>

#include "core/interaction/user_prompts.h"
#include "documents/actions/document_actions.h"
#include "l10n/app_trans.h"
#include "ui/documents/document_pages_view.h"
#include "ui/kit/button.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

namespace {

constexpr int barHeight = 60;
constexpr int barButtonHeight = 36;

/// The window a preview asked for over `widget` covers: the program's window also when asked from a dialog.
QWidget* coveredWindow(QWidget* widget) {
  QWidget* window = widget ? widget->window() : nullptr;
  while (window && qobject_cast<QDialog*>(window) && window->parentWidget()) window = window->parentWidget()->window();
  // Null when no widget was given; a dialog without a parent counts as the window itself.
  return window;
}

/// The dialog open over `window`, which takes its keys and mouse: a preview must stand above it to be used.
QWidget* dialogOver(QWidget* window) {
  // When the covered window is itself the modal one, it is no obstacle: the preview stays its
  // child and receives input with it.
  QWidget* modal = QApplication::activeModalWidget();
  return modal && modal != window ? modal : nullptr;
}

}  // namespace

DocumentPreview::DocumentPreview(std::shared_ptr<documents::DocumentActions> actions, UserPrompts& prompts,
                                 QWidget* window)
    : QWidget(coveredWindow(window)), actions_(std::move(actions)), prompts_(prompts), pages_(new DocumentPagesView) {
  setWindowTitle(actions_->title());
  setFocusPolicy(Qt::StrongFocus);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor(colour::background));
  setPalette(palette);
  setAutoFillBackground(true);

  auto* bar = new QWidget;
  bar->setFixedHeight(barHeight);
  QPalette barPalette = bar->palette();
  barPalette.setColor(QPalette::Window, QColor(colour::surface));
  bar->setPalette(barPalette);
  bar->setAutoFillBackground(true);
  auto* closeButton =
      Button{.label = {}, .icon = Icon::close, .onPress = [this] { close(); }, .type = ButtonType::text}.build();
  closeButton->setToolTip("Close"_tr);
  closeButton->setFocusPolicy(Qt::NoFocus);
  auto* title = Text{.text = actions_->title(), .size = 16, .weight = Weight::bold}.build();
  // Beside the close button also when the title runs the other way from the window.
  title->setAlignment((QApplication::isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute |
                      Qt::AlignVCenter);
  share_ = Button{.label = "shareAction"_tr,
                  .icon = Icon::share,
                  .onPress = [this] { run(Action::share); },
                  .type = ButtonType::text,
                  .height = barButtonHeight}
               .build();
  print_ = Button{.label = "printAction"_tr,
                  .icon = Icon::print,
                  .onPress = [this] { run(Action::print); },
                  .type = ButtonType::outlined,
                  .height = barButtonHeight}
               .build();
  download_ = Button{.label = "downloadAction"_tr,
                     .icon = Icon::download,
                     .onPress = [this] { run(Action::download); },
                     .height = barButtonHeight}
                  .build();
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(8, 0, 12, 0);
  row->setSpacing(8);
  row->addWidget(closeButton);
  row->addWidget(title, 1);
  row->addWidget(share_);
  row->addWidget(print_);
  row->addWidget(download_);

  auto* rule = new QWidget;
  rule->setFixedHeight(1);
  QPalette rulePalette = rule->palette();
  rulePalette.setColor(QPalette::Window, QColor(colour::hairline));
  rule->setPalette(rulePalette);
  rule->setAutoFillBackground(true);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(bar);
  layout->addWidget(rule);
  layout->addWidget(pages_, 1);

  // Above everything else: the preview takes the whole window it opens over, and keeps it. Over a dialog it is a
  // window of its own above the dialog, in the same place.
  covered_ = parentWidget();
  if (covered_) {
    // Reparenting makes the dialog the parentWidget(), which is why the window to follow was
    // stored in covered_ first.
    if (QWidget* dialog = dialogOver(covered_)) setParent(dialog, Qt::Window | Qt::FramelessWindowHint);
    cover();
    // No layout of the covered window manages the preview, so its size has to be followed by hand.
    covered_->installEventFilter(this);
  }
  pages_->showMessage("Making the document…"_tr);
}

// Keys that the focused pages view leaves unhandled climb to this parent, so Escape works while
// the pages have the focus.
void DocumentPreview::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void DocumentPreview::cover() {
  if (!covered_) return;
  // A window is placed in screen coordinates, a child in its parent's. Over a window whose content
  // starts at (100, 50) and measures 1200 by 800, the first gets (100, 50, 1200, 800) and the
  // second (0, 0, 1200, 800).
  setGeometry(isWindow() ? QRect(covered_->mapToGlobal(QPoint(0, 0)), covered_->size()) : covered_->rect());
}

bool DocumentPreview::eventFilter(QObject* watched, QEvent* event) {
  // Move matters when the preview is a window of its own; a child travels with its parent. The
  // event is passed on, so the covered window still handles it.
  if (watched == covered_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) cover();
  return QWidget::eventFilter(watched, event);
}

void DocumentPreview::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  raise();
  pages_->setFocus();
  // Show events come again after the preview is hidden and shown, and the document must not be
  // made anew for them.
  if (made_) return;
  made_ = true;
  make();
}

// The lambda captures nothing and takes what it needs as parameters: these are copied into the
// coroutine's frame, whereas captures would die with the temporary lambda at the first suspension.
void DocumentPreview::make() {
  // The pages are laid out on a worker; the preview may be closed before they come.
  [](QPointer<DocumentPreview> self, std::shared_ptr<documents::DocumentActions> actions) -> QCoro::Task<> {
    co_await actions->make();
    if (!self) co_return;
    try {
      self->pages_->showPages(actions->document().pages);
    } catch (const std::exception& failure) {
      self->pages_->showMessage(
          "The document could not be made: @v1"_tr.trParams({{"v1", QString::fromUtf8(failure.what())}}));
    }
  }(this, actions_);
}

void DocumentPreview::run(Action action) {
  // The loading state of the three buttons is the lock: while one spins, a press on another is
  // ignored as well.
  if (print_->isLoading() || download_->isLoading() || share_->isLoading()) return;
  PushButton* button = action == Action::share ? share_ : action == Action::print ? print_ : download_;
  [](std::shared_ptr<documents::DocumentActions> actions, UserPrompts* prompts, QPointer<PushButton> button,
     Action action) -> QCoro::Task<> {
    // The task starts at once and runs to its first suspension within run(), so the button is
    // still alive here and the lock is set before another press can arrive.
    button->setLoading(true);
    try {
      switch (action) {
        case Action::share:
          co_await actions->share();
          break;
        case Action::print:
          co_await actions->printFromPreview();
          break;
        case Action::download:
          co_await actions->downloadFromPreview();
          break;
      }
    } catch (const std::exception& failure) {
      // Uses the prompts passed in rather than the preview's member, so a failure is still told
      // after the preview has closed. Catching it here also lets the button stop spinning below.
      prompts->error("error"_tr, QString::fromUtf8(failure.what()));
    }
    // The preview may have been closed meanwhile, and its button with it.
    if (button) button->setLoading(false);
  }(actions_, &prompts_, button, action);
}

}  // namespace kelvaro::ui
