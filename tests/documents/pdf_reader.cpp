/*
 * Writes the PDF into a temporary folder and answers questions about it by running command line
 * tools on the file, such as pdftotext, pdfinfo and qpdf. The constructor makes the folder, the
 * queries start their programs through run(), and the destructor deletes the folder with whatever
 * codes() rendered into it. The tools must be installed where the tests run.
 */
#include "pdf_reader.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/text.h"

namespace kelvaro::test {

PdfReader::PdfReader(const QByteArray& pdf) {
  QTemporaryDir folder;
  // The QTemporaryDir is local and would delete the folder as the constructor ends, so the
  // destructor does that instead.
  folder.setAutoRemove(false);
  folder_ = folder.path();
  file_ = folder_ + u"/document.pdf"_s;
  QFile out(file_);
  if (!out.open(QIODevice::WriteOnly) || out.write(pdf) != pdf.size()) qFatal("cannot write the test PDF");
}

PdfReader::~PdfReader() {
  QDir(folder_).removeRecursively();
}

QString PdfReader::run(const QString& program, const QStringList& arguments, int* exitCode) const {
  QProcess process;
  process.start(program, arguments);
  // The wait also fails when the program cannot be started, so a missing tool ends the run here
  // and is not taken for empty output.
  if (!process.waitForFinished(60'000)) qFatal("%s did not finish", qPrintable(program));
  if (exitCode) *exitCode = process.exitCode();
  return QString::fromUtf8(process.readAllStandardOutput());
}

QString PdfReader::text() const {
  return run(u"pdftotext"_s, {u"-layout"_s, u"-enc"_s, u"UTF-8"_s, file_, u"-"_s});
}

QString PdfReader::text(int page) const {
  const auto number = QString::number(page);
  return run(u"pdftotext"_s, {u"-layout"_s, u"-f"_s, number, u"-l"_s, number, file_, u"-"_s});
}

int PdfReader::pageCount() const {
  const auto match = QRegularExpression(u"Pages:\\s+(\\d+)"_s).match(run(u"pdfinfo"_s, {file_}));
  // 0 stands for output without a page line, as when pdfinfo cannot open the file.
  return match.hasMatch() ? match.captured(1).toInt() : 0;
}

QSizeF PdfReader::pageSize(int page) const {
  const auto number = QString::number(page);
  const auto info = run(u"pdfinfo"_s, {u"-f"_s, number, u"-l"_s, number, file_});
  // Given -f and -l, pdfinfo puts the page number in the line, as in "Page 1 size: 419.53 x 595.28
  // pts". Without a match the size is invalid.
  const auto match = QRegularExpression(u"Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+) pts"_s).match(info);
  return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()) : QSizeF();
}

bool PdfReader::isSound() const {
  int exitCode = -1;
  run(u"qpdf"_s, {u"--check"_s, file_}, &exitCode);
  // qpdf returns 0 when it finds neither errors nor warnings, so a mere warning fails too.
  return exitCode == 0;
}

QStringList PdfReader::fonts() const {
  QStringList result;
  const auto lines = run(u"pdffonts"_s, {file_}).split(u'\n', Qt::SkipEmptyParts);
  // The first two lines are the column heads and the rule under them.
  for (qsizetype i = 2; i < lines.size(); ++i) {
    const auto fields = lines[i].simplified().split(u' ');
    if (fields.size() < 5) continue;
    // A subset is named like ABCDEF+NotoSans-Regular; the part after the plus sign is kept.
    auto name = fields[0].section(u'+', -1);
    // The columns after the name: type (one or two words), encoding, emb, sub, uni, object, id.
    result << name + (fields[fields.size() - 5] == u"yes"_s ? u" emb"_s : u""_s);
  }
  return result;
}

QStringList PdfReader::codes(int page) const {
  const auto number = QString::number(page);
  const auto stem = folder_ + u"/page"_s + number;
  // With -singlefile the picture is named stem.png, without a page number, and zbarimg is given
  // that name.
  run(u"pdftoppm"_s, {u"-r"_s, u"203"_s, u"-png"_s, u"-singlefile"_s, u"-f"_s, number, u"-l"_s, number, file_, stem});
  const auto found = run(u"zbarimg"_s, {u"--quiet"_s, stem + u".png"_s});
  return found.split(u'\n', Qt::SkipEmptyParts);
}

void PdfReader::renderTo(const QString& path, int dpi, int page, int height) const {
  const auto number = QString::number(page);
  auto stem = path;
  // The path must end in ".png", since pdftoppm adds that ending itself.
  stem.chop(4);
  QStringList arguments{u"-r"_s, QString::number(dpi), u"-png"_s, u"-singlefile"_s, u"-f"_s, number, u"-l"_s, number};
  if (height > 0) arguments << u"-H"_s << QString::number(height);
  run(u"pdftoppm"_s, arguments << file_ << stem);
}

}  // namespace kelvaro::test
