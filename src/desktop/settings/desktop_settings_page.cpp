/*
 * Builds the settings page for a desktop window: one section at a time, picked from a side list
 * when the page is wide and from a row of chips when it is narrow. Showing the page, picking
 * another section and crossing the width limit all end in rebuild(), which drops the current parts
 * and makes new ones from sections(), heading() and body(). Between rebuilds, a change in the
 * shared profile controller or in the receipt settings goes through follow(), which runs the small
 * "keeper" functions the bodies registered and so updates widgets in place. A choice of language
 * or amount format may replace the page itself, so the section to return to is kept outside it.
 */
#include "desktop/settings/desktop_settings_page.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QShowEvent>
#include <QTimer>

#include "core/access/access.h"
#include "core/interaction/failed_writes.h"
#include "core/interaction/user_prompts.h"
#include "core/navigation/module_catalog.h"
#include "core/navigation/routes.h"
#include "core/routing/app_navigator.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "core/settings/app_preferences.h"
#include "core/settings/settings_keys.h"
#include "data/models/shop_model.h"
#include "desktop/settings/invoice_style_picker.h"
#include "desktop/settings/owner_pin_card.h"
#include "desktop/settings/reset_data_screen.h"
#include "desktop/settings/shop_logo_card.h"
#include "desktop/settings/update_card.h"
#include "l10n/app_trans.h"
#include "modules/settings/profile_controller.h"
#include "ui/kit/bound_fields.h"
#include "ui/kit/button.h"
#include "ui/kit/capped_scroll.h"
#include "ui/kit/card.h"
#include "ui/kit/check_row.h"
#include "ui/kit/chip.h"
#include "ui/kit/controls.h"
#include "ui/kit/field.h"
#include "ui/kit/layout.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

// Compared with >=, so a page 900 wide gets the side list and one of 899 gets the chips.
constexpr int wideFrom = 900;
constexpr int navWidth = 250;
constexpr int contentWidth = 860;
// Two module cards fit on a line of contentWidth and a third does not: with the gap of 12, two
// need 652 and three need 984, against 860. The receipt rows work out alike with their gap of 8:
// two need 608, three need 916.
constexpr int moduleCardWidth = 320;
constexpr int receiptRowWidth = 300;
constexpr int resetBoxHeight = 640;

/// The section shown before a change of language or amount format made here rebuilt every page.
QString& sectionAfterRebuild() {
  // One string for the whole process, so it outlives the page that wrote it. displayBody() fills
  // it, and the next page to be constructed takes it and leaves it empty, so it steers one page
  // only.
  static QString section;
  return section;
}

