/*
 * Lets a shop add, rename and delete its own names of one catalogue kind, beside the built-in
 * ones. Each action goes through `CatalogLists` and then `refresh`, which reads the names again
 * and rebuilds the chips, so the panel keeps no list of its own. Renaming and deleting wait for an
 * answer in a coroutine and check that the panel still exists before they touch it.
 */
#include "ui/products/catalog_list_panel.h"

#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>

#include "core/interaction/failed_writes.h"
#include "core/interaction/user_prompts.h"
#include "l10n/app_trans.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/chip.h"
#include "ui/kit/field.h"
#include "ui/kit/layout.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

using namespace Qt::StringLiterals;

namespace {

/// What the panel calls a name of its kind, after "Add a".
AppTrans labelOf(CatalogKind kind) {
  // No default case, so a compiler that warns about unhandled enumerators can point out a new
  // kind. The return after the switch covers a value that matches none of them.
  switch (kind) {
    case CatalogKind::brand:
      return "brand"_tr;
    case CatalogKind::category:
      return "category"_tr;
    case CatalogKind::unit:
      return "unit"_tr;
    case CatalogKind::color:
      return "colour"_tr;
    case CatalogKind::phoneCategory:
      return "phone category"_tr;
    case CatalogKind::expense:
      return "expense category"_tr;
  }
  return "category"_tr;
}

}  // namespace

CatalogListPanel::CatalogListPanel(DovraService& store, SyncTrigger& sync, UserPrompts& prompts, QString shopId,
                                   CatalogKind kind, QWidget* parent)
    : QWidget(parent), store_(store), sync_(sync), prompts_(prompts), shopId_(std::move(shopId)), kind_(kind) {
  // The two texts are translated separately and joined, as in "Add a brand".
  auto* field = TextField{.label = "Add a"_tr.tr() + u' ' + labelOf(kind_).tr()}.build();
  typed_ = field->edit();
  QObject::connect(typed_, &QLineEdit::returnPressed, this, [this] { add(); });
  auto* chips = new QWidget;
  // Only what is in this layout is replaced on a refresh. The field stays outside it, so a refresh
  // doesn't disturb what is being typed.
  chips_ = new QVBoxLayout(chips);
  chips_->setContentsMargins({});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins({});
  layout->addWidget(Card{
      Column{Text{.text = "The usual ones are already here. Add your own — you can rename or delete those any time."_tr,
                  .colour = colour::slate},
             Row{field, Button{.label = "Add"_tr, .icon = Icon::add, .onPress = [this] { add(); }}}
                 .align(Qt::AlignBottom)
                 .stretch(0, 1),
             chips}}.build());
  refresh();
}

void CatalogListPanel::add() {
  if (const auto added =
          refusingFailure([&] { return CatalogLists::add(store_, sync_, shopId_, kind_, typed_->text()); });
      !added) {
    // The typed text stays in the field after a refusal, so that it can be corrected; it is
    // cleared only once the name is saved.
    prompts_.error(added.error().message);
    return;
  }
  typed_->clear();
  refresh();
}

void CatalogListPanel::rename(const CatalogItem& item) {
  if (!item.id) return;
  // The item is passed by value because the caller's copy belongs to a chip's handler, which a
  // refresh during the wait would destroy. The panel is held by a `QPointer` for the same wait.
  [](QPointer<CatalogListPanel> panel, CatalogItem item) -> QCoro::Task<> {
    QPointer dialog =
        new DialogFrame({.title = "Rename"_tr, .confirmLabel = "Save"_tr, .cancelLabel = "Cancel"_tr}, panel->window());
    auto* name = TextField{.text = item.name}.build();
    // Enter in the field accepts the dialog, just as the "Save" button does.
    QObject::connect(name->edit(), &QLineEdit::returnPressed, dialog.data(), &QDialog::accept);
    dialog->setBody(name);
    dialog->open();
    name->edit()->setFocus();
    const int answer = co_await qCoro(dialog.data(), &QDialog::finished);
    // The text is read before the dialog is let go. The dialog may itself have gone during the
    // wait, in which case the field went with it and the text counts as empty.
    const QString typed = dialog ? name->edit()->text() : QString();
    if (dialog) dialog->deleteLater();
    if (answer != QDialog::Accepted || !panel) co_return;
    if (const auto renamed =
            refusingFailure([&] { return CatalogLists::rename(panel->store_, panel->sync_, *item.id, typed); });
        !renamed) {
      panel->prompts_.error(renamed.error().message);
    }
    // Runs after a refusal too, so that the chips show what is stored.
    panel->refresh();
  }(this, item);
}

void CatalogListPanel::remove(const CatalogItem& item) {
  if (!item.id) return;
  [](QPointer<CatalogListPanel> panel, CatalogItem item) -> QCoro::Task<> {
    UserPrompts& prompts = panel->prompts_;
    const bool yes = co_await prompts.confirm(
        {.title = "Delete @v1?"_tr.trParams({{"v1", item.name}}),
         .message = "Items already saved with this name keep it. It just stops being offered."_tr,
         .confirmLabel = "Delete"_tr,
         .destructive = true});
    // Checked after the wait and before the panel's members are used: the answer may come when the
    // panel has already gone.
    if (!yes || !panel) co_return;
    tellingFailure(panel->prompts_, [&] { CatalogLists::remove(panel->store_, panel->sync_, *item.id); });
    panel->refresh();
  }(this, item);
}

void CatalogListPanel::refresh() {
  // `takeAt` hands over the layout item but not its widget, so each is disposed of on its own. The
  // widget is hidden at once, as `deleteLater` leaves it alive until control returns to the event
  // loop; a chip whose handler is still running is thus not destroyed under it.
  while (QLayoutItem* old = chips_->takeAt(0)) {
    if (QWidget* widget = old->widget()) {
      widget->hide();
      widget->deleteLater();
    }
    delete old;
  }
  auto* line = new QWidget;
  auto* flow = new FlowLayout(line);
  flow->setContentsMargins(0, 0, 0, 0);
  flow->setGap(8);
  qint64 builtIn = 0;
  qint64 own = 0;
  for (const CatalogItem& item : CatalogLists::items(store_, shopId_, kind_)) {
    // Built-in names get a lock and no handlers, so they can be neither renamed nor deleted from
    // here.
    if (!item.isOwn()) {
      ++builtIn;
      flow->addWidget(Chip{.label = item.name, .icon = Icon::lock}.build());
      continue;
    }
    ++own;
    // Each handler keeps its own copy of the item, since the loop's reference ends with this pass.
    // A tap renames and the chip's remove mark deletes.
    flow->addWidget(Chip{.label = item.name,
                         .onTap = [this, item] { rename(item); },
                         .background = QColor(colour::lightBlue),
                         .text = QColor(colour::primary),
                         .onRemove = [this, item] { remove(item); }}
                        .build());
  }
  chips_->addWidget(line);
  // Counted in the loop above, so the line always matches the chips: eight locked and two own
  // names read "Built-in: 8 · Your own: 2".
  chips_->addWidget(Text{.text = "Built-in"_tr.tr() + u": "_s + QString::number(builtIn) + u" · "_s +
                                 "Your own"_tr.tr() + u": "_s + QString::number(own),
                         .size = 12,
                         .colour = colour::slate}
                        .build());
}

}  // namespace kelvaro::ui
