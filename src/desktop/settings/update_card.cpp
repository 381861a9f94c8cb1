/*
 * Draws one row, a title with a line of text and an action beside it, for the phase the update
 * service is in. The card holds no update state: changes of phase, progress, release or error
 * queue a rebuild, which reads the service afresh and replaces the whole row. The buttons only
 * call the service, and the result comes back through those same signals.
 */
#include "desktop/settings/update_card.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <cmath>
#include <vector>

#include "core/services/desktop_update_service.h"
#include "l10n/app_trans.h"
#include "ui/kit/button.h"
#include "ui/kit/controls.h"
#include "ui/kit/layout.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

constexpr int progressWidth = 120;

class UpdateCard final : public QWidget {
public:
  explicit UpdateCard(DesktopUpdateService& updates)
      : updates_(updates), version_(QCoreApplication::applicationVersion()), layout_(new QHBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    // Waits for the next turn of the event loop. Changes of phase, release and error made in one
    // go cause a single rebuild, and a button whose press changes the phase isn't replaced while
    // its own handler runs.
    const auto later = [this] {
      if (std::exchange(queued_, true)) return;
      // With `this` as the context, the timer's call is dropped if the card is destroyed first.
      QTimer::singleShot(0, this, [this] {
        // Cleared before the rebuild, so a change that arrives during it queues another.
        queued_ = false;
        rebuild();
      });
    };
    connections_.push_back(updates.phase().changed().connect(later));
    connections_.push_back(updates.progress().changed().connect(later));
    connections_.push_back(updates.release().changed().connect(later));
    connections_.push_back(updates.error().changed().connect(later));
    rebuild();
  }

private:
  void rebuild() {
    // `takeAt` hands over the layout item but doesn't delete its widget, so both have to be
    // disposed of.
    while (QLayoutItem* item = layout_->takeAt(0)) {
      if (QWidget* widget = item->widget()) widget->deleteLater();
      delete item;
    }
    const auto& release = updates_.release().value();
    const QString releaseVersion = release ? release->version : QString();
    const QString versionTitle = version_.isEmpty() ? "Kelvaro Desktop"_tr : u"Kelvaro v"_s + version_;
    const auto check = [this] { updates_.check(true); };
    QString title;
    QString line;
    QWidget* action = nullptr;
    // Each case must set `action`, because it is added to the layout below without a check; a new
    // phase needs a case that does so.
    switch (updates_.phase().value()) {
      case UpdatePhase::idle:
      case UpdatePhase::upToDate:
        title = versionTitle;
        line = updates_.phase().value() == UpdatePhase::idle ? "Check if a newer version of Kelvaro is available."_tr
                                                             : "Your app is up to date."_tr;
        action =
            ui::Button{.label = "Check for updates"_tr, .onPress = check, .type = ui::ButtonType::outlined}.build();
        break;
      case UpdatePhase::checking: {
        title = "Checking for updates..."_tr;
        line = "Connecting to Kelvaro update server..."_tr;
        auto* bar = new ui::ProgressBar;
        bar->setShare(std::nullopt);
        bar->setFixedWidth(progressWidth);
        action = bar;
        break;
      }
      case UpdatePhase::available:
        title = "Update available ("_tr + releaseVersion + u')';
        // Notes that are absent or empty both give way to the general sentence.
        line = release && release->notes && !release->notes->isEmpty() ? *release->notes
                                                                       : "A new version of Kelvaro is available."_tr;
        action = ui::Button{.label = "Download now"_tr, .onPress = [this] { updates_.download(); }}.build();
        break;
      case UpdatePhase::downloading: {
        const double share = updates_.progress().value();
        title = "Downloading update..."_tr;
        // Rounded down, so 100 appears only when the share is complete: 0.996 gives 99.
        line = QString::number(int(std::floor(share * 100))) + "% downloaded"_tr;
        auto* bar = new ui::ProgressBar;
        // Until something has arrived the bar gets no share, just as in the checking phase, rather
        // than a share of zero.
        bar->setShare(share > 0 ? std::optional(share) : std::nullopt);
        bar->setFixedWidth(progressWidth);
        action = bar;
        break;
      }
      case UpdatePhase::ready:
        title = "Update ready to install"_tr;
        line = "Version @version has been downloaded."_tr.trParams({{"version", releaseVersion}});
        action = ui::Button{.label = "Install & Restart"_tr, .onPress = [this] { updates_.install(); }}.build();
        break;
      case UpdatePhase::error:
        title = "Check failed"_tr;
        line = updates_.error().value() ? *updates_.error().value()
                                        : "Could not check for updates. Check your connection."_tr;
        // Starts from a new check, whatever step had failed.
        action = ui::Button{.label = "Try again"_tr, .onPress = check, .type = ui::ButtonType::outlined}.build();
        break;
    }
    QLabel* lineLabel = ui::Text{.text = line, .size = 12.5, .colour = ui::colour::slate}.build();
    lineLabel->setWordWrap(true);
    // The text takes all the spare width and the action keeps its own.
    layout_->addWidget(
        ui::Column{ui::Text{.text = title, .size = 14.5, .weight = ui::Weight::semiBold}.build(), lineLabel}
            .gap(2)
            .build(),
        1);
    layout_->addWidget(action, 0, Qt::AlignVCenter);
  }

  DesktopUpdateService& updates_;
  QString version_;
  QHBoxLayout* layout_;
  bool queued_ = false;
  // Kept for the card's lifetime, since the connected calls use `this`.
  std::vector<Connection> connections_;
};

}  // namespace

// The caller gets a widget in either case and can add it to a layout without a check.
QWidget* updateCard() {
  auto* updates = Services::maybeFind<DesktopUpdateService>();
  if (!updates) return new QWidget;
  return new UpdateCard(*updates);
}

}  // namespace kelvaro