/// A row of the side list: the section's icon and label, tinted while it is the one shown.
class NavRow final : public QAbstractButton {
public:
  // The selected state is fixed for the life of the row. Picking another section does not update
  // the rows; rebuild() replaces them with new ones.
  NavRow(ui::Icon icon, const QString& label, bool selected) : icon_(icon), selected_(selected) {
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  QSize sizeHint() const override { return {navWidth, 44}; }

protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (selected_ || hasFocus()) {
      QPainterPath box;
      box.addRoundedRect(QRectF(rect()).adjusted(0, 2, 0, -2), ui::metric::tileRadius - 2, ui::metric::tileRadius - 2);
      painter.fillPath(box, QColor(selected_ ? ui::colour::lightBlue : ui::colour::hairline));
    }
    // Painting by hand is not mirrored for right-to-left languages, so both places are worked out
    // here. At a width of 250 the icon spans 12 to 36 with the text starting at 48; in
    // right-to-left it spans 210 to 234 and the text runs from 8 to 198, which leaves the same gap
    // of 12.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRectF mark(rtl ? width() - 40 : 12, 0, 24, height());
    const QColor ink(selected_ ? ui::colour::primary : ui::colour::slate);
    ui::paintIcon(painter, mark, icon_, ink, 20);
    painter.setPen(selected_ ? ink : QColor(ui::colour::ink));
    painter.setFont(ui::textFont(13.5, selected_ ? ui::Weight::bold : ui::Weight::medium));
    const QRectF line =
        rtl ? QRectF(8, 0, mark.left() - 20, height()) : QRectF(mark.right() + 12, 0, width(), height());
    // AlignAbsolute keeps Qt from swapping left and right once more in a right-to-left layout,
    // since the side has already been chosen here.
    painter.drawText(line, (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter, text());
  }

private:
  ui::Icon icon_;
  bool selected_;
};

QLabel* paragraph(const QString& text, QRgb colour = ui::colour::slate, qreal size = 13) {
  QLabel* label = ui::Text{.text = text, .size = size, .colour = colour}.build();
  label->setWordWrap(true);
  return label;
}

/// A field of the page: the caption above it, and a grey help line under it where one is given.
QWidget* boundField(const QString& caption, Observable<QString>& model, Qt::InputMethodHints keyboard = Qt::ImhNone,
                    const QString& help = {}, bool leftToRight = false) {
  // The input is given the address of the model, not a copy, so the observable has to live as long
  // as the input does. The callers pass observables of the profile controller, which the page
  // holds.
  QWidget* input =
      ui::BoundText{.label = caption, .model = &model, .keyboard = keyboard, .leftToRight = leftToRight}.build();
  if (help.isEmpty()) return input;
  return ui::Column{input, ui::Text{.text = help, .size = 12, .colour = ui::colour::slate, .oneLine = true}.build()}
      .gap(4)
      .build();
}

}  // namespace

// The order here is the order of the side list and the chips, and the first entry is what
// rebuild() falls back to. Each id must have a matching branch in body(). An owner gets six
// sections, anyone else four. The labels are translated on each call, so a rebuild picks up a new
// language.
std::vector<DesktopSettingsPage::Section> DesktopSettingsPage::sections(bool owner) {
  std::vector<Section> all{
      {u"profile"_s, "Your profile"_tr, "Name, password and owner PIN"_tr, ui::Icon::person},
      {u"shop"_s, "Shop"_tr, "Details, logo and credit limits"_tr, ui::Icon::store},
  };
  if (owner) all.push_back({u"modules"_s, "Modules"_tr, "Switch parts of the app on or off"_tr, ui::Icon::grid});
  all.push_back({u"documents"_s, "Documents"_tr, "What prints on invoices and receipts"_tr, ui::Icon::document});
  all.push_back({u"display"_s, "Display"_tr, "Language and how amounts look"_tr, ui::Icon::tune});
  if (owner) all.push_back({u"data"_s, "Data"_tr, "Backup, sync and reset data"_tr, ui::Icon::layers});
  return all;
}

DesktopSettingsPage::DesktopSettingsPage(AppPreferences& preferences, UserPrompts& prompts, QString section)
    : preferences_(preferences),
      prompts_(prompts),
      profile_(ProfileController::shared(prompts)),
      receipt_(Settings(Services::find<DovraService>().box(boxes::settings))),
      selected_(std::move(section)),
      side_(new QWidget),
      content_(new ui::PartHolder) {
  // A section left behind by a change of language or amount format wins over the one passed in.
  // The exchange empties it in the same step, so later pages open where they are told to.
  if (!sectionAfterRebuild().isEmpty()) selected_ = std::exchange(sectionAfterRebuild(), QString());

  content_->setSpacing(ui::metric::rowGap);
  auto* holder = new QWidget;
  auto* column = new QVBoxLayout(holder);
  column->setContentsMargins(ui::metric::pagePadding, ui::metric::pagePadding, ui::metric::pagePadding,
                             ui::metric::pagePadding);
  content_->setMaximumWidth(contentWidth);
  // As wide as the room up to its cap, at the start of the line.
  auto* line = new QHBoxLayout;
  line->addWidget(content_, 1);
  line->addStretch(0);
  column->addLayout(line);
  column->addStretch();
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setWidget(holder);

  side_->setFixedWidth(navWidth + ui::metric::pagePadding);
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  outer->addWidget(side_);
  outer->addWidget(scroll, 1);
  // rebuild() takes this layout back with a static_cast and uses it without a check, so side_ must
  // have a QVBoxLayout before the page is first shown.
  new QVBoxLayout(side_);

  connections_.push_back(profile_->changed().connect([this] { follow(); }));
  connections_.push_back(receipt_.changed().connect([this] { follow(); }));
  // Only a starting value, as the page may not have its real width yet; resizeEvent() corrects it.
  wide_ = width() >= wideFrom;
  // The parts are made when the page is shown: a hidden page computes nothing, and the counts of the data section
  // walk every record.
}

