#include "desktop/startup/splash_view.h"

#include <QApplication>
#include <QEasingCurve>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

#include "core/routing/app_navigator.h"
#include "core/sync/sync_service.h"
#include "core/util/signal_wait.h"
#include "l10n/app_trans.h"
#include "modules/startup/start_route.h"
#include "ui/theme/theme.h"

namespace kelvaro {

namespace {

using namespace std::chrono_literals;

constexpr auto splashTime = 400ms;

constexpr qreal driftUpBy = 30;
constexpr qreal driftUpHalf = 6000;
constexpr qreal driftDownBy = 40;
constexpr qreal driftDownHalf = 8000;
constexpr qreal logoMs = 700;
constexpr qreal pulseScale = 1.08;
constexpr qreal pulseHalf = 1800;
constexpr qreal textFromMs = 300;
constexpr qreal textMs = 600;
constexpr int logoSize = 120;
constexpr int logoGap = 32;

QCoro::Task<> startFrom(QPointer<SplashPage> page, QElapsedTimer shownSince) {
  const auto shown = std::chrono::milliseconds(shownSince.isValid() ? shownSince.elapsed() : 0);
  // Even when the start took longer than the splash is shown, the page moves on only on a later turn of the event
  // loop: the navigation must not run inside the building of this page, which the page stack is still doing.
  co_await sleepFor(std::max(splashTime - shown, std::chrono::milliseconds(0)));
  const StartRoute start = co_await resolveStartRoute();
  if (!page) co_return;
  AppNavigator::current().resetTo(start.path);
  if (start.syncAfterFirstFrame) {
    // After the dashboard's first frame: a queued call runs once the event loop has drawn it.
    QTimer::singleShot(0, qApp, [] {
      if (auto* sync = Services::maybeFind<SyncService>()) sync->triggerSync();
    });
  }
}

}  // namespace

SplashFrame SplashFrame::at(qint64 elapsedMs) {
  const auto t = static_cast<qreal>(std::max<qint64>(0, elapsedMs));
  // There and back again, easing at both ends.
  const auto pingPong = [t](qreal half) {
    const qreal phase = std::fmod(t, 2 * half) / half;
    return QEasingCurve(QEasingCurve::InOutQuad).valueForProgress(phase <= 1 ? phase : 2 - phase);
  };
  const auto share = [t](qreal from, qreal length) { return std::clamp((t - from) / length, 0.0, 1.0); };
  SplashFrame frame;
  frame.driftUp = -driftUpBy * pingPong(driftUpHalf);
  frame.driftDown = driftDownBy * pingPong(driftDownHalf);
  const qreal logo = share(0, logoMs);
  frame.logoOpacity = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(logo);
  frame.logoScale = 0.6 + 0.4 * QEasingCurve(QEasingCurve::OutElastic).valueForProgress(logo);
  if (t > logoMs) {
    frame.logoScale = 1.0 + (pulseScale - 1.0) * QEasingCurve(QEasingCurve::InOutQuad).valueForProgress([&] {
      const qreal phase = std::fmod(t - logoMs, 2 * pulseHalf) / pulseHalf;
      return phase <= 1 ? phase : 2 - phase;
    }());
  }
  const qreal text = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(share(textFromMs, textMs));
  frame.textOpacity = text;
  frame.textLift = 0.3 * (1 - text);
  return frame;
}

SplashView::SplashView(QElapsedTimer startedAt, QWidget* parent)
    : AuthBackdrop(parent), startedAt_(startedAt), clock_(new QVariantAnimation(this)) {
  if (!startedAt_.isValid()) startedAt_.start();
  setAccessibleName("appName"_tr);
  // A tick on every frame of the animation timer; the frame itself is worked out from the time.
  clock_->setStartValue(0);
  clock_->setEndValue(1);
  clock_->setDuration(1000);
  clock_->setLoopCount(-1);
  connect(clock_, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

bool SplashView::isAnimating() const {
  return clock_->state() == QAbstractAnimation::Running;
}

void SplashView::showEvent(QShowEvent* event) {
  AuthBackdrop::showEvent(event);
  clock_->start();
}

void SplashView::hideEvent(QHideEvent* event) {
  clock_->stop();
  AuthBackdrop::hideEvent(event);
}

void SplashView::paintEvent(QPaintEvent* /*event*/) {
  const SplashFrame frame = SplashFrame::at(startedAt_.elapsed());
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  paintBrandGradient(painter, QRectF(rect()));

  // Four large soft circles, partly outside the window, drifting in two pairs.
  painter.setPen(Qt::NoPen);
  const qreal w = width();
  const qreal h = height();
  const struct {
    QPointF centre;
    qreal radius;
    qreal opacity;
    bool up;
  } circles[] = {{{w * 0.88, h * 0.02}, 190, 0.10, true},
                 {{w * 0.06, h * 0.92}, 160, 0.08, false},
                 {{w * 0.12, h * 0.14}, 90, 0.06, false},
                 {{w * 0.92, h * 0.80}, 120, 0.07, true}};
  for (const auto& circle : circles) {
    painter.setBrush(ui::colour::withOpacity(ui::colour::onPrimary, circle.opacity));
    painter.drawEllipse(circle.centre + QPointF(0, circle.up ? frame.driftUp : frame.driftDown), circle.radius,
                        circle.radius);
  }

  const QFont titleFont = ui::textFont(34, ui::Weight::bold);
  const QFont taglineFont = ui::textFont(15);
  const qreal titleHeight = QFontMetricsF(titleFont).height();
  const qreal taglineHeight = QFontMetricsF(taglineFont).height();
  const qreal textHeight = titleHeight + 8 + taglineHeight;
  const qreal top = (h - (logoSize + logoGap + textHeight)) / 2;

  painter.save();
  painter.setOpacity(frame.logoOpacity);
  painter.translate(w / 2, top + logoSize / 2.0);
  painter.scale(frame.logoScale, frame.logoScale);
  paintLogoTile(painter, QRectF(-logoSize / 2.0, -logoSize / 2.0, logoSize, logoSize));
  painter.restore();

  painter.setOpacity(frame.textOpacity);
  const qreal textTop = top + logoSize + logoGap + frame.textLift * textHeight;
  painter.setPen(QColor(ui::colour::onPrimary));
  painter.setFont(titleFont);
  painter.drawText(QRectF(0, textTop, w, titleHeight), Qt::AlignCenter, "appName"_tr);
  painter.setFont(taglineFont);
  painter.setPen(ui::colour::withOpacity(ui::colour::onPrimary, 0.85));
  painter.drawText(QRectF(0, textTop + titleHeight + 8, w, taglineHeight), Qt::AlignCenter, "tagline"_tr);
}

SplashPage::SplashPage(QElapsedTimer shownSince, QWidget* parent) : SplashView(shownSince, parent) {
  startFrom(this, shownSince);
}

}  // namespace kelvaro
