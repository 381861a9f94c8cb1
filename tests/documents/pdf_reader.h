#pragma once

#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace kelvaro::test {

/// Reads a PDF back with tools of other people, so that a test sees what a viewer or a printer would.
class PdfReader {
public:
  explicit PdfReader(const QByteArray& pdf);
  ~PdfReader();
  PdfReader(const PdfReader&) = delete;
  PdfReader& operator=(const PdfReader&) = delete;

  /// The text of every page, in reading order with the layout kept.
  QString text() const;
  /// The text of one page, from 1.
  QString text(int page) const;
  int pageCount() const;
  /// The size of page `page` in points.
  QSizeF pageSize(int page = 1) const;
  /// Whether the file passes a structural check.
  bool isSound() const;
  /// The names of the fonts the file uses, with whether each is embedded ("NotoSans-Regular emb").
  QStringList fonts() const;
  /// The codes found on page `page` rendered at 203 dpi, as "QR-Code:data", "CODE-128:data", "EAN-13:data".
  QStringList codes(int page = 1) const;
  /// Renders page `page` as a PNG at `dpi` into `path`, for looking at by eye; only its top `height` pixels when
  /// that is above 0.
  void renderTo(const QString& path, int dpi = 80, int page = 1, int height = 0) const;

private:
  QString run(const QString& program, const QStringList& arguments, int* exitCode = nullptr) const;
  QString folder_;
  QString file_;
};

}  // namespace kelvaro::test