DesktopSettingsPage::~DesktopSettingsPage() {
  // The connections call follow() through a captured this, and the profile controller is shared
  // and can outlive the page. They go before receipt_ is disposed of, so that nothing from that
  // step reaches a page being taken down.
  connections_.clear();
  receipt_.dispose();
}

void DesktopSettingsPage::select(const QString& section) {
  // Both names are compared because they can differ. When someone who is not the owner opens the
  // page with "modules", selected_ is "modules" while shown_ is "profile"; a tap on the profile
  // entry then still goes through and brings the two into line. Before the first build shown_
  // matches no section, so nothing is skipped.
  if (section == selected_ && section == shown_) return;
  selected_ = section;
  rebuild();
}

void DesktopSettingsPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A spontaneous show comes from the window system, for example when a minimised window is
  // restored. The parts are still there, and building them again would throw away text typed into
  // fields that are not bound to a model.
  if (event->spontaneous()) return;
  // Refreshed before the build, so that the list of sections and the fields start from the
  // controller's current state.
  profile_->refresh();
  rebuild();
}

void DesktopSettingsPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const bool wide = event->size().width() >= wideFrom;
  // Only crossing the limit matters: going from 1000 to 950 changes nothing here, going on to 880
  // does.
  if (wide == wide_) return;
  wide_ = wide;
  // Not from inside the resize: the parts being replaced may be the ones laid out.
  if (std::exchange(rebuildQueued_, true)) return;
  // However often the width crosses the limit before the event loop gets here, one rebuild is
  // queued. If it has crossed back by then, wide_ equals builtWide_ again and the parts stay. With
  // this as the context, the call is dropped when the page is destroyed first.
  QTimer::singleShot(0, this, [this] {
    rebuildQueued_ = false;
    // Showing the page lays it out at its new width and builds it anew already.
    if (isVisible() && wide_ != builtWide_) rebuild();
  });
}

void DesktopSettingsPage::follow() {
  std::erase_if(keepers_, [](const std::function<void()>& keeper) { return !keeper; });
  // Runs over a copy, because a keeper that led to rebuild() would clear keepers_ in the middle of
  // the loop.
  for (const auto& keeper : std::vector(keepers_)) keeper();
}

// Applies the state once at registration, so the caller need not set it first, and again on every
// follow(). The apply function usually holds the widget as a bare pointer; the QPointer beside it
// is what tells that the widget is gone. An apply function should therefore touch no widget other
// than the given part, or one that lives as long.
void DesktopSettingsPage::keep(QWidget* part, std::function<void()> apply) {
  apply();
  keepers_.push_back([part = QPointer(part), apply = std::move(apply)] {
    if (part) apply();
  });
}

