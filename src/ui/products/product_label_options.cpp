/*
 * Asks which things a product label prints, in what size and how many copies, and connects label
 * and list documents to a place in the UI. The ticks and the size dropdown write into one shared
 * `LabelOptions` while the dialog is open; the copies field is read only once it is accepted.
 * `openProductLabelsAt` hands the documents code two callbacks: `askOver`, which runs that dialog
 * while the asking page still exists, and the opener from `documentOpenerAt`, which shows the
 * finished request. `openAccessoriesListAt` uses the same opener and asks nothing.
 */
#include "ui/products/product_label_options.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <memory>

#include <QCoro/QCoroSignal>

#include "core/services/dovra_service.h"
#include "core/services/store_boxes.h"
#include "l10n/app_trans.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/field.h"
#include "ui/products/stock_dialog_view.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

using namespace Qt::StringLiterals;
using documents::LabelOptions;
using documents::LabelSize;

QCoro::Task<std::optional<LabelOptions>> showProductLabelOptions(QWidget* over, qsizetype products,
                                                                 LabelOptions start) {
  // The parent window can destroy the dialog while the coroutine is suspended; the QPointer then
  // turns null, which the code after the await checks.
  QPointer dialog = new DialogFrame(
      {.title = "What goes on the label?"_tr, .confirmLabel = "Preview labels"_tr, .cancelLabel = "Cancel"_tr},
      over ? over->window() : nullptr);
  // Shared by the change handlers and the coroutine, so a handler never refers into a coroutine
  // frame; `start` itself stays as the caller gave it.
  const auto working = std::make_shared<LabelOptions>(start);

  auto* body = new QWidget;
  auto* grid = new QGridLayout(body);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(24);
  grid->setVerticalSpacing(6);
  grid->setColumnMinimumWidth(0, 190);
  grid->setColumnMinimumWidth(1, 190);
  // Both columns as they read with the barcode on; the number under it is then shown only while it is ticked.
  LabelOptions allShown = start;
  allShown.barcode = true;
  // The barcode box may be built before the box of the number exists, so its handler captures this
  // holder and looks inside only when toggled.
  const auto numberUnderBars = std::make_shared<QPointer<QCheckBox>>();
  int rows = 0;
  for (int column = 0; column < 2; ++column) {
    const auto checks = documents::labelOptionChecks(allShown, column);
    for (size_t row = 0; row < checks.size(); ++row) {
      const auto& check = checks[row];
      auto* box = new QCheckBox(check.label);
      box->setFont(textFont(13.5));
      // Ticked from the real options, not from `allShown`: with `start.barcode` false the barcode
      // box starts unticked. This comes before the connect, so the starting state runs no handler.
      box->setChecked((*working).*check.option);
      grid->addWidget(box, int(row), column);
      if (check.option == &LabelOptions::barcodeNumber) *numberUnderBars = box;
      QObject::connect(box, &QCheckBox::toggled, box, [working, option = check.option, numberUnderBars](bool on) {
        LabelOptions changed = *working;
        changed.*option = on;
        *working = changed;
        // Hiding the box leaves its tick and its stored value alone, so switching the barcode off
        // and on again brings back the earlier choice.
        if (option == &LabelOptions::barcode && *numberUnderBars) (*numberUnderBars)->setVisible(on);
      });
    }
    rows = qMax(rows, int(checks.size()));
  }
  // No handler has run for the starting state, so the first visibility is set by hand.
  if (*numberUnderBars) (*numberUnderBars)->setVisible(start.barcode);

  std::vector<DropdownEntry> sizes;
  for (const LabelSize size : {LabelSize::small, LabelSize::standard, LabelSize::large}) {
    sizes.push_back({.label = documents::labelSizeText(size), .value = documents::labelSizeName(size)});
  }
  auto* size = Dropdown{
      .label = "Label size"_tr,
      .entries = std::move(sizes),
      .current = documents::labelSizeName(start.size),
      .onChange = [working](const QVariant& value) {
        LabelOptions changed = *working;
        // A name that matches no size falls back to the standard one.
        changed.size = documents::labelSizeNamed(value.toString()).value_or(LabelSize::standard);
        *working = changed;
      }}.build();
  auto* copies =
      TextField{.label = documents::labelCopiesCaption(products), .text = QString::number(start.copies), .maxLength = 6}
          .build();
  copies->edit()->setInputMethodHints(Qt::ImhDigitsOnly);
  // `rows` is the length of the longer column. With 5 and 3 checks, rows 0 to 4 hold the boxes,
  // row 5 is an empty spacer, row 6 the size and row 7 the copies.
  grid->setRowMinimumHeight(rows, 8);
  grid->addWidget(size, rows + 1, 0, 1, 2);
  grid->addWidget(copies, rows + 2, 0, 1, 2);
  setScrollingBody(dialog, body, formDialogWidth(over, 420));
  dialog->open();

  // Deleted here, not on close: a dialog that deletes itself on close never lets the await see it finish.
  const int result = co_await qCoro(dialog.data(), &QDialog::finished);
  // Covers each `co_return` below. The deletion waits for the event loop because the coroutine can
  // resume while the dialog is still emitting `finished`.
  const auto done = qScopeGuard([dialog] {
    if (dialog) dialog->deleteLater();
  });
  // `copies` is a child of the dialog, so a vanished dialog means that pointer is gone too and
  // must not be read.
  if (result != QDialog::Accepted || !dialog) co_return std::nullopt;
  LabelOptions chosen = *working;
  chosen.copies = documents::labelCopiesFromText(copies->edit()->text());
  co_return chosen;
}

documents::DocumentOpener documentOpenerAt(DocumentPlace place) {
  return [place](documents::DocumentRequest request) {
    return showDocumentActions(place, {.builder = std::move(request.builder),
                                       .fileName = std::move(request.fileName),
                                       .title = std::move(request.title),
                                       .format = request.format});
  };
}

namespace {

// The options dialog over the page that asked, while that page is there.
QCoro::Task<std::optional<LabelOptions>> askOver(QPointer<QWidget> page, qsizetype count, LabelOptions start) {
  if (!page) co_return std::nullopt;
  auto chosen = co_await showProductLabelOptions(page, count, start);
  // The page may go away while the dialog is up; the answer is then dropped as if cancelled, so
  // nothing further opens for it.
  if (!page) co_return std::nullopt;
  co_return chosen;
}

}  // namespace

QCoro::Task<> openProductLabelsAt(DocumentPlace place, DovraService* dovra, std::vector<Product> products) {
  // The callback holds the page weakly, which lets `askOver` notice that it was destroyed before
  // the question is put.
  const QPointer<QWidget> page = place.page;
  co_await documents::openProductLabels(
      Settings(dovra->box(boxes::settings)), &place.prompts,
      [page](qsizetype count, LabelOptions start) { return askOver(page, count, start); }, documentOpenerAt(place),
      std::move(products));
}

// Not a coroutine itself: it passes on the inner task, and the levels and subtitle move straight
// into that call.
QCoro::Task<> openAccessoriesListAt(DocumentPlace place, std::vector<StockLevel> levels, QString subtitle) {
  return documents::openAccessoriesListPdf(documentOpenerAt(place), std::move(levels), std::move(subtitle));
}

}  // namespace kelvaro::ui
