#include "ui/kit/card.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "ui/kit/empty_state.h"
#include "ui/kit/field.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {
namespace {

// The card as it paints itself, and as its shapes draw it, on the same page background.
struct Pictures {
  QImage shown;
  QImage drawn;
};

Pictures picturesOf(CardFrame& card, QSize size) {
  card.resize(size);
  Pictures pictures{QImage(size, QImage::Format_ARGB32_Premultiplied),
                    QImage(size, QImage::Format_ARGB32_Premultiplied)};
  for (QImage* image : {&pictures.shown, &pictures.drawn}) image->fill(QColor(colour::background));
  card.render(&pictures.shown, {}, {}, QWidget::DrawWindowBackground);
  QPainter painter(&pictures.drawn);
  CardFrame::paintFace(painter, card.face(), card.radius(), QColor());
  return pictures;
}

// The largest difference of any channel of any pixel.
int differenceOf(const QImage& one, const QImage& other) {
  int most = 0;
  for (int y = 0; y < one.height(); ++y) {
    for (int x = 0; x < one.width(); ++x) {
      const QRgb a = one.pixel(x, y);
      const QRgb b = other.pixel(x, y);
      most = std::max({most, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                       std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
    }
  }
  return most;
}

TEST(Card, AFaceOfAnySizeLooksAsItsShapesDrawIt) {
  CardFrame card(20, 16);
  for (const QSize size : {QSize(60, 50), QSize(320, 140), QSize(1300, 2400), QSize(45, 900)}) {
    const Pictures pictures = picturesOf(card, size);
    // The faint shadow, laid on the picture first and then on the page, rounds by a step or two; a wrong cut
    // shows as a border or a shadow missing or doubled.
    EXPECT_LE(differenceOf(pictures.shown, pictures.drawn), 3) << size.width() << "x" << size.height();
  }
}

// On an Urdu page a Latin title or label ("IMEI", "RAM") stands where the page begins, beside the card's icon and
// over its field's start, not at the far end where its own direction would put it.
TEST(Card, ALatinTitleOnAnUrduPageStandsAtTheLineStart) {
  QApplication::setLayoutDirection(Qt::RightToLeft);
  std::unique_ptr<CardFrame> card(
      FormCard{.title = QStringLiteral("IMEIs"), .icon = Icon::phone, .content = new QWidget}.build());
  std::unique_ptr<QLabel> label(fieldLabel(QStringLiteral("RAM")));
  QApplication::setLayoutDirection(Qt::LeftToRight);
  const QLabel* title = card->findChild<QLabel*>();
  ASSERT_NE(title, nullptr);
  for (const QLabel* shown : {title, static_cast<const QLabel*>(label.get())}) {
    EXPECT_EQ(shown->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight | Qt::AlignAbsolute)
        << shown->text().toStdString();
  }
}

// An empty list's message shows every line it wraps to, in a scrolling page as the till's stock has it and in
// every language's face.
TEST(EmptyState, ShowsEveryLineOfItsMessage) {
  const QString texts[] = {
      QStringLiteral("No accessory matches. Add products from the Accessories page."),
      QStringLiteral("Record money received or paid out to keep your cash book complete, every day of the year."),
      QStringLiteral(
          "کوئی ایکسیسری نہیں ملی۔ ایکسیسریز کے صفحے سے پروڈکٹس شامل کریں، پھر یہاں سے بیچیں اور بل بنائیں۔"),
  };
  for (const QString& text : texts) {
    SCOPED_TRACE(text.toStdString());
    QScrollArea page;
    page.setWidgetResizable(true);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->addWidget(EmptyState{.icon = Icon::inbox, .title = text, .message = text}.build());
    column->addStretch(1);
    page.setWidget(content);
    page.resize(700, 500);
    page.show();
    QApplication::processEvents();
    const auto labels = content->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 2);
    for (const QLabel* label : labels) {
      const QRect needed =
          label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 100'000), Qt::TextWordWrap, label->text());
      EXPECT_GE(label->height(), needed.height()) << label->width();
      EXPECT_GT(needed.height(), label->fontMetrics().lineSpacing()) << "the text wraps to two lines";
    }
  }
}

}  // namespace
}  // namespace kelvaro::ui
