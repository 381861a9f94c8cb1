#include "desktop/sales/till_page.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QShortcut>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <algorithm>
#include <utility>

#include <QCoro/QCoroTask>

#include "core/format/pkr_formatter.h"
#include "core/interaction/failed_writes.h"
#include "core/interaction/user_prompts.h"
#include "core/services/dovra_service.h"
#include "core/services/store_boxes.h"
#include "core/util/time_slices.h"
#include "desktop/app/app_documents.h"
#include "desktop/sales/sale_complete_dialog.h"
#include "desktop/sales/till_catalogue.h"
#include "desktop/sales/trade_in_dialog.h"
#include "l10n/app_localizer.h"
#include "l10n/app_trans.h"
#include "modules/khata/pos_controller.h"
#include "modules/khata/till_numbers.h"
#include "platform/code_scanner.h"
#include "ui/documents/document_openers.h"
#include "ui/feedback/bottom_sheet.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/fields/guarantor_fields.h"
#include "ui/fields/qist_block.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/cash_change.h"
#include "ui/kit/chip.h"
#include "ui/kit/field.h"
#include "ui/kit/header.h"
#include "ui/kit/layout.h"
#include "ui/kit/number_input.h"
#include "ui/kit/responsive_row.h"
#include "ui/kit/scan_buttons.h"
#include "ui/kit/shell_scope.h"
#include "ui/kit/suggest_field.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;
using namespace ui;

namespace {

/// The first width of the page at which the bill stands beside the stock.
constexpr int wideFrom = 900;
/// The first width of the page at which the warranty and sold-by chips stand in the top bar, not in the bill.
constexpr int chipsOnTopFrom = 1210;
/// The least the sold-by chip keeps of its name in the bill.
constexpr int soldByLeast = 110;
/// The widest the scan field grows beside the sale extras.
constexpr int scanWidest = 520;
constexpr auto noticeTime = std::chrono::seconds(2);
/// The empty bill's message stands in this much height, and gives way to no less than the first.
constexpr int emptyBillLeast = 110;
constexpr int emptyBillMost = 170;

/// The share of the window's height that the narrow page's bill sheet takes.
constexpr qreal sheetShare = 0.96;

/// Writes `text` into `edit` unless the cashier is typing in that very input.
void follow(QLineEdit* edit, const QString& text) {
  if (!edit->hasFocus() && edit->text() != text) edit->setText(text);
}

/// An adjustment input shows "0" as empty, and takes the model's value only when it stores something else.
void followAdjustment(QLineEdit* edit, const QString& value) {
  const QString stored = edit->text().isEmpty() ? u"0"_s : edit->text();
  if (!edit->hasFocus() && stored != value) edit->setText(value == u"0"_s ? QString() : value);
}

/// The number of phones and the pieces of every product line.
qint64 itemCount(const PosBill& bill) {
  qint64 count = qint64(bill.cart.size());
  for (const PosAccessoryLine& line : bill.accessories) count += line.qty();
  return count;
}

/// Money on the bill: to the rupee, whatever the amount format.
QString pkr(Rupees amount) {
  return u"PKR "_s + PkrFormatter::grouped(amount);
}

/// A pill of the till: a tick before the label while it is on.
QWidget* pill(QString label, bool on, std::function<void()> onTap) {
  return Chip{
      .label = std::move(label), .selected = on, .onTap = std::move(onTap), .icon = on ? Icon::check : Icon::none}
      .build();
}

/// Keeps `now` as what was last shown; true when it differs from what was.
bool remember(QStringList& shown, QStringList now) {
  if (shown == now) return false;
  shown = std::move(now);
  return true;
}

/// Whether an adjustment as typed reads as a number above 0.
bool aboveZero(const QString& text) {
  const std::optional<TypedDecimal> value = parseDecimal(text);
  return value && value->units > 0;
}

/// What the bill's inputs take: whole rupees, whole pieces, and the adjustments as decimals.
const NumberFormat money{.digits = 12};
const NumberFormat pieces{.digits = 6};
const NumberFormat adjustment{.decimal = true, .digits = 12};

QLineEdit* amountEdit(const QString& hint, const NumberFormat& format) {
  auto* edit = bareLineEdit();
  edit->setPlaceholderText(hint);
  takeNumbers(edit, format);
  return edit;
}

/// A part that shows and hides as the cashier types keeps its room while hidden.
void keepRoomWhenHidden(QWidget* widget) {
  QSizePolicy policy = widget->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  widget->setSizePolicy(policy);
}

/// The widgets under `widget` that take the focus by Tab, in the order their layouts show them; a window of its own
/// is left out, and so is what was hidden, lies inside a stop or under one of `walked`.
void tabStopsIn(QWidget* widget, std::vector<QPointer<QWidget>>& stops, const std::vector<QWidget*>& walked = {}) {
  if (widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide)) return;
  if (std::ranges::find(walked, widget) != walked.end()) return;
  if (auto* scroll = qobject_cast<QScrollArea*>(widget)) {
    if (scroll->widget()) tabStopsIn(scroll->widget(), stops, walked);
    return;
  }
  if (widget->focusPolicy() & Qt::TabFocus && !widget->focusProxy()) {
    stops.emplace_back(widget);
    return;
  }
  std::vector<QWidget*> seen;
  const std::function<void(QLayout*)> walk = [&](QLayout* layout) {
    for (int i = 0; i < layout->count(); ++i) {
      QLayoutItem* item = layout->itemAt(i);
      if (QWidget* child = item->widget()) {
        seen.push_back(child);
        if (!child->isWindow()) tabStopsIn(child, stops, walked);
      } else if (QLayout* inner = item->layout()) {
        walk(inner);
      }
    }
  };
  if (widget->layout()) walk(widget->layout());
  // What stands outside the layout, as a scroll area's parts, comes after it.
  for (QObject* object : widget->children()) {
    auto* child = qobject_cast<QWidget*>(object);
    if (child && !child->isWindow() && std::ranges::find(seen, child) == seen.end()) tabStopsIn(child, stops, walked);
  }
}

/// Whether `widget` or one of its parents up to `root` was hidden on purpose.
bool hiddenWithin(const QWidget* widget, const QWidget* root) {
  for (; widget && widget != root; widget = widget->parentWidget()) {
    if (widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide)) return true;
  }
  return false;
}

QString phoneName(const PhoneRecord& phone) {
  return (phone.brand + u' ' + phone.model).trimmed();
}

}  // namespace

/// The inputs of one bill line and the row that holds them.
struct DesktopPosPage::LineInputs {
  QWidget* row = nullptr;
  QLabel* name = nullptr;
  /// The IMEI of a phone, the stock of a product.
  QLabel* detail = nullptr;
  /// "Below cost" under a phone, the line's amount under a product.
  QLabel* note = nullptr;
  QLineEdit* qty = nullptr;
  QLineEdit* price = nullptr;
  FieldBox* qtyBox = nullptr;
  FieldBox* priceBox = nullptr;
};

