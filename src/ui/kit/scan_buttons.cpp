/*
 * Puts scan results into inputs and callbacks. A click starts a scan on the current scanner, and
 * the result comes back through a callback: IMEI reads pass through withScannedImei into the text
 * field, code reads through scanCode, which turns a blank read into nothing. Whether a real button
 * is made is settled once, at build time, but the scanner is looked up again on each click.
 */
#include "ui/kit/scan_buttons.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QToolButton>

#include "l10n/app_trans.h"
#include "platform/code_scanner.h"
#include "ui/theme/icon.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

namespace {

constexpr int imeiLength = 15;
constexpr int scanIconSize = 22;

// Stands in for a button that cannot be offered, so callers get a widget to lay out and need no
// null check.
QWidget* nothing() {
  auto* empty = new QWidget;
  empty->setFixedSize(0, 0);
  empty->hide();
  return empty;
}

QToolButton* scanButton(const QString& tooltip) {
  auto* button = new QToolButton;
  button->setAutoRaise(true);
  button->setCursor(Qt::PointingHandCursor);
  button->setIcon(toQIcon(Icon::scan, QColor(colour::primary), scanIconSize));
  button->setIconSize(QSize(scanIconSize, scanIconSize));
  button->setToolTip(tooltip);
  button->setAccessibleName(tooltip);
  return button;
}

}  // namespace

std::optional<QString> withScannedImei(const QString& current, const QString& scanned, bool append) {
  if (scanned.isEmpty()) return std::nullopt;
  const QString imei = scanned.left(imeiLength);
  const QString typed = current.trimmed();
  // Only the typed text is trimmed, so a trailing line break in it does not leave an empty line
  // before the new number.
  if (append && !typed.isEmpty()) return typed + u'\n' + imei;
  return imei;
}

void scanCode(std::function<void(std::optional<QString>)> done) {
  CodeScanner::current().scan(ScanKind::code, [done = std::move(done)](std::optional<QString> read) {
    // Trimming comes before the emptiness test, so a read of spaces alone counts as nothing.
    if (read) *read = read->trimmed();
    done(read && !read->isEmpty() ? read : std::nullopt);
  });
}

QWidget* scanImeiButton(QWidget* input, bool append) {
  if (!CodeScanner::current().canScan(ScanKind::imei)) return nothing();
  auto* button = scanButton("scanImei"_tr);
  // The pointer turns null if the input is destroyed before the scan answers, and the result is
  // then dropped.
  QObject::connect(button, &QToolButton::clicked, button, [target = QPointer<QWidget>(input), append] {
    CodeScanner::current().scan(ScanKind::imei, [target, append](std::optional<QString> read) {
      if (!target || !read) return;
      auto* line = qobject_cast<QLineEdit*>(target.data());
      auto* lines = qobject_cast<QPlainTextEdit*>(target.data());
      // A target of neither type reads as empty, and nothing is written to it below.
      const QString current = line ? line->text() : lines ? lines->toPlainText() : QString();
      const auto filled = withScannedImei(current, *read, append);
      if (!filled) return;
      if (line) line->setText(*filled);
      if (lines) lines->setPlainText(*filled);
    });
  });
  return button;
}

QWidget* scanCodeButton(std::function<void(const QString&)> onCode) {
  if (!CodeScanner::current().canScan(ScanKind::code)) return nothing();
  auto* button = scanButton("scanBarcode"_tr);
  QObject::connect(button, &QToolButton::clicked, button, [onCode = std::move(onCode)] {
    // The callback is copied into the scan, so it does not depend on the button still existing
    // when the read arrives.
    scanCode([onCode](std::optional<QString> code) {
      if (code && onCode) onCode(*code);
    });
  });
  return button;
}

}  // namespace kelvaro::ui
