/*
 * Builds the quick links tab and the dialog that edits it. Sidebar pages open to the user come
 * from `candidates`, and `shown` narrows them to the stored links for `grid`. The dialog offers
 * the same candidates, but a tap in it changes only the service's list; the tiles are redrawn when
 * `layoutChanged` comes back. The service and the prompts are held by reference, so both must
 * outlive the widgets made here.
 */
#include "desktop/dashboard/quick_links.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include "core/interaction/failed_writes.h"
#include "core/interaction/user_prompts.h"
#include "core/navigation/nav_items.h"
#include "core/routing/app_navigator.h"
#include "desktop/dashboard/dashboard_service.h"
#include "l10n/app_trans.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/empty_state.h"
#include "ui/kit/figure_card.h"
#include "ui/kit/layout.h"
#include "ui/kit/link_tile.h"
#include "ui/kit/share_bar.h"
#include "ui/kit/text.h"
#include "ui/kit/window_size.h"
#include "ui/theme/theme.h"

namespace kelvaro::quick_links {

using namespace Qt::StringLiterals;
using namespace ui;

// Each bound belongs to the wider class: 639 px gives 3 columns, 640 gives 4, 999 still 4 and 1000
// gives 6.
int columnsFor(int windowWidth) {
  if (windowWidth < window_size::phoneBelow) return 3;
  return windowWidth < window_size::tabletBelow ? 4 : 6;
}

std::vector<const NavLeaf*> candidates(const ShopModel* shop) {
  return NavItems::visibleLeaves(NavAudience::current(), shop);
}

// Walking the leaves rather than the links has three effects: the tiles keep the sidebar's order
// whatever order they were picked in, a link stored twice gives one tile, and a stored link to a
// page the user may not open now is skipped without being removed from the list.
std::vector<const NavLeaf*> shown(const std::vector<const NavLeaf*>& leaves, const QStringList& links) {
  std::vector<const NavLeaf*> kept;
  for (const NavLeaf* leaf : leaves) {
    if (links.contains(leaf->path)) kept.push_back(leaf);
  }
  return kept;
}

QWidget* grid(const std::vector<const NavLeaf*>& leaves, int columns, UserPrompts& prompts) {
  if (leaves.empty()) {
    return Card{EmptyState{.icon = Icon::grid,
                           .title = "No quick links yet"_tr,
                           .message = "Pick your everyday shortcuts — Khata, Sale, Quotations, whatever you reach "
                                      "for first."_tr,
                           .action = Button{.label = "Add quick links"_tr,
                                            .onPress =
                                                [&prompts] {
                                                  prompts.info("Add quick links"_tr,
                                                               "Tap Customize above to pick your shortcuts."_tr);
                                                }}}}
        .build();
  }
  auto* tiles = new QWidget;
  auto* flow = new FlowLayout(tiles);
  flow->setContentsMargins({});
  flow->setGap(16);
  // The layout's own argument is ignored: the column count was settled by the caller, so a new
  // count needs a new grid or another call here.
  flow->setColumns([columns](int) { return columns; });
  for (const NavLeaf* leaf : leaves) {
    // The path is copied into the press handler, so the tile does not reach back to its leaf when
    // pressed.
    flow->addWidget(new LinkTile(leaf->path, QString(leaf->icon), leaf->labelKey.tr(), LinkTile::Look::large, false,
                                 [path = leaf->path] { AppNavigator::current().push(path); }));
  }
  return tiles;
}

void showCustomizeDialog(QWidget* over, DashboardService& service, const ShopModel* shop, UserPrompts& prompts) {
  const std::vector<const NavLeaf*> leaves = candidates(shop);
  // Lives on the heap and deletes itself on closing, since `open` below returns at once and the
  // dialog outlasts this function. The lambdas that run later therefore capture their locals by
  // value.
  auto* dialog = new QDialog(over->window());
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setModal(true);
  dialog->setWindowTitle("Customize Quick Links"_tr);
  const QSize room(window_size::dialogContentWidth(over, 620), window_size::dialogContentHeight(over, 640));
  dialog->setMaximumSize(room);

  auto* picker = new QWidget;
  auto* flow = new FlowLayout(picker);
  flow->setContentsMargins(24, 20, 24, 20);
  flow->setGap(14);
  auto* count = Text{.text = {}, .colour = colour::slate}.build();
  // Makes the tiles anew from the stored list instead of flipping the one that was tapped, so what
  // is ticked always matches what is stored. The candidates are a copy taken at opening, so a
  // change of rights meanwhile does not alter them.
  const auto refresh = [&service, &prompts, picker, flow, count, leaves] {
    while (QLayoutItem* item = flow->takeAt(0)) {
      // Taking an item out of a layout deletes neither the item nor its widget, so both are
      // deleted here; otherwise the old tiles would stay in the picker under the new ones.
      delete item->widget();
      delete item;
    }
    const QStringList& links = service.layout().quickLinks();
    for (const NavLeaf* leaf : leaves) {
      flow->addWidget(new LinkTile(leaf->path, QString(leaf->icon), leaf->labelKey.tr(), LinkTile::Look::picker,
                                   links.contains(leaf->path), [&service, &prompts, path = leaf->path] {
                                     tellingFailure(prompts, [&] { service.toggleQuickLink(path); });
                                   }));
    }
    count->setText("@v1 selected"_tr.trParams({{"v1", qint64(links.size())}}));
    picker->updateGeometry();
  };
  refresh();
  // The tiles follow every change of the list, also one made by a tap on them, once that tap is over.
  auto connection =
      std::make_shared<Connection>(service.layoutChanged().connect([dialog = QPointer<QDialog>(dialog), refresh] {
        // Queued because `refresh` deletes the tile whose press handler may still be running. With
        // the dialog as context, a call still waiting when the dialog goes is dropped.
        if (dialog) QMetaObject::invokeMethod(dialog, refresh, Qt::QueuedConnection);
      }));
  // The connection is shared so that this handler can still reach it after the function has
  // returned. Cutting it here keeps the service from holding a slot for each dialog ever opened.
  QObject::connect(dialog, &QObject::destroyed, [connection] { connection->disconnect(); });

  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(picker);

  auto* close =
      Button{.label = {}, .icon = Icon::close, .onPress = [dialog] { dialog->reject(); }, .type = ButtonType::text}
          .build();
  close->setToolTip("Close"_tr);
  close->setAccessibleName("Close"_tr);
  auto* badge = Text{.text = QString(QChar(char16_t(Icon::grid))), .colour = colour::onPrimary}.build();
  badge->setFont(iconFont(24));
  badge->setAlignment(Qt::AlignCenter);
  auto* head = HeroCard{badge, 0}.build();
  head->setFixedSize(48, 48);
  auto* header = Row{head, Space{2},
                     Column{Text{.text = "Customize Quick Links"_tr, .size = 19, .weight = Weight::extraBold},
                            Text{.text = "Tap the shortcuts you use most — they'll show up right on your dashboard."_tr,
                                 .size = 13,
                                 .colour = colour::slate}}
                         .gap(4),
                     close}
                     .stretch(2, 1)
                     .build();
  header->setContentsMargins(24, 20, 16, 16);
  auto* done = Button{.label = "Done"_tr, .onPress = [dialog] { dialog->accept(); }}.build();
  auto* footer = Row{count, Stretch{}, done}.build();
  footer->setContentsMargins(16, 16, 16, 16);
  const auto divider = [] { return new ShareBar(0, colour::hairline, 1, colour::hairline); };

  auto* layout = new QVBoxLayout(dialog);
  layout->setContentsMargins({});
  layout->setSpacing(0);
  layout->addWidget(header);
  layout->addWidget(divider());
  layout->addWidget(scroll, 1);
  layout->addWidget(divider());
  layout->addWidget(footer);

  // As tall as its tiles need, up to the room the window leaves; once they scroll, the bar takes the place of the
  // margin at their end, so that as many tiles stand in a line as without it.
  const int width = room.width();
  // Parts with wrapping text are measured at the dialog's real width; their plain size hint could
  // assume another width and give the wrong number of lines.
  const auto heightAt = [width](const QWidget* part) {
    return part->hasHeightForWidth() ? part->heightForWidth(width) : part->sizeHint().height();
  };
  // The 2 is for the two dividers, one pixel each.
  const int chrome = heightAt(header) + heightAt(footer) + 2;
  int tilesHeight = picker->heightForWidth(width);
  // With a room of 620 by 640, chrome of 150 and tiles of 600, the 750 needed does not fit. A bar
  // 10 wide then cuts the right margin from 24 to 14, and the tiles are measured at 610: 610 - 24
  // - 14 leaves 572, the same as 620 - 24 - 24. A bar wider than 24 leaves a margin of 0, never a
  // negative one.
  if (chrome + tilesHeight > room.height()) {
    const int bar = scroll->verticalScrollBar()->sizeHint().width();
    flow->setContentsMargins(24, 20, std::max(0, 24 - bar), 20);
    tilesHeight = picker->heightForWidth(width - bar);
  }
  // Sized before it is centred, because centring depends on the final size.
  dialog->resize(width, std::min(chrome + tilesHeight, room.height()));
  dialog->open();
  window_size::centreInWindow(*dialog, over);
  done->setFocus();
}

}  // namespace kelvaro::quick_links