DesktopPosPage::DesktopPosPage(std::unique_ptr<PosController> till, DovraService& dovra, const InvoiceBook& invoices,
                               UserPrompts& prompts, PaymentAccountField::Sources accounts, QWidget* parent)
    : QWidget(parent),
      till_(std::move(till)),
      dovra_(dovra),
      invoices_(invoices),
      prompts_(prompts),
      accounts_(std::move(accounts)) {
  salesmen_ = till_->salesmanCandidates();
  auto* top = topBar();
  work_ = new QHBoxLayout;
  work_->setContentsMargins(16, 0, 16, 0);
  work_->setSpacing(16);
  catalogue_ = new TillCatalogue(*till_, [this] { scan_->setFocus(); });
  catalogue_->onUpFromCards([this] { scan_->setFocus(Qt::OtherFocusReason); });
  work_->addWidget(catalogue_, 1);
  work_->addWidget(billPanel(), 0);
  billSummary_ = Text{.text = {}, .size = 12.5, .colour = colour::slate}.build();
  billPayable_ = Text{.text = {}, .size = 20, .weight = Weight::extraBold}.build();
  auto* openBill = Button{.label = "Open bill"_tr, .icon = Icon::cart, .onPress = [this] { openBillSheet(); }}.build();
  openBill->setToolTip("Open the bill (F4)"_tr);
  billBar_ = Row{Column{billSummary_, billPayable_}.gap(0), Stretch{}, openBill}.build();
  billBar_->setContentsMargins(16, 0, 16, 0);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 16);
  layout->setSpacing(12);
  head_ = new PartHolder;
  head_->hide();
  layout->addWidget(head_);
  layout->addWidget(top);
  layout->addLayout(work_, 1);
  layout->addWidget(billBar_);

  connections_.push_back(till_->billChanged().connect([this] {
    refreshBill();
    catalogue_->repaintCards();
  }));
  connections_.push_back(till_->catalogueChanged().connect([this] {
    catalogue_->refresh();
    queueTabOrder();
  }));
  connections_.push_back(buyerName_.changed().connect([this] {
    if (buyerName_.value() != till_->bill().buyerName) till_->setText(PosInput::buyerName, buyerName_.value());
  }));
  refreshBill();
  addShortcuts(this);
  ui::focusOncePlaced(scan_);
}

void DesktopPosPage::addShortcuts(QWidget* within) {
  const auto bind = [this, within](Qt::Key key, std::function<void()> run) {
    auto* shortcut = new QShortcut(QKeySequence(key), within);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(shortcut, &QShortcut::activated, this, std::move(run));
  };
  bind(Qt::Key_F2, [this] {
    // From the bill's sheet, the scan is on the page under it.
    closeBillSheet();
    scan_->setFocus(Qt::ShortcutFocusReason);
    scan_->selectAll();
  });
  bind(Qt::Key_F4, [this] { goToBill(); });
  bind(Qt::Key_F9, [this] { payByKey(); });
}

void DesktopPosPage::goToBill() {
  if (narrow_ && !sheet_) {
    openBillSheet();
    return;
  }
  std::vector<QPointer<QWidget>> stops;
  for (QWidget* part : tabParts()) {
    if (part != scanBox_ && part != billBar_ && part && !hiddenWithin(part, window())) tabStopsIn(part, stops);
    if (!stops.empty()) break;
  }
  if (!stops.empty()) stops.front()->setFocus(Qt::ShortcutFocusReason);
}

DesktopPosPage::~DesktopPosPage() {
  *alive_ = false;
  // The open sheet goes with the page and holds the bill: nothing is to be put back.
  if (sheet_) QObject::disconnect(sheet_, nullptr, this, nullptr);
}

QWidget* DesktopPosPage::topBar() {
  const QString hint = "Scan a barcode or IMEI — or search phones and accessories"_tr;
  scan_ = bareLineEdit();
  scan_->setPlaceholderText(hint);
  scan_->setAccessibleName(hint);
  scan_->setToolTip("Scan or search (F2)"_tr);
  scan_->setObjectName(u"tillScan"_s);
  // A camera scanner, where the system has one, fills the field and submits it; a reader that types needs nothing.
  const bool camera = CodeScanner::current().canScan(ScanKind::code);
  scanBox_ = new FieldBox(scan_, camera ? Icon::none : Icon::scan);
  if (camera) {
    scanBox_->addLeadingWidget(scanCodeButton([this](const QString& code) {
      scan_->setText(code);
      till_->setSearch(code);
      submitScan();
    }));
  }
  QObject::connect(scan_, &QLineEdit::textEdited, this, [this](const QString& text) { till_->setSearch(text); });
  QObject::connect(scan_, &QLineEdit::returnPressed, this, [this] { submitScan(); });
  // Down goes on from the search into what it found.
  onKey(scan_, Qt::Key_Down, [this] { return catalogue_->focusCards(); });
  noticeText_ = Text{.text = {}, .size = 12.5, .weight = Weight::semiBold, .colour = colour::success}.build();
  notice_ = Row{iconLabel(Icon::checkCircle, 16, colour::success), noticeText_}.gap(4).build();
  notice_->hide();
  scanBox_->addTrailingWidget(notice_);
  clearScan_ = scanBox_->addTrailing(Icon::close, "Clear"_tr, [this] {
    scan_->clear();
    till_->setSearch({});
    scan_->setFocus();
  });
  noticeTimer_ = new QTimer(notice_);
  noticeTimer_->setSingleShot(true);
  QObject::connect(noticeTimer_, &QTimer::timeout, notice_, [this] {
    notice_->hide();
    showScanSuffix();
  });
  QObject::connect(scan_, &QLineEdit::textChanged, this, [this] { showScanSuffix(); });
  showScanSuffix();

  topChips_ = new PartHolder;
  const auto [buyer, phone] = buyerFields();
  QWidget* wholesale = wholesalePill();
  // Rooms of a set width that go with the parts beside them; a layout's spacing would be the same everywhere.
  const auto room = [](int pixels) {
    auto* gap = new QWidget;
    gap->setFixedWidth(pixels);
    return gap;
  };
  QWidget* afterScan = room(14);
  QWidget* afterName = room(8);
  QWidget* afterPhone = room(10);
  QWidget* afterPill = room(6);
  QWidget* afterHolds = room(6);
  topNarrowRoom_ = room(12);
  // The chips, when they stand here, keep the pill's distance.
  topChips_->setContentsMargins(startEndMargins(topChips_, 0, 0, 6, 0));
  holds_ = Button{.label = {},
                  .icon = Icon::inbox,
                  .onPress = [this] { showHolds(); },
                  .type = ButtonType::outlined,
                  .height = 44}
               .build();
  holds_->setToolTip("Held sales"_tr);
  holds_->setFixedWidth(metric::controlHeight + 12);
  topClear_ = clearButton();
  topExtras_ = {afterScan, buyer, afterName, phone, afterPhone, wholesale, afterPill, afterHolds};
  topBuyer_ = {buyer, phone};
  // The scan field, the buyer's name and the phone share the room the rest leaves, 4 to 3 to 2.
  auto* bar = Row{scanBox_,  afterScan, buyer,          afterName, phone,      afterPhone, topChips_,
                  wholesale, afterPill, topNarrowRoom_, holds_,    afterHolds, topClear_}
                  .gap(0)
                  .stretch(0, 4)
                  .stretch(2, 3)
                  .stretch(4, 2)
                  .build();
  bar->setContentsMargins(16, 12, 16, 0);
  return bar;
}

void DesktopPosPage::showScanSuffix() {
  // The notice of the last scan stands where the clear button would.
  clearScan_->setVisible(!notice_->isVisibleTo(scanBox_) && !scan_->text().isEmpty());
}

DesktopPosPage::BuyerFields DesktopPosPage::buyerFields() {
  // Each of the two name fields keeps the people it offered itself, row for row with its list.
  auto offered = std::make_shared<std::vector<LedgerPerson>>();
  auto* buyer = new SuggestInput({
      .hint = "Buyer name (optional)"_tr,
      .model = &buyerName_,
      .suggestions =
          [this, offered](const QString& typed) {
            *offered = till_->buyerSuggestionsFor(typed);
            std::vector<Suggestion> shown;
            for (const LedgerPerson& person : *offered)
              shown.push_back({.text = person.name(), .detail = person.phone().value_or(QString())});
            return shown;
          },
      .onPick =
          [this, offered](int index) {
            if (index >= 0 && size_t(index) < offered->size()) till_->applyBuyerSuggestion((*offered)[size_t(index)]);
          },
      .noMatches = "No matches — keep typing to add a new buyer."_tr,
      .popupWidth = 300,
      // The cashier passes through the field on the way to the phone or the payment: the list of people opens when
      // a name is typed, or asked for by Down or the arrow.
      .openOnFocus = false,
  });
  auto* phone = TextField{.hint = "Phone"_tr}.build();
  phone->edit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  QObject::connect(phone->edit(), &QLineEdit::textEdited, this,
                   [this](const QString& text) { till_->setText(PosInput::buyerPhone, text); });
  connections_.push_back(till_->billChanged().connect([this, number = phone->edit()] {
    buyerName_.set(till_->bill().buyerName);
    follow(number, till_->bill().buyerPhone);
  }));
  for (QWidget* field : {static_cast<QWidget*>(buyer), static_cast<QWidget*>(phone)}) {
    // What each asks for would otherwise come first, and the shares only after.
    field->setSizePolicy(QSizePolicy::Ignored, field->sizePolicy().verticalPolicy());
    field->setMinimumWidth(field->minimumSizeHint().width());
  }
  return {.name = buyer, .phone = phone};
}

