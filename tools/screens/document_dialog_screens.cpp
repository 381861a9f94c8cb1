/*
 * Shows a document's dialogs one after another over a real window and saves a picture of each,
 * using a stock list of 200 made-up phones as the document. The actions sheet and the preview
 * share one `DocumentActions`, while the label options are asked for on their own. Each dialog is
 * gone before the next opens, because `grabScreen` draws whatever visible dialogs it finds. The
 * first failure ends the run with -1 and leaves the pictures already written in the folder.
 */
#include "document_dialog_screens.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <cstdio>
#include <functional>
#include <vector>

#include "core/format/pkr_formatter.h"
#include "core/interaction/system_actions.h"
#include "document_screens.h"
#include "documents/actions/document_actions.h"
#include "documents/builder/document.h"
#include "documents/sales/formal_invoice_document.h"
#include "documents/sales/quotation_document.h"
#include "documents/sales/till_receipt_document.h"
#include "documents/stock/khata_list_document.h"
#include "documents/stock/phone_labels_document.h"
#include "documents/stock/price_list_document.h"
#include "documents/stock/purchase_receipt_document.h"
#include "platform/file_system.h"
#include "platform/folders.h"
#include "ui/documents/document_pages_view.h"
#include "ui/documents/document_preview.h"
#include "ui/documents/document_sheet.h"
#include "ui/documents/label_options_dialog.h"
#include "ui/documents/window_document_views.h"
#include "ui/feedback/window_prompts.h"

namespace kelvaro::screens {

using namespace Qt::StringLiterals;
using namespace documents;

namespace {

// The screens open nothing outside themselves.
class NoPrograms final : public SystemActions {
public:
  bool openLink(const QUrl& /*link*/) override { return false; }
  bool openFile(const QString& /*path*/) override { return false; }
  bool startDetached(const QString& /*program*/, const QStringList& /*arguments*/) override { return false; }
};

// Writes the whole screen as the window shows it, with the dialogs above it where they stand.
int grabScreen(QWidget& window, const QString& folder, const QString& name) {
  // Pending layout and paint events must run first, or the picture could show a half laid out
  // window.
  QApplication::processEvents();
  QPixmap shot = window.grab();
  {
    // Dialogs are windows of their own, so `window.grab()` leaves them out and they are painted on
    // at their place relative to the window. The block ends the painter before the picture is
    // saved.
    QPainter painter(&shot);
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top == &window || !top->isVisible() || !qobject_cast<QDialog*>(top)) continue;
      painter.drawPixmap(window.mapFromGlobal(top->pos()), top->grab());
    }
  }
  // The image format comes from the file's extension, so the `suffix` joined to each name must end
  // in one, such as ".png"; without it the save fails.
  const QString file = QDir(folder).filePath(name);
  if (!shot.save(file)) return -1;
  std::printf("%s\n", qPrintable(file));
  return 1;
}

}  // namespace

int writeDocumentDialogScreens(const QString& folder, QSize size, const QString& suffix) {
  QWidget window;
  window.resize(size);
  window.show();
  ui::WindowPrompts prompts(&window);
  NoPrograms programs;
  ui::WindowDocumentViews views(&window, prompts);
  std::vector<PhoneRecord> phones;
  for (int i = 0; i < 200; ++i) phones.push_back(samplePhone(i));
  const KhataListContext stock{
      .shop = sampleShop(), .printedStamp = u"Printed 05 Mar 2025, 04:07 PM"_s, .showBuyPrices = true};
  // The builder refers to `phones` and `stock` in place, so both must outlive every use of
  // `actions`.
  const auto actions = DocumentActions::create([&] { return buildKhataListPdf(phones, u"All phones"_s, stock); },
                                               khataListFileName(1741000000000), u"Stock List"_s, PageFormat::a4(),
                                               {prompts, FileSystem::system(), programs, Folders::system(), views});
  int written = 0;
  const auto add = [&](int files) {
    if (files < 0) return false;
    written += files;
    return true;
  };

  auto* sheet = new ui::DocumentSheet(actions, &window);
  sheet->show();
  QTest::qWait(50);
  if (!add(grabScreen(window, folder, u"dialog-document-actions"_s + suffix))) return -1;
  sheet->reject();
  delete sheet;

  {
    ui::DocumentPreview preview(actions, prompts, &window);
    preview.show();
    // Pages may arrive after the preview is shown, so this keeps events running until there is
    // one, for at most ten seconds.
    if (!QTest::qWaitFor([&] { return preview.pages()->pageCount() > 0; }, 10000)) {
      std::fprintf(stderr, "screens: the preview showed no pages\n");
      return -1;
    }
    if (!add(grabScreen(window, folder, u"dialog-document-preview"_s + suffix))) return -1;
  }

  // The label options wait for an answer; they are drawn, then cancelled.
  auto asked = ui::showPhoneLabelOptions(&window, 3, {});
  QTest::qWait(50);
  if (!add(grabScreen(window, folder, u"dialog-label-options"_s + suffix))) return -1;
  // Closing the dialog is what lets `asked` finish; left open, the wait below would not return.
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (auto* dialog = qobject_cast<QDialog*>(top); dialog && dialog->isVisible()) dialog->reject();
  }
  QCoro::waitFor(std::move(asked));
  return written;
}

}  // namespace kelvaro::screens
