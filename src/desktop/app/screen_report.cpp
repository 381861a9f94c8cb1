/*
 * Writes a text picture of the window to a file, driven by a one-second timer. Each tick describes
 * the visible widgets afresh and compares the result with what was last written, so an unchanged
 * window costs no file access. The description is a static function that needs no timer or file.
 */
#include "desktop/app/screen_report.h"

#include <QAbstractButton>
#include <QGlyphRun>
#include <QLabel>
#include <QLineEdit>
#include <QRawFont>
#include <QSaveFile>
#include <QTextLayout>
#include <QWidget>

#include "ui/kit/chip.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

constexpr auto interval = std::chrono::seconds(1);

/// The faces that draw `text` in `font`, fallbacks included, each once: "Poppins Medium".
QStringList facesOf(const QString& text, const QFont& font) {
  // The layout has glyph runs to give only after a line has been laid out. Text that needs a
  // fallback font comes as several runs, one or more for each face.
  QTextLayout layout(text, font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  QStringList faces;
  for (const QGlyphRun& run : layout.glyphRuns()) {
    const QRawFont face = run.rawFont();
    const QString name = (face.familyName() + u' ' + face.styleName()).trimmed();
    if (!faces.contains(name)) faces.push_back(name);
  }
  return faces;
}

/// The kind and the text shown of a widget that the report lists; no kind for the others.
std::pair<QString, QString> shown(const QWidget& widget) {
  if (const auto* field = qobject_cast<const QLineEdit*>(&widget)) {
    if (field->text().isEmpty()) return {u"field"_s, field->placeholderText()};
    // The kind is still given for a hidden text, so that describe() can list the field without its
    // content.
    return {u"field"_s, field->echoMode() == QLineEdit::Normal ? field->text() : QString()};
  }
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) return {u"label"_s, label->text()};
  if (const auto* chip = dynamic_cast<const ui::ChipView*>(&widget)) return {u"chip"_s, chip->text()};
  if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) return {u"button"_s, button->text()};
  return {};
}

}  // namespace

// As a child of the window the report is destroyed with it. The first write comes one interval
// after the start.
ScreenReport::ScreenReport(QWidget& window, QString path) : QObject(&window), window_(window), path_(std::move(path)) {
  timer_.setInterval(interval);
  connect(&timer_, &QTimer::timeout, this, [this] { write(); });
  timer_.start();
}

QString ScreenReport::describe(const QWidget& window) {
  QStringList lines;
  for (const QWidget* widget : window.findChildren<QWidget*>()) {
    // A widget scrolled out of view or clipped away counts as visible to Qt, but its visible
    // region is empty.
    if (!widget->isVisible() || widget->visibleRegion().isEmpty()) continue;
    auto [kind, text] = shown(*widget);
    // Turns tabs and line breaks into single spaces, which would otherwise break the one-line,
    // tab-separated form.
    text = text.simplified();
    if (kind.isEmpty() || text.isEmpty()) {
      // A field that hides its text is still listed, with the faces of its placeholder's font.
      if (kind != u"field") continue;
    }
    const QRect place(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    lines.push_back(QStringList{kind,
                                u"%1,%2,%3,%4"_s.arg(place.x()).arg(place.y()).arg(place.width()).arg(place.height()),
                                facesOf(text.isEmpty() ? u"Aa"_s : text, widget->font()).join(u", "_s), text}
                        .join(u'\t'));
  }
  return lines.join(u'\n') + u'\n';
}

void ScreenReport::write() {
  const QString now = describe(window_);
  if (now == written_) return;
  // QSaveFile replaces the target only at commit, so a reader never meets a half-written report.
  QSaveFile file(path_);
  if (!file.open(QIODevice::WriteOnly)) return;
  file.write(now.toUtf8());
  // Remembered only after a successful commit; after a failure the next tick tries again.
  if (file.commit()) written_ = now;
}

}  // namespace kelvaro