QWidget* DesktopPosPage::wholesalePill() {
  auto* wholesale = new PartHolder;
  wholesalePills_.push_back(wholesale);
  return wholesale;
}

PushButton* DesktopPosPage::clearButton() {
  auto* clear = Button{.icon = Icon::trash,
                       .onPress =
                           [this] {
                             till_->reset();
                             scan_->setFocus();
                           },
                       .type = ButtonType::outlined,
                       .height = 44}
                    .build();
  clear->setToolTip("Clear the bill"_tr);
  clear->setFixedWidth(metric::controlHeight + 12);
  clearButtons_.push_back(clear);
  return clear;
}

QWidget* DesktopPosPage::saleChips(bool oneLine) {
  const PosBill& bill = till_->bill();
  auto* warranty = Chip{.label = bill.warrantyDays < 1 ? "Warranty"_tr.tr() : warrantyLabel(bill.warrantyDays),
                        .selected = bill.warrantyDays >= 1,
                        .icon = Icon::checkCircle}
                       .build();
  warranty->setToolTip("Warranty"_tr);
  QObject::connect(warranty, &QAbstractButton::clicked, this, [this, warranty] { chooseWarranty(warranty); });
  // Without anyone to choose the chip takes no room.
  if (salesmen_.isEmpty()) return Flow{warranty}.gap(6).build();
  const QString shown = till_->shownSalesman(salesmen_);
  auto* soldBy = Chip{.label = "Sold by"_tr.tr() + u": "_s + shown, .icon = Icon::person}.build();
  soldBy->setToolTip("Sold by"_tr);
  QObject::connect(soldBy, &QAbstractButton::clicked, this,
                   [this, soldBy, shown] { chooseSalesman(soldBy, salesmen_, shown); });
  // One line in the top bar and in the bill alike: where the bill is narrow the salesman's name is cut, rather than
  // take the room of a line of the bill. Its tooltip names them whole.
  if (!oneLine) {
    soldBy->setSizePolicy(QSizePolicy::Maximum, soldBy->sizePolicy().verticalPolicy());
    soldBy->setMinimumWidth(soldByLeast);
  }
  return Row{warranty, soldBy, Stretch{}}.gap(6).build();
}

QWidget* DesktopPosPage::payChips() {
  const PosBill& bill = till_->bill();
  const bool qist = bill.isInstallment && !bill.isEmpty();
  // Pills like "Wholesale", small enough for the three to share one line.
  QWidget* split = pill("Split"_tr, bill.splitPayment, [this] {
    const bool on = !till_->bill().splitPayment;
    till_->setSplit(on);
    // The cashier goes on to the amounts just opened, not past them to Pay Now.
    if (on && !tenderInputs_.empty() && tenderInputs_.front().row->isVisibleTo(this)) {
      tenderInputs_.front().amount->setFocus(Qt::TabFocusReason);
      tenderInputs_.front().amount->selectAll();
    }
  });
  QWidget* tradeIn = pill(bill.tradeIn ? "Change trade-in"_tr : "Trade-in"_tr, bill.tradeIn.has_value(), [this] {
    if (auto taken = askTradeIn(this, [this](const QString& imei) { return till_->tradeInProblem(imei); }))
      till_->setTradeIn(*taken);
    scan_->setFocus();
  });
  auto* dropTradeIn = Button{.icon = Icon::close,
                             .onPress = [this] { till_->setTradeIn(std::nullopt); },
                             .type = ButtonType::text,
                             .height = 40}
                          .build();
  dropTradeIn->setToolTip("Remove trade-in"_tr);
  dropTradeIn->setAccessibleName("Remove trade-in"_tr);
  qistPill_ = pill("Qist"_tr, qist, [this] { till_->setInstallment(!till_->bill().isInstallment); });
  // The cross goes with the chip that it takes back, on whichever line that lands.
  QWidget* tradeInPair = Row{tradeIn, dropTradeIn}.gap(2).build();
  QWidget* chips = Flow{split, tradeInPair, qistPill_.data()}.gap(8).build();
  // Shown or hidden once they have a parent: a widget without one that is shown opens as a window of its own.
  split->setVisible(!qist);
  tradeInPair->setVisible(!qist);
  dropTradeIn->setVisible(bill.tradeIn.has_value());
  return chips;
}

void DesktopPosPage::chooseWarranty(QWidget* chip) {
  QMenu menu(this);
  for (const qint64 days : warrantyChoices) {
    QAction* choice = menu.addAction(warrantyLabel(days));
    choice->setCheckable(true);
    choice->setChecked(days == till_->bill().warrantyDays);
    QObject::connect(choice, &QAction::triggered, this, [this, days] { till_->setWarrantyDays(days); });
  }
  menu.exec(chip->mapToGlobal(QPoint(0, chip->height())));
  scan_->setFocus();
}

void DesktopPosPage::chooseSalesman(QWidget* chip, const QStringList& candidates, const QString& shown) {
  QMenu menu(this);
  for (const QString& name : candidates) {
    QAction* choice = menu.addAction(name);
    choice->setCheckable(true);
    choice->setChecked(name == shown);
    QObject::connect(choice, &QAction::triggered, this, [this, name] { till_->setSoldBy(name); });
  }
  menu.exec(chip->mapToGlobal(QPoint(0, chip->height())));
  scan_->setFocus();
}

void DesktopPosPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  queueTabOrder();
  // Each time the till comes up the next scan goes into its field, wherever the keys were before: in the sidebar's
  // search that opened it, say. After the turn, once whoever showed the page is done with the focus.
  QTimer::singleShot(0, this, [this] {
    if (isVisible() && !sheet_ && !QApplication::activeModalWidget()) scan_->setFocus(Qt::OtherFocusReason);
  });
  // An account added while the till was hidden is offered on coming back; the bill's own changes leave the
  // drop-downs as they are.
  method_->refresh();
  for (const TenderInputs& tender : tenderInputs_) tender.method->refresh();
  // Where the page stands is known only once it is shown: the shell names the page itself, a till on its own has a
  // head of its own.
  const bool alone = !DesktopShellScope::isIn(this);
  if (alone == head_->isVisibleTo(this)) return;
  if (alone) {
    auto* header = Header{"navPos"_tr, "Scan or search, add to the bill and take payment"_tr, Icon::store}.build();
    header->setContentsMargins(16, 12, 16, 0);
    head_->setPart(header);
  } else {
    head_->clearParts();
  }
  head_->setVisible(alone);
}

void DesktopPosPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const bool narrow = event->size().width() < wideFrom;
  if (narrow != narrow_ || !laidOut_) {
    narrow_ = narrow;
    laidOut_ = true;
    // Wide enough, the bill stands beside the stock again.
    if (!narrow) closeBillSheet();
  }
  arrange();
}

