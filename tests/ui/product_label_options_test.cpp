/*
 * Drives the label options dialog while its caller is still waiting for it. The answer is handed
 * to answerOpenDialog before showProductLabelOptions is awaited, because QCoro::waitFor does not
 * return until the task ends. What the callback notes through its references is checked after
 * that. Accepting the dialog yields the chosen options, rejecting it yields none.
 */
#include "ui/products/product_label_options.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

#include "support/dialog_closer.h"

namespace kelvaro::ui {
namespace {

using namespace Qt::StringLiterals;

using test::answerOpenDialog;
using test::tickBox;

TEST(ProductLabelOptions, TheNumberUnderTheBarsGoesWithTheBarcodeAndCopiesStayWithin200) {
  QWidget window;
  window.resize(900, 700);
  window.show();
  bool numberShownWithBars = false;
  bool numberHiddenWithout = false;
  QString copiesLabel;
  answerOpenDialog([&](QDialog& dialog) {
    numberShownWithBars = !tickBox(dialog, u"Number under the barcode"_s)->isHidden();
    tickBox(dialog, u"Barcode"_s)->click();
    numberHiddenWithout = tickBox(dialog, u"Number under the barcode"_s)->isHidden();
    tickBox(dialog, u"Item code (SKU)"_s)->click();
    dialog.findChild<QComboBox*>()->setCurrentIndex(0);
    for (auto* label : dialog.findChildren<QLabel*>()) {
      if (label->text().startsWith(u"Copies"_s, Qt::CaseInsensitive)) copiesLabel = label->text();
    }
    // A validator does not hold back setText(), so 500 gets into the input and has to be cut to
    // 200 on the way out. The copies input is taken to be the last line edit found, so another one
    // after it would be filled instead.
    dialog.findChildren<QLineEdit*>().last()->setText(u"500"_s);
    dialog.accept();
  });
  const auto chosen = QCoro::waitFor(showProductLabelOptions(&window, 2, {}));
  ASSERT_TRUE(chosen.has_value());
  EXPECT_TRUE(numberShownWithBars);
  EXPECT_TRUE(numberHiddenWithout);
  EXPECT_FALSE(chosen->barcode);
  EXPECT_TRUE(chosen->sku);
  EXPECT_TRUE(chosen->name) << "the rest as they started";
  EXPECT_EQ(chosen->size, documents::LabelSize::small);
  EXPECT_EQ(chosen->copies, 200);
  EXPECT_EQ(copiesLabel.toLower(), u"copies of each"_s);

  answerOpenDialog([](QDialog& dialog) { dialog.reject(); });
  EXPECT_FALSE(QCoro::waitFor(showProductLabelOptions(&window, 1, {})).has_value());
}

TEST(ProductLabelOptions, EveryChoiceAndFieldIsShownWholeInTheDialog) {
  QWidget window;
  window.resize(1366, 768);
  window.show();
  QStringList cut;
  answerOpenDialog([&](QDialog& dialog) {
    // Lets pending layout events finish before anything is measured.
    QCoreApplication::processEvents();
    for (QWidget* shown : dialog.findChildren<QWidget*>()) {
      auto* box = qobject_cast<QCheckBox*>(shown);
      const bool field = qobject_cast<QComboBox*>(shown) || qobject_cast<QLineEdit*>(shown);
      if ((!box && !field) || !shown->isVisible()) continue;
      // visibleRegion() leaves out what a parent's edge clips, so a region other than the full
      // rectangle means the widget is cut. Hidden widgets have an empty region and are skipped
      // above for that reason.
      if (shown->visibleRegion() != QRegion(shown->rect())) cut << (box ? box->text() : shown->accessibleName());
    }
    dialog.reject();
  });
  QCoro::waitFor(showProductLabelOptions(&window, 2, {}));
  EXPECT_TRUE(cut.isEmpty()) << cut.join(u", "_s).toStdString();
}

}  // namespace
}  // namespace kelvaro::ui
