/*
 * Gives desktop pages their background and maximum width, and supplies two screens that stand in
 * for a page: one for a module still to come and one for a user without access. Both screens stack
 * an icon tile over centred text and place the result with `centreIn`.
 */
#include "desktop/shell/desktop_frame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "core/navigation/routes.h"
#include "core/routing/app_navigator.h"
#include "l10n/app_trans.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/layout.h"
#include "ui/kit/shell_scope.h"
#include "ui/theme/icon.h"
#include "ui/theme/theme.h"

namespace kelvaro {

namespace {

// Wraps and takes plain text only, so a title with markup in it is shown literally.
QLabel* centred(const QString& text, qreal size, ui::Weight weight, QRgb colour) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignCenter);
  label->setFont(ui::textFont(size, weight));
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, QColor(colour));
  label->setPalette(palette);
  return label;
}

// A big icon in a tinted square, drawn with the icon face.
QLabel* iconTile(ui::Icon icon, int size, QRgb tint, QRgb colour) {
  auto* tile = new QLabel;
  tile->setFixedSize(size, size);
  // Drawn at twice the size for sharpness on dense displays. With the ratio set, painting still
  // uses logical units: a 56 tile has 112 pixels a side but is drawn as 56.
  QPixmap pixmap(size * 2, size * 2);
  pixmap.setDevicePixelRatio(2);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(tint));
  painter.drawRoundedRect(QRectF(0, 0, size, size), ui::metric::tileRadius, ui::metric::tileRadius);
  ui::paintIcon(painter, QRectF(0, 0, size, size), icon, QColor(colour), size * 0.5);
  // Painting has to end before the label takes the pixmap.
  painter.end();
  tile->setPixmap(pixmap);
  return tile;
}

// Centres `content` across the host, no wider than `maxWidth`.
void centreIn(QWidget* host, QWidget* content, int maxWidth, Qt::Alignment vertical) {
  content->setMaximumWidth(maxWidth);
  auto* row = new QHBoxLayout(host);
  row->setContentsMargins(ui::metric::pagePadding, ui::metric::pagePadding, ui::metric::pagePadding,
                          ui::metric::pagePadding);
  // With an alignment given, the content keeps its preferred size within the cell instead of
  // filling it. The host must not have a layout yet.
  row->addWidget(content, 1, Qt::AlignHCenter | vertical);
}

}  // namespace

// `content` must not be null. Its ownership passes from the pointer to Qt's parent and child tree
// at `setParent`.
DesktopFrame::DesktopFrame(std::unique_ptr<QWidget> content, int maxWidth, QWidget* parent)
    : QWidget(parent), content_(content.release()) {
  ui::DesktopShellScope::mark(*this);
  // A plain child widget doesn't paint its palette's background unless this is set.
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor(ui::colour::background));
  setPalette(palette);
  content_->setParent(this);
  content_->setMaximumWidth(maxWidth);
  // As wide as the room allows up to its maximum, centred by the stretches beside it.
  content_->setSizePolicy(QSizePolicy::Expanding, content_->sizePolicy().verticalPolicy());
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->addStretch(1);
  // The large factor gives the content nearly all the width until it reaches its maximum; the rest
  // is shared equally. In a frame 1400 wide with a maximum of 860, each side gets 270.
  row->addWidget(content_, 100);
  row->addStretch(1);
}

// The card is capped at 420 wide and sits in the middle of the page both ways.
PendingModuleScreen::PendingModuleScreen(const QString& title, QWidget* parent) : QWidget(parent), title_(title) {
  auto* card = ui::Card{ui::Column{
                            iconTile(ui::Icon::settings, 56, ui::colour::lightBlue, ui::colour::primary),
                            centred(title, 18, ui::Weight::extraBold, ui::colour::ink),
                            centred("This screen is being moved to the new desktop app. Until it lands here, use it "
                                    "from the current Kelvaro desktop build."_tr,
                                    14, ui::Weight::regular, ui::colour::slate),
                        }
                            .gap(14)
                            .align(Qt::AlignHCenter),
                        28}
                   .build();
  centreIn(this, card, 420, Qt::AlignVCenter);
}

NoAccessScreen::NoAccessScreen(QWidget* parent) : QWidget(parent) {
  auto* back = ui::Button{
      .label = "Back to home"_tr, .onPress = [] {
        // The navigator is looked up on the press, not when the screen is made.
        AppNavigator::current().resetTo(route::dashboard);
      }}.build();
  auto* column =
      ui::Column{
          iconTile(ui::Icon::lock, 72, ui::colour::hairline, ui::colour::slate),
          centred("No access"_tr, 22, ui::Weight::extraBold, ui::colour::ink),
          centred("Your role does not allow this. Ask the shop owner."_tr, 14, ui::Weight::regular, ui::colour::slate),
          back,
      }
          .gap(16)
          .align(Qt::AlignHCenter)
          .build();
  centreIn(this, column, 420, Qt::AlignVCenter);
}

}  // namespace kelvaro