void DesktopPosPage::arrange() {
  const int width = this->width();
  for (QWidget* extra : topExtras_) extra->setVisible(!narrow_);
  topNarrowRoom_->setVisible(narrow_);
  topClear_->setVisible(!narrow_);
  // The sheet form of the bill carries what the narrow top bar has no room for.
  billExtras_->setVisible(narrow_);
  sheetTools_->setVisible(narrow_);
  const bool chipsOnTop = !narrow_ && width >= chipsOnTopFrom;
  topChips_->setVisible(chipsOnTop);
  billChips_->setVisible(!chipsOnTop);
  scanBox_->setMaximumWidth(narrow_ ? QWIDGETSIZE_MAX : scanWidest);
  billBar_->setVisible(narrow_);
  billPanel_->setVisible(!narrow_ || sheet_);
  queueTabOrder();
  if (sheet_) {
    billPanel_->setMinimumWidth(0);
    billPanel_->setMaximumWidth(QWIDGETSIZE_MAX);
  } else {
    billPanel_->setFixedWidth(std::clamp(width * 34 / 100, 380, 470));
  }
}

void DesktopPosPage::openBillSheet() {
  if (sheet_) return;
  sheet_ = new BottomSheet(this);
  sheet_->setObjectName(u"tillBillSheet"_s);
  sheet_->setWindowTitle("Current bill"_tr);
  sheet_->setHeightShare(sheetShare);
  auto* layout = new QVBoxLayout(sheet_);
  layout->setContentsMargins(12, BottomSheet::handleRoom, 12, 12);
  work_->removeWidget(billPanel_);
  layout->addWidget(billPanel_);
  // A sale recorded from the sheet closes it before the sale is shown.
  afterCheckout_ = [this] { closeBillSheet(); };
  QObject::connect(sheet_, &QDialog::finished, this, [this] { putBillBack(); });
  addShortcuts(sheet_);
  arrange();
  sheet_->open();
  // The bill opens at its first input, which is a text field: a Space on a button would clear the bill, so where
  // the first stop is one, nothing takes a key before the cashier chooses.
  orderTabs(sheet_, sheetTabStops_);
  QWidget* first = sheetTabStops_.empty() ? nullptr : sheetTabStops_.front().data();
  if (qobject_cast<QLineEdit*>(first))
    first->setFocus(Qt::TabFocusReason);
  else
    sheet_->setFocus();
}

void DesktopPosPage::closeBillSheet() {
  if (sheet_) sheet_->done(QDialog::Accepted);
}

void DesktopPosPage::putBillBack() {
  if (!sheet_) return;
  BottomSheet* sheet = std::exchange(sheet_, nullptr);
  afterCheckout_ = nullptr;
  work_->addWidget(billPanel_, 0);
  arrange();
  sheet->deleteLater();
  scan_->setFocus();
}