void DesktopSettingsPage::rebuild() {
  // The keepers belong to the parts about to be dropped; the bodies made below register their own.
  keepers_.clear();
  const std::vector<Section> visible = sections(profile_->isOwner());
  // A section that is not on offer falls back to the first one, yet selected_ keeps the name asked
  // for. If the profile later turns out to be the owner's, the next rebuild shows the section
  // wanted in the first place.
  const auto found = std::ranges::find(visible, selected_, &Section::id);
  const Section& section = found != visible.end() ? *found : visible.front();
  // Set before the navigation, the chips and the body are made, because these read it to mark the
  // current entry or to remember where to return.
  shown_ = section.id;
  builtWide_ = wide_;

  auto* sideLayout = static_cast<QVBoxLayout*>(side_->layout());
  while (QLayoutItem* item = sideLayout->takeAt(0)) {
    // Deleted later and not at once, since the click that led here may come from one of these very
    // rows, whose handler is still running. takeAt() hands over the layout item but not its
    // widget, so the item is deleted separately.
    if (QWidget* widget = item->widget()) widget->deleteLater();
    delete item;
  }
  side_->setVisible(wide_);
  if (wide_) {
    sideLayout->setContentsMargins(ui::startEndMargins(side_, ui::metric::pagePadding, ui::metric::pagePadding, 0, 0));
    sideLayout->addWidget(navigation(visible));
    sideLayout->addStretch();
  }

  content_->clearParts();
  if (!wide_) {
    auto* chips = new ui::FlowLayout;
    chips->setGap(8);
    // Each handler copies the id, as the list it comes from is a local of this function and is
    // gone by the time of a tap.
    for (const Section& each : visible) {
      ui::ChipView* chip = ui::Chip{.label = each.label,
                                    .selected = each.id == shown_,
                                    .onTap = [this, id = each.id] { select(id); },
                                    .icon = each.icon}
                               .build();
      chips->addWidget(chip);
    }
    auto* row = new QWidget;
    row->setLayout(chips);
    content_->addPart(row);
  }
  content_->addPart(heading(section));
  content_->addPart(body(section.id));
}

QWidget* DesktopSettingsPage::navigation(const std::vector<Section>& visible) const {
  auto* list = new QWidget;
  auto* layout = new QVBoxLayout(list);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  for (const Section& each : visible) {
    auto* row = new NavRow(each.icon, each.label, each.id == shown_);
    // The method is const but the click must call select(), hence the cast. The id is copied
    // because the list belongs to rebuild() and does not outlive it.
    connect(row, &QAbstractButton::clicked, this,
            [page = const_cast<DesktopSettingsPage*>(this), id = each.id] { page->select(id); });
    layout->addWidget(row);
  }
  return list;
}

QWidget* DesktopSettingsPage::heading(const Section& section) const {
  return ui::Row{
      ui::iconTile(section.icon),
      ui::Column{ui::Text{.text = section.label, .size = 20, .weight = ui::Weight::bold, .oneLine = true}.build(),
                 ui::Text{.text = section.hint, .size = 13, .colour = ui::colour::slate, .oneLine = true}.build()}
          .gap(2)}
      .gap(14)
      .stretch(1, 1)
      .build();
}

// An id without a branch gives an empty holder. The branches for "modules" and "data" do not ask
// for the owner themselves: they rely on sections() leaving those ids out for everyone else, and
// on rebuild() passing only ids from that list.
QWidget* DesktopSettingsPage::body(const QString& section) {
  auto* cards = new ui::PartHolder;
  cards->setSpacing(ui::metric::rowGap);
  const bool owner = profile_->isOwner();
  if (section == u"profile") {
    cards->addPart(ui::SectionCard{"Your profile"_tr, profileBody()}.build());
    cards->addPart(ui::SectionCard{"Change password"_tr, passwordBody()}.build());
    if (owner) cards->addPart(ui::SectionCard{"Owner PIN"_tr, ownerPinCard(prompts_)}.build());
  } else if (section == u"shop") {
    // The logo card carries its own title.
    cards->addPart(ui::Card{shopLogoCard(prompts_), 16}.build());
    cards->addPart(ui::SectionCard{"Shop details"_tr, shopBody()}.build());
    if (owner) cards->addPart(ui::SectionCard{"Customer credit limits"_tr, creditLimitBody()}.build());
  } else if (section == u"modules") {
    cards->addPart(ui::SectionCard{"Modules you use"_tr, modulesBody()}.build());
  } else if (section == u"documents") {
    cards->addPart(ui::SectionCard{"Invoice style"_tr, new InvoiceStylePicker(prompts_, false)}.build());
    cards->addPart(ui::SectionCard{"Receipt & invoice fields"_tr, documentsBody()}.build());
    // The card holds nothing but a button to this route, so it appears only for those who can open
    // it.
    if (Access::canOpen(route::settingsReceipt)) {
      cards->addPart(ui::SectionCard{"WhatsApp reminder messages"_tr, remindersBody()}.build());
    }
  } else if (section == u"display") {
    cards->addPart(ui::SectionCard{"Display"_tr, displayBody()}.build());
  } else if (section == u"data") {
    cards->addPart(dataBody());
  }
  return cards;
}

