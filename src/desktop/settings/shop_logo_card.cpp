/*
 * Shows the session's shop logo and lets a user with the settings permission replace or remove it.
 * The stored bytes are read once, when the card is made; after that `logo_` is the card's own
 * copy, altered only once a save or removal has gone through. Each change ends in `rebuild()`,
 * which replaces the whole content of `holder_`, so the picture, labels and buttons follow from
 * `logo_`, `busy_` and the permission at that moment.
 */
#include "desktop/settings/shop_logo_card.h"

#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QVBoxLayout>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/interaction/failed_writes.h"
#include "core/interaction/user_prompts.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "l10n/app_trans.h"
#include "modules/settings/shop_logo.h"
#include "platform/file_system.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/layout.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

constexpr int tileSize = 72;

// Made anew for each call over the settings box, so the card keeps no store of its own.
ShopLogo logos() {
  return ShopLogo(Settings(Services::find<DovraService>().box(boxes::settings)));
}

QString shopId() {
  return Services::find<AuthService>().shopId().value();
}

class ShopLogoCard final : public QWidget {
public:
  explicit ShopLogoCard(UserPrompts& prompts) : prompts_(prompts), logo_(logos().read(shopId())) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(holder_);
    rebuild();
  }

private:
  // Works from the fields alone and must be called after any change to `logo_` or `busy_`, as
  // nothing else refreshes the card.
  void rebuild() {
    QWidget* tile = nullptr;
    QPixmap image;
    // Bytes that don't decode as an image fall to the storefront icon. The buttons below test
    // `logo_` alone, so such a logo can still be changed or removed.
    if (logo_ && image.loadFromData(*logo_)) {
      auto* picture = new QLabel;
      picture->setFixedSize(tileSize, tileSize);
      picture->setAlignment(Qt::AlignCenter);
      // The longer side becomes 72 and the other follows: a 1440 by 720 image is drawn 72 by 36,
      // centred in the square tile.
      picture->setPixmap(image.scaled(tileSize, tileSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
      tile = picture;
    } else {
      tile = ui::iconLabel(ui::Icon::store, tileSize / 2.0, ui::colour::hint);
      tile->setFixedSize(tileSize, tileSize);
    }
    // The logo prints on every invoice, so changing it is the shop's settings to edit; others only see it.
    const bool mayChange = Access::can(permission::settingsEdit);
    // An empty widget stands in for a button that isn't offered, so the row has the same parts in
    // each case.
    QWidget* pick = !mayChange ? new QWidget
                               : ui::Button{.label = logo_ ? "Change logo"_tr : "Add logo"_tr,
                                            .onPress = [this] { choose(QPointer(this)); },
                                            .loading = busy_}
                                     .build();
    QWidget* remove =
        logo_ && mayChange
            ? static_cast<QWidget*>(ui::Button{.label = "Remove"_tr,
                                               .onPress =
                                                   [this] {
                                                     // Asked again on the press, since the permission was
                                                     // read when the card was last built and may have
                                                     // changed.
                                                     if (Access::deny(permission::settingsEdit, prompts_)) {
                                                       return;
                                                     }
                                                     // The card forgets its logo only after the store
                                                     // has; a failed removal leaves the picture as it
                                                     // was.
                                                     if (!tellingFailure(prompts_, [] { logos().remove(shopId()); }))
                                                       return;
                                                     logo_.reset();
                                                     rebuild();
                                                   },
                                               .type = ui::ButtonType::outlined,
                                               .text = QColor(ui::colour::error),
                                               .border = QColor(ui::colour::error)}
                                        .build())
            : new QWidget;
    QLabel* hint = ui::Text{.text = "Shown on your invoices and receipts. PNG or JPG, under 600 KB."_tr,
                            .size = 12.5,
                            .colour = ui::colour::slate}
                       .build();
    hint->setWordWrap(true);
    holder_->setPart(ui::Row{
        tile,
        ui::Column{ui::Text{.text = "Shop logo"_tr, .size = 14.5, .weight = ui::Weight::semiBold}.build(), hint,
                   ui::Row{pick, remove, ui::Stretch{}}.gap(10)}
            .gap(6),
    }
                         .gap(16)
                         .align(Qt::AlignTop)
                         .stretch(1, 1)
                         .build());
  }

  // Static, with the guarded pointer taken by value: the coroutine keeps its own copy, and the
  // card may be destroyed while the file dialog is open. After the `co_await`, the card has to be
  // checked before each use.
  static QCoro::Task<> choose(QPointer<ShopLogoCard> card) {
    if (!card || card->busy_) co_return;
    // Taken before the wait so that messages can still be shown when the card is gone; the prompts
    // must therefore outlive the coroutine.
    UserPrompts& prompts = card->prompts_;
    if (Access::deny(permission::settingsEdit, prompts)) co_return;
    card->busy_ = true;
    card->rebuild();
    try {
      const std::optional<QString> path =
          co_await prompts.chooseFileToOpen({.title = "Shop logo"_tr, .filter = "Images (*.png *.jpg *.jpeg)"_tr});
      // A cancelled dialog gives no path, and then nothing is read, saved or said.
      const QByteArray bytes = path ? FileSystem::system().read(*path) : QByteArray();
      if (path && !bytes.isEmpty()) {
        if (const Result<> saved = logos().save(shopId(), bytes); !saved) {
          prompts.error("Logo not saved"_tr, saved.error().message);
        } else {
          // The save counts even if the card has gone; only its own copy is skipped.
          if (card) card->logo_ = bytes;
          prompts.success("Logo saved"_tr, "It will appear on your invoices."_tr);
        }
      }
    } catch (const std::exception& failure) {
      prompts.error("Logo not saved"_tr, QString::fromUtf8(failure.what()));
    }
    // Reached after success, cancel and exception alike, so the button doesn't stay in its loading
    // state.
    if (!card) co_return;
    card->busy_ = false;
    card->rebuild();
  }

  UserPrompts& prompts_;
  ui::PartHolder* holder_ = new ui::PartHolder;
  std::optional<QByteArray> logo_;
  bool busy_ = false;
};

}  // namespace

// The card keeps `prompts` by reference, so they must outlive it.
QWidget* shopLogoCard(UserPrompts& prompts) {
  return new ShopLogoCard(prompts);
}

}  // namespace kelvaro
