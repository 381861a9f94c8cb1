// usage: screens [--lang en|ur|rur] [--size WIDTHxHEIGHT] [--out FOLDER] [--documents]
// Opens the kit's gallery in the given language and window size and writes what it shows as PNG files, then every
// route of the program, then the dialogs a document passes through. With --documents it writes every document and
// invoice style as PDF files instead (pdftoppm makes pictures of them).
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QThreadPool>
#include <cstdio>

#include "document_dialog_screens.h"
#include "document_screens.h"
#include "l10n/app_localizer.h"
#include "route_screens.h"
#include "ui/gallery/kit_gallery.h"
#include "ui/kit/filter_sheet.h"
#include "ui/theme/theme.h"

namespace {

/// Writes the window as it is, then after each page of scrolling down, until the end is in sight.
int writeScreens(QWidget& window, const QString& folder, const QString& name) {
  auto* scroll = window.findChild<QScrollArea*>();
  int written = 0;
  for (int part = 0;; ++part) {
    // A report made on the shared pool comes back through the event loop.
    QThreadPool::globalInstance()->waitForDone();
    QApplication::processEvents();
    const QString file = QDir(folder).filePath(QStringLiteral("%1-%2.png").arg(name).arg(part + 1));
    if (!window.grab().save(file)) {
      std::fprintf(stderr, "screens: cannot write %s\n", qPrintable(file));
      return -1;
    }
    std::printf("%s\n", qPrintable(file));
    ++written;
    if (!scroll || scroll->verticalScrollBar()->value() >= scroll->verticalScrollBar()->maximum() || part > 8) break;
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->value() + scroll->viewport()->height() - 80);
  }
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QCommandLineParser parser;
  parser.addHelpOption();
  const QCommandLineOption lang("lang", "en, ur or rur", "code", "en");
  const QCommandLineOption size("size", "the window's size", "WIDTHxHEIGHT", "1360x840");
  const QCommandLineOption out("out", "where the PNG files go", "folder", ".");
  const QCommandLineOption documents("documents", "write every document as a PDF file instead");
  parser.addOptions({lang, size, out, documents});
  parser.process(application);

  const auto match = QRegularExpression(QStringLiteral("^(\\d{3,4})x(\\d{3,4})$")).match(parser.value(size));
  if (!match.hasMatch()) {
    std::fprintf(stderr, "screens: --size takes WIDTHxHEIGHT, such as 1360x840\n");
    return 2;
  }
  const QString code = parser.value(lang);
  if (code != u"en" && code != u"ur" && code != u"rur") {
    std::fprintf(stderr, "screens: --lang takes en, ur or rur\n");
    return 2;
  }
  const QString folder = parser.value(out);
  if (!QDir().mkpath(folder)) {
    std::fprintf(stderr, "screens: cannot make %s\n", qPrintable(folder));
    return 1;
  }

  if (parser.isSet(documents)) return kelvaro::screens::writeDocumentScreens(folder) > 0 ? 0 : 1;

  kelvaro::ui::applyTheme(application);
  const auto language = kelvaro::AppLocalizer::languageFor(code);
  kelvaro::AppLocalizer::setLanguage(language);
  QApplication::setLayoutDirection(language == kelvaro::Language::urdu ? Qt::RightToLeft : Qt::LeftToRight);

  kelvaro::ui::KitGallery gallery;
  gallery.resize(match.captured(1).toInt(), match.captured(2).toInt());
  gallery.show();
  gallery.showSampleToast();
  const QString name = QStringLiteral("gallery-%1-%2").arg(code, parser.value(size));
  if (writeScreens(gallery, folder, name) <= 0) return 1;
  // The filter sheet as it rises over the gallery, the window dimmed behind it.
  if (auto* sheet = gallery.showSampleFilterSheet()) {
    QApplication::processEvents();
    QPixmap shot = gallery.grab();
    QPainter painter(&shot);
    painter.fillRect(shot.rect(), QColor(13, 27, 42, 90));
    const QPoint at = sheet->geometry().topLeft() - gallery.mapToGlobal(QPoint(0, 0));
    painter.setClipRegion(sheet->mask().translated(at));
    painter.drawPixmap(at, sheet->grab());
    painter.end();
    const QString file = QDir(folder).filePath(name + QStringLiteral("-sheet.png"));
    if (!shot.save(file)) return 1;
    std::printf("%s\n", qPrintable(file));
    sheet->close();
  }
  gallery.hide();

  // Then every route of the program, each in one picture of the window.
  const QString suffix = QStringLiteral("-%1-%2-1").arg(code, parser.value(size));
  const int routes = kelvaro::screens::writeRouteScreens(gallery.size(), [&](QWidget& window, const QString& route) {
    const QString file = QDir(folder).filePath(route + suffix + QStringLiteral(".png"));
    if (!window.grab().save(file)) return -1;
    std::printf("%s\n", qPrintable(file));
    return 1;
  });
  if (routes <= 0) return 1;
  return kelvaro::screens::writeDocumentDialogScreens(folder, gallery.size(), suffix + QStringLiteral(".png")) > 0 ? 0
                                                                                                                   : 1;
}