QWidget* DesktopSettingsPage::profileBody() {
  ui::PushButton* save =
      ui::Button{.label = "Save profile"_tr, .onPress = [profile = profile_] { profile->save(); }}.build();
  // Greys the button out while the controller is loading, so a second save cannot be started from
  // it meanwhile. The bare pointer is enough here: keepers_ belongs to the page, which holds the
  // controller. The press handler lives in the button and keeps a shared pointer of its own.
  keep(save, [save, profile = profile_.get()] { save->setEnabled(!profile->isLoading().value()); });
  return ui::Column{boundField("NAME *"_tr, profile_->userName()),
                    boundField("EMAIL *"_tr, profile_->userEmail(), Qt::ImhEmailCharactersOnly,
                               "This is also your app sign-in."_tr, true),
                    boundField("PHONE"_tr, profile_->userPhone(), Qt::ImhDialableCharactersOnly, {}, true),
                    ui::Row{save, ui::Stretch{}}}
      .gap(14)
      .build();
}

QWidget* DesktopSettingsPage::passwordBody() {
  const auto obscured = [](const QString& caption) {
    return ui::TextField{.label = caption, .obscured = true}.build();
  };
  ui::TextInput* current = obscured("CURRENT PASSWORD *"_tr);
  ui::TextInput* next = obscured("NEW PASSWORD *"_tr);
  ui::TextInput* confirm = obscured("CONFIRM NEW PASSWORD *"_tr);
  // The fields may be gone once the change has been answered: the page may have been left meanwhile.
  const auto change = [](std::shared_ptr<ProfileController> profile, UserPrompts* prompts,
                         QPointer<ui::TextInput> current, QPointer<ui::TextInput> next,
                         QPointer<ui::TextInput> confirm) -> QCoro::Task<> {
    // This coroutine captures nothing and takes all it needs as parameters by value, which are
    // copied into its own frame. Captures would live in the lambda object, which goes away with
    // the button while the answer is still awaited.
    if (!current || !next || !confirm) co_return;
    // A mismatch ends here, before the controller is called, and leaves the three fields as typed
    // for correction.
    if (next->edit()->text() != confirm->edit()->text()) {
      prompts->info("Error"_tr, "New password and confirmation do not match."_tr);
      co_return;
    }
    co_await profile->changePassword(current->edit()->text(), next->edit()->text());
    for (const QPointer<ui::TextInput>& field : {current, next, confirm}) {
      if (field) field->edit()->clear();
    }
  };
  ui::PushButton* button = ui::Button{
      .label = "Change password"_tr, .onPress = [this, change, current, next, confirm] {
        // The returned task is not kept: a QCoro task starts at once and runs on without its
        // handle.
        change(profile_, &prompts_, current, next, confirm);
      }}.build();
  keep(button, [button, profile = profile_.get()] { button->setEnabled(!profile->isLoading().value()); });
  return ui::Column{current, next, confirm, ui::Row{button, ui::Stretch{}}}.gap(14).build();
}

