#include "ui/documents/document_sheet.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>

#include "core/util/signal_wait.h"
#include "l10n/app_trans.h"
#include "platform/file_system.h"
#include "platform/folders.h"
#include "ui/documents/document_preview.h"
#include "ui/kit/button.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

using namespace Qt::StringLiterals;

namespace {

constexpr int sheetWidth = 440;
constexpr int tileGap = 10;
constexpr qreal tileShape = 2.4;  // a tile is this many times as wide as high
constexpr int tileIconSize = 20;
constexpr int badgeSize = 40;
constexpr int sheetRadius = 18;

// One line that starts where the reading does, also when its text runs the other way (a file name under an Urdu
// title), and is cut rather than widening the sheet.
QLabel* oneLine(const QString& text, qreal size, Weight weight, QRgb colour) {
  QLabel* label = Text{.text = text, .size = size, .weight = weight, .colour = colour}.build();
  label->setWordWrap(false);
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  label->setAlignment((QApplication::isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute |
                      Qt::AlignVCenter);
  return label;
}

// The tinted square with the document's mark before the title.
class DocumentBadge final : public QWidget {
public:
  DocumentBadge() { setFixedSize(badgeSize, badgeSize); }

protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour::withOpacity(colour::primary, 0.10));
    painter.drawRoundedRect(rect(), metric::controlRadius, metric::controlRadius);
    paintIcon(painter, rect(), Icon::receipt, QColor(colour::primary), tileIconSize + 2);
  }
};

}  // namespace

ActionTile::ActionTile(const QString& label, Icon icon, QColor colour, QWidget* parent)
    : QAbstractButton(parent), icon_(icon), colour_(colour) {
  setText(label);
  setAccessibleName(label);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void ActionTile::setBusy(bool busy) {
  if (busy_ == busy) return;
  busy_ = busy;
  if (busy) {
    spinnerTimer_ = startTimer(16);
  } else if (spinnerTimer_ != 0) {
    killTimer(spinnerTimer_);
    spinnerTimer_ = 0;
  }
  update();
}

QSize ActionTile::sizeHint() const {
  constexpr int width = (sheetWidth - 2 * 24 - tileGap) / 2;
  return {width, heightForWidth(width)};
}

int ActionTile::heightForWidth(int width) const {
  return qRound(width / tileShape);
}

void ActionTile::timerEvent(QTimerEvent* event) {
  if (event->timerId() != spinnerTimer_) return QAbstractButton::timerEvent(event);
  spinnerAngle_ = (spinnerAngle_ + 12) % 360;
  update();
}

void ActionTile::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QColor fill = colour_;
  fill.setAlphaF(isDown() ? 0.14F : (underMouse() && !busy_ ? 0.10F : 0.07F));
  QColor border = colour_;
  border.setAlphaF(hasFocus() ? 0.6F : 0.25F);
  painter.setPen(QPen(border, 1));
  painter.setBrush(fill);
  painter.drawRoundedRect(box, metric::tileRadius, metric::tileRadius);
  if (hasFocus()) paintFocusRing(painter, box, metric::tileRadius);

  const QFont font = textFont(13.5, Weight::bold);
  const QFontMetrics metrics(font);
  const int gap = 8;
  const int room = width() - 2 * 12 - tileIconSize - gap;
  const QString label = metrics.elidedText(text(), Qt::ElideRight, qMax(0, room));
  const int textWidth = metrics.horizontalAdvance(label);
  // Icon and label centred together, the icon first in the reading direction.
  const int start = (width() - (tileIconSize + gap + textWidth)) / 2;
  const bool mirrored = layoutDirection() == Qt::RightToLeft;
  const int iconLeft = mirrored ? start + textWidth + gap : start;
  const int textLeft = mirrored ? start : start + tileIconSize + gap;
  const QRectF iconBox(iconLeft, (height() - tileIconSize) / 2.0, tileIconSize, tileIconSize);
  if (busy_) {
    const QRectF ring = iconBox.adjusted(2, 2, -2, -2);
    painter.setBrush(Qt::NoBrush);
    // The pages written so far, once they are counted: a ring that fills from the top, clockwise.
    if (const std::optional<double> done = progress_ ? progress_() : std::nullopt) {
      QColor track = colour_;
      track.setAlphaF(0.25F);
      painter.setPen(QPen(track, 2.2));
      painter.drawEllipse(ring);
      painter.setPen(QPen(colour_, 2.2, Qt::SolidLine, Qt::RoundCap));
      painter.drawArc(ring, 90 * 16, -qRound(*done * 360 * 16));
    } else {
      painter.setPen(QPen(colour_, 2.2, Qt::SolidLine, Qt::RoundCap));
      painter.drawArc(ring, -spinnerAngle_ * 16, 270 * 16);
    }
  } else {
    paintIcon(painter, iconBox, icon_, colour_, tileIconSize);
  }
  painter.setFont(font);
  painter.setPen(colour_);
  painter.drawText(QRect(textLeft, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignAbsolute | Qt::AlignLeft,
                   label);
}

DocumentSheet::DocumentSheet(std::shared_ptr<documents::DocumentActions> actions, QWidget* window)
    : QDialog(window, Qt::Dialog | Qt::FramelessWindowHint), actions_(std::move(actions)) {
  setWindowTitle(actions_->title());
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor(colour::surface));
  setPalette(palette);
  if (window) setFixedWidth(std::min(sheetWidth, window->window()->width() - 48));

  view_ = new ActionTile("viewAction"_tr, Icon::visibility, QColor(colour::primary));
  download_ = new ActionTile("downloadAction"_tr, Icon::download, QColor(colour::success));
  print_ = new ActionTile("printAction"_tr, Icon::print, QColor(colour::secondary));
  share_ = new ActionTile("shareAction"_tr, Icon::share, QColor(colour::warning));

  // The sheet may be gone when an action ends; the actions live on in the task that runs them.
  connect(view_, &QAbstractButton::clicked, this, [this] {
    const auto actions = actions_;
    viewed_ = true;
    accept();
    actions->view();
  });
  connect(download_, &QAbstractButton::clicked, this, [actions = actions_] { actions->download(); });
  connect(print_, &QAbstractButton::clicked, this, [actions = actions_] { actions->print(); });
  connect(share_, &QAbstractButton::clicked, this, [actions = actions_] { actions->share(); });
  actions_->onBusyChanged([this] { follow(); });
  for (ActionTile* tile : {download_, print_, share_})
    tile->setProgress([actions = actions_.get()] { return actions->progress(); });

  auto* heading = new QHBoxLayout;
  heading->setSpacing(12);
  heading->addWidget(new DocumentBadge);
  auto* names = new QVBoxLayout;
  names->setSpacing(2);
  names->addWidget(oneLine(actions_->title(), 16, Weight::extraBold, colour::ink));
  names->addWidget(oneLine(actions_->fileName(), 11.5, Weight::regular, colour::slate));
  heading->addLayout(names, 1);

  auto* tiles = new QGridLayout;
  tiles->setSpacing(tileGap);
  tiles->addWidget(view_, 0, 0);
  tiles->addWidget(download_, 0, 1);
  tiles->addWidget(print_, 1, 0);
  tiles->addWidget(share_, 1, 1);

  auto* close = Button{.label = "Close"_tr, .onPress = [this] { reject(); }, .type = ButtonType::text}.build();
  auto* foot = new QHBoxLayout;
  foot->addStretch();
  foot->addWidget(close);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 22, 24, 14);
  layout->setSpacing(0);
  layout->addLayout(heading);
  layout->addSpacing(18);
  layout->addLayout(tiles);
  layout->addSpacing(8);
  layout->addLayout(foot);

  // A click anywhere on the window outside the sheet closes it, as it would a menu.
  qApp->installEventFilter(this);
}

