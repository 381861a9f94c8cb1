#include "document_screens.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <cstdio>
#include <functional>
#include <vector>

#include "core/format/pkr_formatter.h"
#include "core/interaction/system_actions.h"
#include "documents/actions/document_actions.h"
#include "documents/builder/document.h"
#include "documents/sales/formal_invoice_document.h"
#include "documents/sales/quotation_document.h"
#include "documents/sales/till_receipt_document.h"
#include "documents/stock/khata_list_document.h"
#include "documents/stock/phone_labels_document.h"
#include "documents/stock/price_list_document.h"
#include "documents/stock/purchase_receipt_document.h"
#include "platform/file_system.h"
#include "platform/folders.h"
#include "ui/documents/document_pages_view.h"
#include "ui/documents/document_preview.h"
#include "ui/documents/document_sheet.h"
#include "ui/documents/label_options_dialog.h"
#include "ui/documents/window_document_views.h"
#include "ui/feedback/window_prompts.h"

namespace kelvaro::screens {

using namespace Qt::StringLiterals;
using namespace documents;

namespace {

// Pixels to a point: the pages come out at 144 dpi, sharp enough to read the small print.
constexpr qreal zoom = 2;
constexpr std::size_t pagesShown = 3;

const ShopBlock shop{.name = u"City Mobiles"_s,
                     .owner = u"Asif Mehmood"_s,
                     .phone = u"0300 1234567"_s,
                     .city = u"Lahore"_s,
                     .address = u"Shop 12, Hafeez Centre"_s};

DateTime day(int year, int month, int date) {
  return DateTime::fromDate(QDate(year, month, date));
}

std::vector<PhoneRecord> samplePhones(int count) {
  const QString brands[] = {u"Samsung"_s, u"Apple"_s, u"Xiaomi"_s, u"Oppo"_s, u"Vivo"_s};
  const QString models[] = {u"Galaxy A15"_s, u"iPhone 13"_s, u"Redmi Note 13"_s, u"Reno 11"_s, u"Y36"_s};
  std::vector<PhoneRecord> phones;
  for (int i = 0; i < count; ++i) {
    PhoneRecord phone;
    phone.clientId = u"phone-%1"_s.arg(i);
    phone.brand = brands[i % 5];
    phone.model = models[i % 5];
    phone.imei = u"35678901%1"_s.arg(1000000 + i * 7919);
    phone.buyDate = day(2025, 1 + i % 12, 1 + i % 27);
    phone.buyPrice = 40'000 + (i % 9) * 7'500;
    phone.retailPrice = phone.buyPrice + 6'000;
    phone.ram = u"8 GB"_s;
    phone.storage = u"128 GB"_s;
    phone.color = u"Black"_s;
    phone.sellerName = i % 3 == 0 ? u"محمد عبدالرحمٰن قریشی"_s : u"Bilal Traders"_s;
    if (i % 4 == 1) {
      phone.sellDate = day(2025, 3, 1 + i % 27);
      phone.sellPrice = phone.buyPrice + 9'000;
      phone.buyerName = u"Kamran"_s;
    }
    if (i % 8 == 3) {
      phone.sellDate = day(2025, 4, 2);
      phone.sellPrice = phone.buyPrice + 15'000;
      phone.isInstallment = true;
      phone.installmentPaid = 20'000;
    }
    phones.push_back(std::move(phone));
  }
  return phones;
}

ReceiptContent sampleInvoice(int lines, const QString& customer) {
  ReceiptContent content{.shop = shop,
                         .number = u"INV-2025-0042"_s,
                         .date = u"05/03/2025"_s,
                         .customerLine = customerLine(customer, u"0300 7654321"_s),
                         .payments = {{u"Cash"_s, 50'000}, {u"JazzCash"_s, 20'000}},
                         .collections = {{u"10/03/2025"_s, 8'000, u"Meezan Bank"_s, u"CRV-000123"_s}},
                         .planLines = {u"3 installments of PKR 10,000"_s},
                         .note = u"Box and charger handed over."_s,
                         .paidAtSale = 70'000,
                         .verifyUrl = u"https://verify.example/INV-2025-0042"_s,
                         .verifyHost = u"verify.example"_s};
  Rupees total = 0;
  for (int i = 0; i < lines; ++i) {
    const bool phone = i % 3 == 0;
    InvoiceLine line{.name = phone ? u"Samsung Galaxy A%1"_s.arg(15 + i % 40) : u"Fast charger 25W"_s,
                     .amount = phone ? 85'000 : 3'000,
                     .quantity = phone ? 1 : 2,
                     .unitPrice = phone ? 85'000 : 1'500};
    if (phone) line.detail = u"IMEI 3567890123%1 · Warranty 6 months"_s.arg(45678 + i);
    total += line.amount;
    content.lines.push_back(line);
  }
  content.subTotal = total;
  content.discount = 2'000;
  content.total = total - 2'000;
  content.settlement = settlementOf(content.total - 70'000, content.total - 70'000, 8'000);
  return content;
}

SavedQuotation sampleQuotation() {
  SavedQuotation quotation;
  quotation.clientId = u"q-1"_s;
  quotation.customerName = u"Zainab"_s;
  quotation.customerPhone = u"0321 5550000"_s;
  quotation.createdAt = day(2026, 3, 5);
  quotation.expiresAt = day(2026, 3, 12);
  quotation.total = 171'000;
  return quotation;
}

// Paints the pages that `make` lays out, the first few, each to a file of its own.
int write(const QString& folder, const QString& name, const std::function<QByteArray()>& make) {
  const PaintedPages painted;
  if (make().isEmpty() || !painted.last()) return 0;
  const Layout& layout = *painted.last();
  int written = 0;
  for (std::size_t index = 0; index < std::min(layout.pages.size(), pagesShown); ++index) {
    const QSizeF size = layout.pages[index].size;
    QImage image((size * zoom).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.scale(zoom, zoom);
    Document::paintPage(painter, layout, index);
    painter.end();
    const QString file = QDir(folder).filePath(u"document-%1-%2.png"_s.arg(name).arg(index + 1));
    if (!image.save(file)) {
      std::fprintf(stderr, "screens: cannot write %s\n", qPrintable(file));
      return -1;
    }
    std::printf("%s\n", qPrintable(file));
    ++written;
  }
  return written;
}

}  // namespace

int writeDocumentScreens(const QString& folder) {
  PkrFormatter::setUsesLacCrore(false);
  const auto phones = samplePhones(200);
  const auto few = samplePhones(3);
  const QString urdu = u"محمد عبدالرحمٰن قریشی ولد غلام مصطفیٰ"_s;
  const KhataListContext stock{.shop = shop, .printedStamp = u"Printed 05 Mar 2025, 04:07 PM"_s, .showBuyPrices = true};
  PhoneLabelOptions labels;
  labels.shopName = true;
  labels.copies = 1;
  const std::vector<SavedQuotationItem> quoted{
      {.kind = u"phone"_s, .brand = u"Apple"_s, .model = u"iPhone 13"_s, .price = 165'000},
      {.kind = u"product"_s, .model = u"Silicone case"_s, .price = 3'500, .qty = 2},
      {.kind = u"adjust"_s, .model = u"Discount"_s, .price = -1'000}};

  std::vector<std::pair<QString, std::function<QByteArray()>>> documents{
      {u"khata-list-200"_s, [&] { return buildKhataListPdf(phones, u"All phones · 200"_s, stock); }},
      {u"price-list"_s, [&] { return buildPriceListPdf(phones, shop, QDate(2025, 3, 5)); }},
      {u"labels"_s, [&] { return buildPhoneLabelsPdf(few, labels, shop.name); }},
      {u"receipt"_s, [&] { return buildRollReceipt(sampleInvoice(4, urdu)); }},
      {u"receipt-200"_s, [&] { return buildRollReceipt(sampleInvoice(200, u"Bilal"_s)); }},
      {u"invoice-200"_s, [&] { return buildFormalInvoicePdf(sampleInvoice(200, u"Bilal"_s), {}); }},
      {u"quotation"_s, [&] { return buildQuotationPdf(sampleQuotation(), quoted, shop); }},
      {u"purchase-receipt"_s, [&] { return buildPurchaseReceiptPdf(few[0], shop, {}); }},
      {u"stock-receipt-card"_s,
       [&] { return buildStockReceiptCardPdf(few[0], shop.name, shop.phone, {}, QUrl(u"https://verify.example"_s)); }},
  };
  for (const QString& style : {u"classic"_s, u"modern"_s, u"bold"_s, u"minimal"_s}) {
    documents.emplace_back(u"invoice-"_s + style,
                           [style, urdu] { return buildFormalInvoicePdf(sampleInvoice(5, urdu), {.style = style}); });
  }
  int written = 0;
  for (const auto& [name, make] : documents) {
    const int files = write(folder, name, make);
    if (files < 0) return -1;
    written += files;
  }
  PkrFormatter::setUsesLacCrore(true);
  return written;
}

namespace {

// The screens open nothing outside themselves.
class NoPrograms final : public SystemActions {
public:
  bool openLink(const QUrl& /*link*/) override { return false; }
  bool openFile(const QString& /*path*/) override { return false; }
  bool startDetached(const QString& /*program*/, const QStringList& /*arguments*/) override { return false; }
};

// Writes the whole screen as the window shows it, with the dialogs above it where they stand.
int grabScreen(QWidget& window, const QString& folder, const QString& name) {
  QApplication::processEvents();
  QPixmap shot = window.grab();
  {
    QPainter painter(&shot);
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top == &window || !top->isVisible() || !qobject_cast<QDialog*>(top)) continue;
      painter.drawPixmap(window.mapFromGlobal(top->pos()), top->grab());
    }
  }
  const QString file = QDir(folder).filePath(name);
  if (!shot.save(file)) return -1;
  std::printf("%s\n", qPrintable(file));
  return 1;
}

}  // namespace

int writeDocumentDialogScreens(const QString& folder, QSize size, const QString& suffix) {
  QWidget window;
  window.resize(size);
  window.show();
  ui::WindowPrompts prompts(&window);
  NoPrograms programs;
  ui::WindowDocumentViews views(&window, prompts);
  const auto phones = samplePhones(200);
  const KhataListContext stock{.shop = shop, .printedStamp = u"Printed 05 Mar 2025, 04:07 PM"_s, .showBuyPrices = true};
  const auto actions = DocumentActions::create([&] { return buildKhataListPdf(phones, u"All phones"_s, stock); },
                                               khataListFileName(1741000000000), u"Stock List"_s, PageFormat::a4(),
                                               {prompts, FileSystem::system(), programs, Folders::system(), views});
  int written = 0;
  const auto add = [&](int files) {
    if (files < 0) return false;
    written += files;
    return true;
  };

  auto* sheet = new ui::DocumentSheet(actions, &window);
  sheet->show();
  QTest::qWait(50);
  if (!add(grabScreen(window, folder, u"dialog-document-actions"_s + suffix))) return -1;
  sheet->reject();
  delete sheet;

  {
    ui::DocumentPreview preview(actions, prompts, &window);
    preview.show();
    if (!QTest::qWaitFor([&] { return preview.pages()->pageCount() > 0; }, 10000)) {
      std::fprintf(stderr, "screens: the preview showed no pages\n");
      return -1;
    }
    if (!add(grabScreen(window, folder, u"dialog-document-preview"_s + suffix))) return -1;
  }

  // The label options wait for an answer; they are drawn, then cancelled.
  auto asked = ui::showPhoneLabelOptions(&window, 3, {});
  QTest::qWait(50);
  if (!add(grabScreen(window, folder, u"dialog-label-options"_s + suffix))) return -1;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (auto* dialog = qobject_cast<QDialog*>(top); dialog && dialog->isVisible()) dialog->reject();
  }
  QCoro::waitFor(std::move(asked));
  return written;
}

}  // namespace kelvaro::screens