QWidget* DesktopSettingsPage::shopBody() {
  if (!profile_->isOwner()) {
    // Anyone but the owner gets plain text read from the stored shop record instead of fields.
    // Without a record, city and phone show a dash. No keeper is registered, so a change to the
    // record appears at the next rebuild.
    const auto orDash = [](const QString& value) { return value.isEmpty() ? u"—"_s : value; };
    const auto shop =
        Services::find<DovraService>().box(boxes::shops).get(Services::find<AuthService>().shopId().value());
    const QString name = shop ? shop->name : QString();
    return ui::Column{
        paragraph("Name: @v1"_tr.trParams({{"v1", name}}), ui::colour::ink),
        paragraph("City: @v"_tr.trParams({{"v", orDash(shop ? shop->city : QString())}}), ui::colour::ink),
        paragraph("Phone: @v"_tr.trParams({{"v", orDash(shop ? shop->phone : QString())}}), ui::colour::ink)}
        .gap(8)
        .build();
  }
  // Calls the same save() as the button in profileBody(), on the one controller to which the
  // fields of both sections are bound.
  ui::PushButton* save =
      ui::Button{.label = "Save shop details"_tr, .onPress = [profile = profile_] { profile->save(); }}.build();
  keep(save, [save, profile = profile_.get()] { save->setEnabled(!profile->isLoading().value()); });
  return ui::Column{boundField("SHOP NAME *"_tr, profile_->shopName()), boundField("CITY"_tr, profile_->shopCity()),
                    boundField("ADDRESS"_tr, profile_->shopAddress()),
                    boundField("PHONE"_tr, profile_->shopPhone(), Qt::ImhDialableCharactersOnly, {}, true),
                    ui::Row{save, ui::Stretch{}}}
      .gap(14)
      .build();
}

QWidget* DesktopSettingsPage::creditLimitBody() {
  // The order must match the tiles below, as the two are joined by index alone: the third tile
  // reports 2, and modes.value(2) is block. In the other direction, a stored mode missing from
  // this list gives -1.
  const QStringList modes{credit_limit_mode::off, credit_limit_mode::warn, credit_limit_mode::block};
  auto* tiles = new ui::RadioTiles(
      {{"Off — never check"_tr, {}},
       {"Warn — show a warning but allow the sale"_tr, {}},
       {"Block — refuse the sale unless overridden"_tr, {}}},
      int(modes.indexOf(profile_->creditLimitMode().value())),
      [this, modes](int index) {
        // A mode that could not be stored is not shown as chosen; the tiles go after their own click.
        if (!profile_->saveCreditLimitMode(modes.value(index))) QTimer::singleShot(0, this, [this] { rebuild(); });
      },
      Qt::Vertical);
  return ui::Column{
      paragraph("What happens when a qist sale would put a customer over the limit set on their page."_tr,
                ui::colour::ink),
      tiles,
      paragraph("A blocked sale can still be recorded by the owner, or by a cashier given the \"Override customer "
                "credit limits\" permission. Cash sales are never blocked."_tr,
                ui::colour::slate, 12)}
      .gap(12)
      .build();
}