QWidget* DesktopPosPage::billPanel() {
  auto* linesHost = new QWidget;
  linesHost_ = linesHost;
  lines_ = new QVBoxLayout(linesHost);
  lines_->setContentsMargins({});
  lines_->setSpacing(8);
  {
    auto* icon = iconLabel(Icon::cart, 36, colour::hint);
    icon->setAlignment(Qt::AlignCenter);
    auto* title = Text{.text = "Nothing on the bill yet"_tr, .size = 15, .weight = Weight::semiBold}.build();
    title->setAlignment(Qt::AlignCenter);
    auto* message = Text{.text = "Scan an item or tap one in the catalogue."_tr, .colour = colour::slate}.build();
    message->setAlignment(Qt::AlignCenter);
    emptyBill_ = Column{Stretch{}, icon, title, message, Stretch{}}.gap(6).build();
    // Gives way on a short sheet rather than squeeze the footer.
    emptyBill_->setMinimumHeight(emptyBillLeast);
    emptyBill_->setMaximumHeight(emptyBillMost);
    emptyBill_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  }
  lines_->addWidget(emptyBill_);
  unpriced_ = IconText{.icon = Icon::warning,
                       .text = "Every item needs a price (and quantity) before you can quote or check out."_tr,
                       .size = 12.5,
                       .colour = colour::error}
                  .build();
  lines_->addWidget(unpriced_);
  keepRoomWhenHidden(unpriced_);

  discount_ = amountEdit(u"0"_s, adjustment);
  tax_ = amountEdit(u"0"_s, adjustment);
  shipping_ = amountEdit(u"0"_s, adjustment);
  // "0" stands as an empty input; emptying one stores "0".
  const auto adjust = [this](QLineEdit* edit, PosInput input) {
    QObject::connect(edit, &QLineEdit::textEdited, this,
                     [this, input](const QString& text) { till_->setText(input, text.isEmpty() ? u"0"_s : text); });
  };
  adjust(discount_, PosInput::discountValue);
  adjust(tax_, PosInput::taxPercent);
  adjust(shipping_, PosInput::shipping);
  // Three to a line where the bill is wide enough, else one under the other, so that none runs past the panel.
  auto* fields = new QWidget;
  auto* fieldsLayout = new FlowLayout(fields);
  fieldsLayout->setContentsMargins({});
  fieldsLayout->setGap(8);
  fieldsLayout->setColumns([](int width) { return width >= 330 ? 3 : 1; });
  for (auto* input : {new TextInput("DISCOUNT"_tr, discount_, Icon::none), new TextInput("TAX %"_tr, tax_, Icon::none),
                      new TextInput("SHIPPING"_tr, shipping_, Icon::none)}) {
    input->setMinimumWidth(0);
    fieldsLayout->addWidget(input);
  }
  discountTypes_ = new PartHolder;
  adjustBody_ = Column{discountTypes_, fields}.gap(8).build();
  adjustBody_->hide();
  adjustHead_ = Button{.label = "Discount, tax & shipping"_tr,
                       .icon = Icon::tune,
                       .onPress =
                           [this] {
                             adjustBody_->setVisible(!adjustBody_->isVisible());
                             refreshAdjustments();
                           },
                       .type = ButtonType::text,
                       .fullWidth = true}
                    .build();
  // The summary is cut rather than widen the bill.
  adjustHead_->setMinimumWidth(0);
  adjustHead_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  auto* adjustments = Column{adjustHead_, adjustBody_}.gap(6).build();
  adjustments_ = adjustments;

  figures_ = new PartHolder;
  figures_->setObjectName(u"tillFigures"_s);
  figures_->setSpacing(0);
  tradeInRows_ = new PartHolder;
  tradeInRows_->setSpacing(0);

  payment_ = new QWidget;
  paymentLayout_ = new QVBoxLayout(payment_);
  paymentLayout_->setContentsMargins({});
  method_ = new PaymentAccountField(
      accounts_, till_->bill().paymentMethod, [this](const QString& token) { till_->setPaymentMethod(token); },
      "Paid into"_tr);
  payChips_ = new PartHolder;
  payChips_->setObjectName(u"tillPayChips"_s);
  qistBlock_ = new QistBlock([this](const QString& typed) {
    std::vector<PartyOption> people;
    for (const LedgerPerson& person : till_->buyerSuggestionsFor(typed))
      people.push_back({.name = person.name(), .phone = person.phone(), .tag = PartyTag::customer});
    return people;
  });
  const auto bind = [this](QLineEdit* edit, PosInput input) {
    QObject::connect(edit, &QLineEdit::textEdited, this,
                     [this, input](const QString& text) { till_->setText(input, text); });
  };
  bind(qistBlock_->downPayment(), PosInput::downPayment);
  bind(qistBlock_->installments(), PosInput::installmentCount);
  bind(qistBlock_->dueDay(), PosInput::dayOfMonth);
  bind(qistBlock_->guarantor()->name(), PosInput::guarantorName);
  bind(qistBlock_->guarantor()->phone(), PosInput::guarantorPhone);
  bind(qistBlock_->guarantor()->cnic(), PosInput::guarantorCnic);
  bind(qistBlock_->guarantor()->address(), PosInput::guarantorAddress);
  paymentLayout_->addWidget(qistBlock_);
  auto* methods = Column{tradeInRows_, payChips_, method_}.gap(8).build();
  methods_ = methods;
  tenders_ = new QVBoxLayout;
  tenders_->setContentsMargins({});
  tenders_->setSpacing(6);
  addTender_ = Button{.label = "Add payment"_tr,
                      .icon = Icon::add,
                      .onPress = [this] { till_->addTender(); },
                      .type = ButtonType::text}
                   .build();
  due_ = new PartHolder;
  due_->setSpacing(0);
  paymentLayout_->addLayout(tenders_);
  paymentLayout_->addWidget(addTender_);
  paymentLayout_->addWidget(due_);

  quote_ = Button{.label = "Quotation"_tr,
                  .icon = Icon::document,
                  .onPress = [this] { saveQuotation(); },
                  .type = ButtonType::outlined,
                  .fullWidth = true}
               .build();
  hold_ = Button{.label = "Hold"_tr,
                 .icon = Icon::inbox,
                 .onPress =
                     [this] {
                       tellingFailure(prompts_, [this] { till_->holdCart(); });
                       scan_->setFocus();
                     },
                 .type = ButtonType::outlined,
                 .fullWidth = true}
              .build();
  pay_ = Button{.label = "Pay Now"_tr,
                .icon = Icon::cart,
                .onPress = [this] { pay(); },
                .fullWidth = true,
                .background = QColor(colour::success),
                .height = 52}
             .build();
  pay_->setObjectName(u"tillPay"_s);
  pay_->setToolTip("Take the payment (F9)"_tr);

  billChips_ = new PartHolder;
  const auto [buyer, phone] = buyerFields();
  billExtras_ = Row{buyer, phone}.gap(8).stretch(0, 3).stretch(1, 2).build();
  // The lines, the totals and the payment scroll as one under the bill's head, and the buttons stay in sight under
  // them. What grows as the cashier types grows at the end, so that nothing moves under the pointer.
  auto* lines = new QScrollArea;
  lines->setObjectName(u"tillBillLines"_s);
  lines->setWidgetResizable(true);
  lines->setFrameShape(QFrame::NoFrame);
  lines->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The kit's rows and columns are see-through: the card's face shows behind them.
  QPalette face = lines->viewport()->palette();
  face.setColor(QPalette::Window, QColor(colour::surface));
  lines->viewport()->setPalette(face);
  lines->viewport()->setBackgroundRole(QPalette::Window);
  lines->viewport()->setAutoFillBackground(true);
  QWidget* items =
      Column{billChips_, billExtras_, linesHost, Divider{}, adjustments, figures_, methods, payment_, Stretch{}}
          .gap(10)
          .build();
  // Clear of the scroll bar, so that no figure runs into it.
  items->setContentsMargins(startEndMargins(items, 0, 0, 10, 0));
  // The scroll area has it fill its background; a see-through one would fill nothing and leave pieces of what
  // stood there before on screen.
  items->setAttribute(Qt::WA_TranslucentBackground, false);
  items->setAttribute(Qt::WA_NoSystemBackground, false);
  items->setPalette(face);
  items->setAutoFillBackground(true);
  // As wide as the bill, never wider: what does not fit wraps or is cut, rather than run under the edge.
  items->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  lines->setWidget(items);
  lines->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  lines->setMinimumHeight(1);
  billCount_ = Chip{.label = {}, .selected = true}.build();
  billCount_->setFocusPolicy(Qt::NoFocus);
  auto* closeSheet =
      Button{.icon = Icon::close, .onPress = [this] { closeBillSheet(); }, .type = ButtonType::text, .height = 44}
          .build();
  closeSheet->setToolTip("Close"_tr);
  closeSheet->setAccessibleName("Close"_tr);
  sheetTools_ = Row{wholesalePill(), clearButton(), closeSheet}.gap(8).build();
  billHead_ =
      Row{Text{.text = "Current bill"_tr, .size = 16, .weight = Weight::bold}, billCount_, Stretch{}, sheetTools_}
          .gap(8)
          .build();
  QWidget* keep = Row{hold_, quote_}.gap(8).stretch(0, 1).stretch(1, 1).build();
  keep_ = keep;
  // Only the lines take the room that is left.
  for (QWidget* fixed : {billHead_, keep})
    fixed->setSizePolicy(fixed->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
  billPanel_ = SectionCard{.content = Column{billHead_, Divider{}, lines, Divider{}, keep, pay_}.gap(10)}.build();
  return billPanel_;
}

void DesktopPosPage::refreshFigures(const SaleTotalsResult& totals) {
  const PosBill& bill = till_->bill();
  QStringList key;
  for (const Rupees figure :
       {totals.subtotal, totals.discount, totals.tax, totals.shipping, totals.total, till_->payable()})
    key << QString::number(figure);
  if (const auto& taken = bill.tradeIn) key << taken->brand << taken->model << QString::number(taken->value);
  if (!remember(shownFigures_, std::move(key))) return;
  std::vector<TotalsRow> figures{TotalsRow{.label = "Sub total"_tr, .value = pkr(totals.subtotal)}};
  if (totals.discount > 0) figures.push_back({.label = "Discount"_tr, .value = u"− "_s + pkr(totals.discount)});
  if (totals.tax > 0) figures.push_back({.label = "Tax"_tr, .value = pkr(totals.tax)});
  if (totals.shipping > 0) figures.push_back({.label = "Shipping"_tr, .value = pkr(totals.shipping)});
  figures.push_back({.label = "Total"_tr, .value = pkr(totals.total), .weight = TotalsRow::Weight::grand});
  showRows(*figures_, std::move(figures), figureRows_);
  std::vector<TotalsRow> tradeIn;
  if (const auto& taken = bill.tradeIn) {
    tradeIn.push_back(
        {.label = "Trade-in: @name"_tr.trParams({{"name", (taken->brand + u' ' + taken->model).trimmed()}}),
         .value = u"− "_s + pkr(taken->value)});
    tradeIn.push_back({.label = "To pay"_tr, .value = pkr(till_->payable()), .weight = TotalsRow::Weight::emphasised});
  }
  showRows(*tradeInRows_, std::move(tradeIn), tradeInFigureRows_);
}

void DesktopPosPage::showRows(PartHolder& holder, std::vector<TotalsRow> rows, ShownRows& shown) {
  // Under the same labels only the amounts change: a sale or a price typed makes no widgets and moves none.
  if (std::ranges::equal(rows, shown.rows, [](const TotalsRow& a, const TotalsRow& b) { return a.sameLineAs(b); })) {
    for (size_t i = 0; i < rows.size(); ++i) rows[i].showIn(*shown.built[i]);
  } else {
    holder.clearParts();
    shown.built.clear();
    for (const TotalsRow& row : rows) {
      shown.built.push_back(row.build());
      holder.addPart(shown.built.back());
    }
  }
  shown.rows = std::move(rows);
}

void DesktopPosPage::refreshBill() {
  refreshLines();
  const PosBill& bill = till_->bill();
  followAdjustment(discount_, bill.discountValueText);
  followAdjustment(tax_, bill.taxPercentText);
  followAdjustment(shipping_, bill.shippingText);
  refreshAdjustments();
  const SaleTotalsResult totals = till_->totals();
  refreshFigures(totals);
  const qint64 items = itemCount(bill);
  billCount_->setVisible(items > 0);
  billCount_->setText(QString::number(items));
  billCount_->updateGeometry();
  billSummary_->setText((items == 1 ? "1 item on the bill"_tr : "@n items on the bill"_tr).trParams({{"n", items}}));
  billPayable_->setText(pkr(till_->payable()));
  for (PushButton* clear : clearButtons_) clear->setEnabled(till_->canSellOnQist());
  // Made anew only when what they show changes: a price typed on the bill leaves them as they are.
  if (remember(shownWholesale_, {bill.wholesale ? u"1"_s : u"0"_s})) {
    for (PartHolder* holder : wholesalePills_) {
      holder->setPart(pill("Wholesale"_tr, bill.wholesale, [this] { till_->setWholesale(!till_->bill().wholesale); }));
    }
  }
  if (remember(shownChips_, {QString::number(bill.warrantyDays), bill.soldBy.value_or(QString())})) {
    topChips_->setPart(saleChips(true));
    billChips_->setPart(saleChips(false));
  }
  hold_->setEnabled(!bill.isEmpty());
  quote_->setEnabled(!bill.isEmpty());
  const auto held = qint64(till_->holds().size());
  holds_->setText(held > 0 ? QString::number(held) : QString());
  const bool busy = till_->isCheckingOut() || paying_;
  pay_->setLoading(busy);
  pay_->setEnabled(!bill.isEmpty() && till_->allPriced() && !busy);
  pay_->setText(busy             ? "Please wait…"_tr.tr()
                : bill.isEmpty() ? "Pay Now"_tr.tr()
                                 : "Pay Now"_tr.tr() + u" · PKR "_s + PkrFormatter::grouped(till_->payable()));
  refreshPayment();
  queueTabOrder();
}

void DesktopPosPage::queueTabOrder() {
  if (std::exchange(tabOrderQueued_, true)) return;
  QTimer::singleShot(0, this, [this] {
    tabOrderQueued_ = false;
    orderTabs(this, tabStops_);
    if (sheet_) orderTabs(sheet_, sheetTabStops_);
  });
}

std::vector<QWidget*> DesktopPosPage::tabParts() const {
  std::vector<QWidget*> parts{scanBox_, billBar_, linesHost_};
  parts.insert(parts.end(), topBuyer_.begin(), topBuyer_.end());
  parts.insert(parts.end(), {billExtras_, adjustments_, methods_, payment_, pay_, keep_, billChips_, billHead_});
  const std::vector<QWidget*> stock = catalogue_->tabParts();
  parts.insert(parts.end(), stock.begin(), stock.end());
  return parts;
}

void DesktopPosPage::orderTabs(QWidget* root, std::vector<QPointer<QWidget>>& shown) const {
  std::vector<QPointer<QWidget>> stops;
  const std::vector<QWidget*> parts = tabParts();
  for (QWidget* part : parts) {
    if (part && root->isAncestorOf(part) && !hiddenWithin(part, root)) tabStopsIn(part, stops);
  }
  // The rest of what the root holds follows, in the order its layouts show it.
  tabStopsIn(root, stops, parts);
  // Those that are in their places already are left there.
  size_t same = 0;
  while (same < stops.size() && same < shown.size() && stops[same] == shown[same]) ++same;
  if (same == stops.size() && same == shown.size()) return;
  for (size_t i = std::max<size_t>(same, 1); i < stops.size(); ++i) QWidget::setTabOrder(stops[i - 1], stops[i]);
  shown = std::move(stops);
}

DesktopPosPage::LineInputs* DesktopPosPage::lineInputsFor(const QString& id, bool product,
                                                          std::map<QString, std::unique_ptr<LineInputs>>& kept) {
  if (auto found = lineInputs_.find(id); found != lineInputs_.end()) {
    auto moved = kept.emplace(id, std::move(found->second));
    lineInputs_.erase(found);
    return moved.first->second.get();
  }
  auto inputs = std::make_unique<LineInputs>();
  // One line each, so that a long name neither widens the bill nor makes its lines taller.
  inputs->name = Text{.text = {}, .weight = Weight::semiBold, .oneLine = true}.build();
  inputs->detail = Text{.text = {}, .size = 12, .colour = colour::slate, .oneLine = true}.build();
  inputs->note =
      Text{.text = {}, .size = 12, .weight = Weight::semiBold, .colour = colour::error, .oneLine = true}.build();
  // The note comes and goes as a price is typed; its room stays, so that the lines under it keep their places.
  keepRoomWhenHidden(inputs->note);
  inputs->price = amountEdit(product ? "Price"_tr : "Set price"_tr, money);
  inputs->price->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  inputs->priceBox = new FieldBox(inputs->price, Icon::none);
  inputs->priceBox->setFixedWidth(product ? 84 : 104);
  QObject::connect(inputs->price, &QLineEdit::textEdited, this, [this, id, product](const QString& text) {
    product ? till_->setAccessoryPrice(id, text) : till_->setPhonePrice(id, text);
  });
  auto* remove = Button{.icon = Icon::close,
                        .onPress =
                            [this, id, product] {
                              product ? till_->removeAccessory(id) : till_->removeFromCart(id);
                              scan_->setFocus();
                            },
                        .type = ButtonType::text}
                     .build();
  remove->setToolTip("Remove"_tr);
  remove->setAccessibleName("Remove"_tr);
  auto* about = Column{inputs->name, inputs->detail, inputs->note}.gap(0).build();
  if (product) {
    inputs->qty = amountEdit("Qty"_tr, pieces);
    inputs->qty->setAlignment(Qt::AlignCenter);
    inputs->qtyBox = new FieldBox(inputs->qty, Icon::none);
    inputs->qtyBox->setFixedWidth(44);
    QObject::connect(inputs->qty, &QLineEdit::textEdited, this,
                     [this, id](const QString& text) { till_->setAccessoryQty(id, text); });
    // A step below 1 does nothing; above the stock it is allowed and only marked.
    const auto step = [this, id](qint64 by) {
      for (const PosAccessoryLine& line : till_->bill().accessories) {
        if (line.id() != id || line.qty() + by < 1) continue;
        till_->setAccessoryQty(id, QString::number(line.qty() + by));
        return;
      }
    };
    auto* less = Button{.icon = Icon::remove,
                        .onPress = [step] { step(-1); },
                        .type = ButtonType::outlined,
                        .iconSize = 16,
                        .height = 26,
                        .radius = 6}
                     .build();
    auto* more = Button{.icon = Icon::add,
                        .onPress = [step] { step(1); },
                        .type = ButtonType::outlined,
                        .iconSize = 16,
                        .height = 26,
                        .radius = 6}
                     .build();
    // The quantity is typed; the steppers are for the pointer and keep out of the Tab order.
    for (const auto& [stepper, name] : {std::pair{less, "One less"_tr}, std::pair{more, "One more"_tr}}) {
      stepper->setFixedSize(26, 26);
      stepper->setFocusPolicy(Qt::NoFocus);
      stepper->setToolTip(name);
      stepper->setAccessibleName(name);
    }
    // The name keeps room to be read: where the bill is narrow, its inputs stand under it.
    constexpr int controlsWidth = 26 + 26 + 44 + 84 + 28 + 5 * 6;
    constexpr int nameRoom = 150;
    inputs->row = new ResponsiveRowView(
        Row{iconLabel(Icon::headphones, 20, colour::secondary), about}.gap(6).stretch(1, 1).build(),
        Row{Stretch{}, less, more, inputs->qtyBox, inputs->priceBox, remove}.gap(6).build(), controlsWidth + nameRoom,
        controlsWidth);
  } else {
    inputs->row =
        Row{iconLabel(Icon::phone, 20, colour::primary), about, inputs->priceBox, remove}.gap(6).stretch(1, 1).build();
  }
  return kept.emplace(id, std::move(inputs)).first->second.get();
}

void DesktopPosPage::refreshAdjustments() {
  const PosBill& bill = till_->bill();
  const bool percentage = bill.discountType == u"percentage"_s;
  QStringList parts;
  if (aboveZero(bill.discountValueText))
    parts << "Discount @v"_tr.trParams({{"v", bill.discountValueText}}) + (percentage ? u"%"_s : QString());
  if (aboveZero(bill.taxPercentText)) parts << "Tax @v1%"_tr.trParams({{"v1", bill.taxPercentText}});
  if (digitsValue(bill.shippingText) > 0 && shippingValue(bill.shippingText) > 0)
    parts << "Shipping @v1"_tr.trParams({{"v1", bill.shippingText}});
  const bool open = adjustBody_->isVisible();
  adjustHead_->setText("Discount, tax & shipping"_tr.tr() + u"  ·  "_s +
                       (parts.isEmpty() ? "None"_tr.tr() : parts.join(u" · "_s)) + (open ? u"  ▴"_s : u"  ▾"_s));
  if (!open) return;
  discountTypes_->setPart(Row{
      Chip{
          .label = "Discount PKR"_tr, .selected = !percentage, .onTap = [this] { till_->setDiscountType(u"fixed"_s); }},
      Chip{.label = "Discount %"_tr,
           .selected = percentage,
           .onTap = [this] { till_->setDiscountType(u"percentage"_s); }},
      Stretch{}}.gap(8)
                              .build());
}

void DesktopPosPage::refreshLines() {
  const PosBill& bill = till_->bill();
  // The inputs of lines still on the bill are kept, those of lines gone leave the layout before any line moves.
  std::map<QString, std::unique_ptr<LineInputs>> kept;
  for (const PosCartItem& line : bill.cart) lineInputsFor(line.id(), false, kept);
  for (const PosAccessoryLine& line : bill.accessories) lineInputsFor(line.id(), true, kept);
  for (auto& [id, gone] : lineInputs_) {
    lines_->removeWidget(gone->row);
    gone->row->hide();
    gone->row->deleteLater();
  }
  lineInputs_ = std::move(kept);
  emptyBill_->setVisible(bill.isEmpty());
  unpriced_->setVisible(!bill.isEmpty() && !till_->allPriced());
  int position = 0;
  // A line already in its place is left there: moving a row lays the whole bill out again.
  const auto show = [&](LineInputs& inputs) {
    if (lines_->indexOf(inputs.row) != position) lines_->insertWidget(position, inputs.row);
    ++position;
    inputs.row->show();
  };
  for (const PosCartItem& line : bill.cart) {
    LineInputs& inputs = *lineInputs_.at(line.id());
    const PhoneRecord& phone = *line.phone;
    inputs.name->setText(phoneName(phone));
    inputs.detail->setText(phone.imei.isEmpty() ? "No IMEI"_tr.tr() : phone.imei);
    inputs.note->setText("Below cost"_tr);
    inputs.note->setVisible(line.price() > 0 && line.price() < phone.buyPrice);
    follow(inputs.price, line.priceText);
    inputs.priceBox->setError(line.price() == 0);
    show(inputs);
  }
  for (const PosAccessoryLine& line : bill.accessories) {
    LineInputs& inputs = *lineInputs_.at(line.id());
    const qint64 stock = till_->stockOfProduct(*line.product);
    const bool short_ = line.qty() > stock;
    inputs.name->setText(line.product->name);
    inputs.detail->setText((short_ ? "Only @n in stock"_tr : "@n in stock"_tr).trParams({{"n", stock}}));
    setTextColour(inputs.detail, short_ ? colour::error : colour::slate);
    inputs.note->setText(u"= PKR "_s + PkrFormatter::grouped(line.lineTotal()));
    setTextColour(inputs.note, colour::ink);
    inputs.note->setVisible(line.qty() > 0 && line.unitPrice() > 0);
    follow(inputs.qty, line.qtyText);
    follow(inputs.price, line.priceText);
    inputs.qtyBox->setError(line.qty() < 1 || short_);
    inputs.priceBox->setError(line.unitPrice() < 1);
    show(inputs);
  }
}

void DesktopPosPage::refreshTenders() {
  const PosBill& bill = till_->bill();
  const auto count = qsizetype(bill.tenders.size());
  while (qsizetype(tenderInputs_.size()) > count) {
    tenderInputs_.back().row->hide();
    tenderInputs_.back().row->deleteLater();
    tenderInputs_.pop_back();
  }
  while (qsizetype(tenderInputs_.size()) < count) {
    const qsizetype index = qsizetype(tenderInputs_.size());
    TenderInputs inputs;
    inputs.method =
        new PaymentAccountField(accounts_, bill.tenders[size_t(index)].method,
                                [this, index](const QString& token) { till_->setTenderMethod(index, token); });
    inputs.amount = amountEdit("Amount"_tr, money);
    QObject::connect(inputs.amount, &QLineEdit::textEdited, this,
                     [this, index](const QString& text) { till_->setTenderAmount(index, text); });
    QObject::connect(inputs.amount, &QLineEdit::returnPressed, this, [this] { payByKey(); });
    auto* remove =
        Button{.icon = Icon::close, .onPress = [this, index] { till_->removeTender(index); }, .type = ButtonType::text}
            .build();
    inputs.remove = remove;
    // The account keeps a field's least width and the amount gives way, so that neither runs under the other.
    auto* amount = new FieldBox(inputs.amount, Icon::none);
    amount->setMinimumWidth(0);
    inputs.row = Row{inputs.method, amount, remove}.gap(6).stretch(0, 3).stretch(1, 2).build();
    tenders_->addWidget(inputs.row);
    inputs.row->show();
    tenderInputs_.push_back(inputs);
  }
  for (qsizetype i = 0; i < count; ++i) {
    const PosTender& tender = bill.tenders[size_t(i)];
    tenderInputs_[size_t(i)].method->setValue(tender.method);
    follow(tenderInputs_[size_t(i)].amount, tender.amountText);
  }
  // The last line cannot be taken off: switching the split off drops them all.
  for (const TenderInputs& inputs : tenderInputs_) inputs.remove->setEnabled(count >= 2);
  const bool split = bill.splitPayment && !(bill.isInstallment && !bill.isEmpty());
  for (const TenderInputs& inputs : tenderInputs_) inputs.row->setVisible(split);
  addTender_->setVisible(split);
  due_->setVisible(split);
  due_->clearParts();
  if (!split) return;
  due_->addPart(TotalsRow{.label = "Received"_tr, .value = pkr(till_->tenderedTotal())}.build());
  if (const Rupees due = till_->amountDue(); due > 0) {
    due_->addPart(TotalsRow{.label = "Balance on customer account"_tr,
                            .value = pkr(due),
                            .weight = TotalsRow::Weight::emphasised,
                            .valueColour = colour::error}
                      .build());
  }
  if (const Rupees change = till_->changeDue(); change > 0) {
    due_->addPart(TotalsRow{.label = "Change to give back"_tr,
                            .value = pkr(change),
                            .weight = TotalsRow::Weight::emphasised,
                            .valueColour = colour::success}
                      .build());
  }
}

void DesktopPosPage::refreshPayment() {
  const PosBill& bill = till_->bill();
  method_->setValue(bill.paymentMethod);
  const bool qist = bill.isInstallment && !bill.isEmpty();
  method_->setVisible(!bill.splitPayment || qist);
  if (remember(shownPayChips_, {QString::number(int(bill.splitPayment)), QString::number(int(bill.tradeIn.has_value())),
                                QString::number(int(qist))}))
    payChips_->setPart(payChips());
  // A bill emptied by a sale or filled by a scan only shows or hides the qist pill: the chips are not made again.
  qistPill_->setVisible(!bill.isEmpty());
  qistBlock_->setVisible(qist);
  if (qist) {
    follow(qistBlock_->downPayment(), bill.downPaymentText);
    follow(qistBlock_->installments(), bill.installmentCountText);
    follow(qistBlock_->dueDay(), bill.dayOfMonthText);
    follow(qistBlock_->guarantor()->name(), bill.guarantorName);
    follow(qistBlock_->guarantor()->phone(), bill.guarantorPhone);
    follow(qistBlock_->guarantor()->cnic(), bill.guarantorCnic);
    follow(qistBlock_->guarantor()->address(), bill.guarantorAddress);
    qistBlock_->setPerInstallment(till_->perInstallmentAmount());
    qistBlock_->setNote(till_->qistOnPhone()
                            ? QString()
                            : "This bill is paid by instalments: the down payment is taken now and the "
                              "rest stays on the customer's account."_tr);
  }
  refreshTenders();
  // What is paid now, against what is due now: the down payment under qist, else the payable.
  const bool cash = (qist || !bill.splitPayment) && !bill.isEmpty();
  const Rupees amount = qist ? digitsValue(bill.downPaymentText) : till_->payable();
  if (cash && change_ && changeFor_ == amount) return;
  // A new amount starts the same field again empty, where it stands: the bill keeps its Tab stops and its shape.
  if (cash && change_ && change_->input() && amount >= 1) {
    change_->setAmount(amount);
    changeFor_ = amount;
    return;
  }
  if (change_) {
    change_->hide();
    change_->deleteLater();
    change_ = nullptr;
  }
  changeFor_ = -1;
  if (!cash) return;
  change_ = new CashChangeCalculator(amount);
  changeFor_ = amount;
  // Enter once the cash is counted takes the money, as Pay Now does.
  if (QLineEdit* received = change_->input())
    QObject::connect(received, &QLineEdit::returnPressed, this, [this] { payByKey(); });
  paymentLayout_->addWidget(change_);
  change_->show();
}

QString DesktopPosPage::heldAt(DateTime time) {
  const DateTime local = time.toLocal();
  const int hour = local.hour() % 12 == 0 ? 12 : local.hour() % 12;
  return u"%1 %2, %3:%4 %5"_s.arg(local.date().day())
      .arg(AppLocalizer::monthShort(local.date().month()))
      .arg(hour)
      .arg(local.minute(), 2, 10, QChar(u'0'))
      .arg(local.hour() < 12 ? u"AM"_s : u"PM"_s);
}

void DesktopPosPage::showHolds() {
  QMenu menu(this);
  if (till_->holds().empty()) menu.addAction("Nothing on hold."_tr)->setEnabled(false);
  for (const PosHold& hold : till_->holds()) {
    const auto phones = qint64(hold.items.size());
    QString title = (phones == 1 ? "@n item"_tr : "@n items"_tr).trParams({{"n", phones}});
    if (!hold.buyerName.isEmpty()) title += u" — "_s + hold.buyerName;
    auto* entry = new QWidgetAction(&menu);
    auto* remove = Button{.icon = Icon::trash,
                          .onPress =
                              [this, &menu, id = hold.id] {
                                menu.close();
                                tellingFailure(prompts_, [this, id] { till_->deleteHold(id); });
                              },
                          .type = ButtonType::text}
                       .build();
    remove->setToolTip("Delete"_tr);
    auto* text = Text{.text = title + u'\n' + heldAt(hold.at)}.build();
    auto* row = Row{text, remove}.stretch(0, 1).build();
    row->setContentsMargins(12, 4, 8, 4);
    row->setMinimumWidth(240);
    entry->setDefaultWidget(row);
    QObject::connect(entry, &QAction::triggered, this,
                     [this, hold] { tellingFailure(prompts_, [&] { till_->resumeHold(hold); }); });
    menu.addAction(entry);
  }
  menu.exec(holds_->mapToGlobal(QPoint(0, holds_->height())));
  scan_->setFocus();
}

void DesktopPosPage::saveQuotation() {
  if (const OptionalText problem = till_->quotationProblem()) {
    prompts_.show({.kind = ToastKind::error, .title = *problem});
    return;
  }
  Shared<SavedQuotation> saved;
  // A failed write is told, and the bill stays for another try.
  if (!tellingFailure(prompts_, [&] { saved = till_->saveAsQuotation(); }) || !saved) return;
  prompts_.show(
      {.kind = ToastKind::success, .title = "Quotation saved"_tr, .message = PkrFormatter::format(saved->total)});
  ui::openSavedQuotationPdf(documentPlace(this, prompts_), *saved);
}

void DesktopPosPage::submitScan() {
  auto found = till_->scan(scan_->text());
  // A search that finds one item alone, on either tab, puts it on the bill as its code would.
  if (!found) found = catalogue_->addSingleMatch();
  if (found) {
    scan_->clear();
    till_->setSearch({});
    showNotice(*found == u"accessory"_s ? "Accessory added"_tr : "Phone added"_tr);
  }
  scan_->setFocus();
}

void DesktopPosPage::showNotice(const QString& text) {
  noticeText_->setText(text);
  notice_->show();
  showScanSuffix();
  // Each scan keeps the notice for the whole time again.
  noticeTimer_->start(noticeTime);
}

void DesktopPosPage::pay() {
  if (paying_ || till_->isCheckingOut()) return;
  paying_ = true;
  // Pay Now is disabled while the sale is written; left to itself Qt would hand its focus to the next field, the
  // buyer's, whose list of people then builds the ledger directory. The scan is where the cashier goes next.
  if (pay_->hasFocus()) scan_->setFocus(Qt::OtherFocusReason);
  refreshBill();
  checkoutFlow();
}

void DesktopPosPage::payByKey() {
  // After the key is done with: the sale's dialog waits in a loop of its own, in which the input that took the key
  // is replaced.
  QTimer::singleShot(0, this, [this] {
    if (pay_->isEnabled()) pay();
  });
}

void DesktopPosPage::finishPaying() {
  paying_ = false;
  refreshBill();
}

QCoro::Task<> DesktopPosPage::checkoutFlow() {
  // Every step after a wait first makes sure the page is still there.
  const std::shared_ptr<bool> alive = alive_;
  const QStringList below = till_->belowCostItems();
  if (!below.isEmpty()) {
    const bool approved =
        co_await prompts_.askOwnerApproval("Selling below cost: @items."_tr.trParams({{"items", below.join(u", "_s)}}));
    if (!*alive) co_return;
    if (!approved) {
      finishPaying();
      co_return;
    }
  }
  // Taken before checkout, which empties the bill; read again afterwards, as sold.
  QStringList phoneIds;
  for (const PosCartItem& line : till_->bill().cart) phoneIds << line.id();
  std::vector<SoldAccessory> accessories;
  for (const PosAccessoryLine& line : till_->bill().accessories)
    accessories.push_back({.name = line.product->name, .quantity = line.qty(), .amount = line.lineTotal()});
  const CheckoutResult result = co_await till_->checkout();
  if (!*alive) co_return;
  finishPaying();
  if (result.recorded()) {
    if (afterCheckout_) afterCheckout_();
    std::vector<PhoneRecord> phones;
    for (const QString& id : phoneIds)
      if (const Shared<PhoneRecord> sold = dovra_.box(boxes::phones).get(id)) phones.push_back(*sold);
    const Shared<Invoice> invoice = till_->lastInvoice();
    // The turn that wrote the sale also lays the till out and draws it again; the dialog is made on a later one and
    // opened on the one after, so that no two of them keep the window from turning together. A turn asked for now
    // may still come before the timers that fell due meanwhile, in the same pass as the drawing: the dialog waits for
    // the one after it.
    co_await TimeSlices::turn();
    co_await TimeSlices::turn();
    if (!*alive) co_return;
    // A child of the page, it goes with the page if that goes meanwhile.
    const QPointer<DialogFrame> dialog =
        makeSaleCompleteDialog(this, dovra_, invoices_, prompts_, std::move(phones), invoice, std::move(accessories));
    co_await TimeSlices::turn();
    if (!*alive || !dialog) co_return;
    dialog->exec();
    delete dialog.data();
  } else if (result.outcome == CheckoutOutcome::refused) {
    DialogFrame dialog({.title = "This sale wasn't recorded"_tr,
                        .message = result.message,
                        .confirmLabel = "OK"_tr,
                        .icon = Icon::error,
                        .iconColour = QColor(colour::error)},
                       this);
    dialog.cancelButton()->hide();
    dialog.exec();
  }
  if (*alive) scan_->setFocus();
}

}  // namespace kelvaro
