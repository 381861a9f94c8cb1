// usage: screens [--lang en|ur|rur] [--size WIDTHxHEIGHT] [--out FOLDER]
// Opens the kit's gallery in the given language and window size and writes what it shows as PNG files, then every
// route of the program, then sample documents as they print.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QPixmap>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <cstdio>

#include "document_screens.h"
#include "l10n/app_localizer.h"
#include "route_screens.h"
#include "ui/gallery/kit_gallery.h"
#include "ui/theme/theme.h"

namespace {

/// Writes the window as it is, then after each page of scrolling down, until the end is in sight.
int writeScreens(QWidget& window, const QString& folder, const QString& name) {
  auto* scroll = window.findChild<QScrollArea*>();
  int written = 0;
  for (int part = 0;; ++part) {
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
  parser.addOptions({lang, size, out});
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
  if (kelvaro::screens::writeDocumentDialogScreens(folder, gallery.size(), suffix + QStringLiteral(".png")) <= 0) {
    return 1;
  }
  return kelvaro::screens::writeDocumentScreens(folder) > 0 ? 0 : 1;
}