QWidget* DesktopSettingsPage::modulesBody() {
  auto* cards = new ui::FlowLayout;
  cards->setGap(12);
  cards->setAlignment(Qt::AlignTop | Qt::AlignLeading);
  // Ticks go to the controller as they are made, and the button under the grid calls
  // saveModules(). The keepers read the state back from the controller, so the boxes show what it
  // holds and not merely what was clicked.
  for (const ModuleInfo& module : moduleCatalog()) {
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    ui::CheckRowView* head = ui::CheckRow{
        .title = module.name,
        .subtitle =
            module.alwaysOn ? "Always on — you would lose the way back to this page"_tr : QString(module.description),
        .enabled = !module.alwaysOn,
        .onToggle = [profile = profile_, key = module.key](bool on) {
          profile->toggleModule(key, on);
        }}.build();
    column->addWidget(head);
    keep(head, [head, profile = profile_.get(), key = module.key] { head->setChecked(profile->moduleOn(key)); });
    if (!module.pages.empty()) column->addWidget(ui::Divider{}.build());
    for (const PageInfo& page : module.pages) {
      ui::CheckRowView* row = ui::CheckRow{
          .title = page.name, .onToggle = [profile = profile_, key = page.key](bool on) {
            profile->togglePage(key, on);
          }}.build();
      row->setContentsMargins(ui::startEndMargins(row, 24, 0, 0, 0));
      column->addWidget(row);
      // A page counts as on only together with its module. With the module off, its row is
      // unticked and disabled even if pageOn() is true; the keeper changes the look alone and
      // writes nothing to the controller, so the row follows pageOn() again once the module is on.
      keep(row, [row, profile = profile_.get(), key = page.key, moduleKey = module.key] {
        const bool moduleOn = profile->moduleOn(moduleKey);
        row->setChecked(moduleOn && profile->pageOn(key));
        row->box()->setEnabled(moduleOn);
      });
    }
    column->addStretch();
    auto* inner = new QWidget;
    inner->setLayout(column);
    ui::CardFrame* card = ui::Card{inner, 14}.build();
    card->setFixedWidth(moduleCardWidth);
    cards->addWidget(card);
  }
  auto* grid = new QWidget;
  grid->setLayout(cards);
  return ui::Column{
      paragraph("Turn off what this shop doesn't do and it stops appearing in the sidebar for everyone. "
                "Switch off a whole module, or just the individual pages under it."_tr,
                ui::colour::ink),
      grid,
      ui::Row{ui::Button{.label = "Save modules"_tr, .onPress = [profile = profile_] { profile->saveModules(); }},
              ui::Stretch{}}}
      .gap(14)
      .build();
}

QWidget* DesktopSettingsPage::documentsBody() {
  // Paired by position with setting::receiptFields, so "IMEI" at index 2 is the caption of
  // receiptFields[2]. The loop is bounded by this array: an entry added, removed or moved in one
  // list needs the same change in the other.
  const std::array<QString, 11> labels{"Brand"_tr,
                                       "Model"_tr,
                                       "IMEI"_tr,
                                       "Condition"_tr,
                                       "Accessories (RAM, storage, what is included)"_tr,
                                       "Buy price (on purchase notes)"_tr,
                                       "Sell price (on sale receipts)"_tr,
                                       "Seller name, phone and CNIC"_tr,
                                       "Buyer name, phone and CNIC"_tr,
                                       "Payment method"_tr,
                                       "QR code"_tr};
  auto* rows = new ui::FlowLayout;
  rows->setGap(8);
  for (size_t i = 0; i < labels.size(); ++i) {
    const QString field = setting::receiptFields[i];
    ui::CheckRowView* row = ui::CheckRow{
        .title = labels[i], .onToggle = [this, field](bool on) {
          // A box whose choice was not stored goes back to what is.
          if (!tellingFailure(prompts_, [&] { receipt_.toggle(field, on); })) follow();
        }}.build();
    row->setMinimumWidth(receiptRowWidth);
    rows->addWidget(row);
    const auto apply = [row, this, field] { row->setChecked(receipt_.shown(field).value()); };
    apply();
    // Does what keep() does, with the first apply() already made above: the QPointer guards the
    // bare row pointer inside apply.
    keepers_.push_back([row = QPointer(row), apply] {
      if (row) apply();
    });
  }
  auto* grid = new QWidget;
  grid->setLayout(rows);
  return ui::Column{paragraph("What appears on the documents you print or share. Everything is shown unless you turn "
                              "it off."_tr,
                              ui::colour::ink),
                    grid}
      .gap(12)
      .build();
}

QWidget* DesktopSettingsPage::remindersBody() {
  return ui::Column{paragraph("Write the reminders your shop sends on WhatsApp in your own words."_tr, ui::colour::ink),
                    ui::Row{ui::Button{.label = "Edit reminder messages"_tr,
                                       .icon = ui::Icon::chat,
                                       .onPress =
                                           [] {
                                             // Without a current navigator the press does nothing.
                                             if (auto* navigator = AppNavigator::maybeCurrent()) {
                                               navigator->push(route::settingsReceipt);
                                             }
                                           },
                                       .type = ui::ButtonType::outlined},
                            ui::Stretch{}}}
      .gap(12)
      .build();
}