DocumentSheet::~DocumentSheet() {
  actions_->onBusyChanged({});
  // Closed without View: the preview does not need the document, and nobody else waits for it.
  if (!viewed_) actions_->drop();
}

ActionTile* DocumentSheet::tile(const QString& key) const {
  if (key == u"view") return view_;
  if (key == u"download") return download_;
  if (key == u"print") return print_;
  if (key == u"share") return share_;
  return nullptr;
}

void DocumentSheet::follow() {
  const QString& busy = actions_->busy();
  for (const QString& key : {u"download"_s, u"print"_s, u"share"_s}) tile(key)->setBusy(busy == key);
}

void DocumentSheet::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(colour::inputBorder), 1));
  painter.setBrush(QColor(colour::surface));
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), sheetRadius, sheetRadius);
}

void DocumentSheet::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Rounded also where the desktop draws no shadows or see-through corners.
  QPainterPath outline;
  outline.addRoundedRect(QRectF(rect()), sheetRadius, sheetRadius);
  setMask(QRegion(outline.toFillPolygon().toPolygon()));
}

bool DocumentSheet::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress && isVisible() && parentWidget()) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // Only presses on the window beneath; those on the sheet, or on a dialog an action opened, leave it open.
    if (widget && widget->window() == parentWidget()->window()) {
      reject();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

namespace {

std::shared_ptr<documents::DocumentActions> actionsFor(DocumentPlace place, DocumentRequest request) {
  return documents::DocumentActions::create(std::move(request.builder), std::move(request.fileName),
                                            std::move(request.title), request.format,
                                            {.prompts = place.prompts,
                                             .files = FileSystem::system(),
                                             .system = place.system,
                                             .folders = Folders::system(),
                                             .views = place.views});
}

}  // namespace

QCoro::Task<> showDocumentActions(DocumentPlace place, DocumentRequest request) {
  QWidget* window = place.page ? place.page->window() : nullptr;
  QPointer sheet = new DocumentSheet(actionsFor(place, std::move(request)), window);
  // The wait ends when the sheet finishes, or when it goes with the window that holds it (a dialog that closes
  // under it): a wait on the sheet's own signal would never end then.
  QTimer ended;
  ended.setSingleShot(true);
  QObject::connect(sheet, &QDialog::finished, &ended, [&ended] { ended.start(0); });
  QObject::connect(sheet, &QObject::destroyed, &ended, [&ended] { ended.start(0); });
  sheet->show();
  co_await nextSignal(&ended, &QTimer::timeout);
  // Deleted here, not on close: a dialog that deletes itself on close never lets the await see it finish.
  if (sheet) sheet->deleteLater();
}

QCoro::Task<> viewDocument(DocumentPlace place, DocumentRequest request) {
  auto* preview = new DocumentPreview(actionsFor(place, std::move(request)), place.prompts, place.page);
  preview->setAttribute(Qt::WA_DeleteOnClose);
  // The preview's own end is not awaited: a dying object tells nobody that has it as its context.
  QTimer gone;
  gone.setSingleShot(true);
  QObject::connect(preview, &QObject::destroyed, &gone, [&gone] { gone.start(0); });
  preview->show();
  co_await nextSignal(&gone, &QTimer::timeout);
}

}  // namespace kelvaro::ui