QWidget* DesktopSettingsPage::displayBody() {
  // A choice is taken at once and then stored; one whose write fails holds for this run only, and the failure is
  // told. The page is built again in the new way after the tap that made it.
  const auto choose = [this](const std::function<void()>& change) {
    // Noted before the change is made, because the change itself can already construct the new
    // page that reads it.
    sectionAfterRebuild() = shown_;
    if (tellingFailure(prompts_, change)) return;
    // After a failed write the note is withdrawn, so that it cannot redirect some page opened
    // later, and this page rebuilds itself instead. The rebuild waits for the event loop because
    // the tapped tile is among the parts it replaces.
    sectionAfterRebuild().clear();
    QTimer::singleShot(0, this, [this] { rebuild(); });
  };
  // The first tile is the full format and the second the shortened one, both when reading the
  // index and when setting it. The samples show one amount: a lac is 100,000, so 1,250,000 is 12.5
  // Lac.
  auto* amounts = new ui::RadioTiles(
      {{"Full amount"_tr, "PKR 1,250,000"_tr}, {"Lac / Crore"_tr, "PKR 12.5 Lac"_tr}},
      preferences_.amountFormat().value() == AmountFormat::full ? 0 : 1, [this, choose](int index) {
        choose([&] { preferences_.setAmountFormat(index == 0 ? AmountFormat::full : AmountFormat::lacCrore); });
      });
  // Must keep the order of the tiles below: Urdu is at index 1 here and is the second tile. The
  // handler uses the reported index without a check, so there may not be more tiles than
  // languages.
  const std::array languages{Language::english, Language::urdu, Language::romanUrdu};
  auto* language = new ui::RadioTiles(
      {{"English"_tr, "Left to right"_tr},
       {"اردو"_tr, "Right to left"_tr},
       {"Roman Urdu"_tr, "Urdu in English letters"_tr}},
      int(std::ranges::find(languages, AppPreferences::language()) - languages.begin()),
      [this, choose, languages](int index) { choose([&] { preferences_.setLanguage(languages[size_t(index)]); }); });
  const auto title = [](const QString& text) {
    return ui::Text{.text = text, .size = 14.5, .weight = ui::Weight::bold}.build();
  };
  return ui::Column{title("Amounts"_tr),
                    paragraph("Show balances in full, or shortened to K, Lac and Cr. Printed invoices always show the "
                              "full amount."_tr),
                    amounts,
                    ui::Space{8},
                    title("Language"_tr),
                    language}
      .gap(10)
      .build();
}

QWidget* DesktopSettingsPage::dataBody() {
  auto* backup =
      ui::SectionCard{
          "Backup & sync"_tr,
          ui::Column{paragraph("Keep a copy of your data safe and in step across devices."_tr, ui::colour::ink),
                     ui::Row{ui::Button{.label = "Open backup"_tr,
                                        .onPress =
                                            [] {
                                              if (auto* navigator = AppNavigator::maybeCurrent()) {
                                                navigator->push(route::settingsBackup);
                                              }
                                            },
                                        .type = ui::ButtonType::outlined},
                             ui::Stretch{}}}
              .gap(12)}
          .build();
  auto* parts = new ui::PartHolder;
  parts->setSpacing(ui::metric::rowGap);
  parts->addPart(backup);
  parts->addPart(ui::SectionCard{"App updates"_tr, updateCard()}.build());
  // Each rebuild of this section makes a new reset screen, so coming back to the section or
  // crossing the width limit starts it afresh. The cap limits the height it may take within the
  // page.
  auto* reset = new ui::CappedScroll(new ResetDataScreen(prompts_));
  reset->setCap(resetBoxHeight);
  parts->addPart(ui::SectionCard{"Reset data"_tr, reset}.build());
  return parts;
}

}  // namespace kelvaro
