#include "ui/kit/suggest_field.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "ui/kit/field.h"

namespace kelvaro::ui {
namespace {

SuggestInput::Options brands(Observable<QString>& model, std::vector<int>& picked) {
  return {.label = "BRAND",
          .model = &model,
          .suggestions =
              [](const QString& typed) {
                std::vector<Suggestion> found;
                for (const QString brand : {"Samsung", "Tecno", "Infinix"}) {
                  if (brand.contains(typed, Qt::CaseInsensitive)) found.push_back({brand, {}});
                }
                return found;
              },
          .onPick = [&picked](int index) { picked.push_back(index); },
          .noMatches = "No matches"};
}

TEST(SuggestInput, OffersWhatHoldsTheTextAndPutsThePickIntoTheForm) {
  Observable<QString> brand;
  std::vector<int> picked;
  SuggestInput field(brands(brand, picked));
  field.show();
  field.edit()->setFocus();
  QTest::keyClicks(field.edit(), "N");
  EXPECT_EQ(brand.value(), "N") << "a text that is not suggested may be typed";
  ASSERT_EQ(field.offered().size(), 3u);
  QTest::keyClicks(field.edit(), "o");
  ASSERT_EQ(field.offered().size(), 1u);
  EXPECT_EQ(field.offered()[0].text, "Tecno");
  EXPECT_GE(field.edit()->completer()->popup()->sizeHintForRow(0), 40) << "rows in the kit's two-line look";
  const QWidget* box = field.edit()->parentWidget();
  const QRect under(box->mapToGlobal(QPoint(0, 0)), box->size());
  EXPECT_GE(field.edit()->completer()->popup()->width(), under.width()) << "the list is as wide as the field";
  EXPECT_GT(field.edit()->completer()->popup()->y(), under.bottom()) << "and opens under it";

  field.pick(0);
  EXPECT_EQ(brand.value(), "Tecno");
  EXPECT_EQ(field.edit()->text(), "Tecno");
  EXPECT_EQ(picked, std::vector<int>{0});

  QTest::keyClicks(field.edit(), "zz");
  EXPECT_TRUE(field.offered().empty());
  const QModelIndex only = field.edit()->completer()->model()->index(0, 0);
  EXPECT_EQ(only.data().toString(), "No matches");
  EXPECT_FALSE(only.flags().testFlag(Qt::ItemIsEnabled)) << "the notice cannot be picked";
  field.pick(0);
  EXPECT_EQ(picked, std::vector<int>{0});

  brand.set("Samsung");
  EXPECT_EQ(field.edit()->text(), "Samsung") << "the field follows the form";
}

}  // namespace
}  // namespace kelvaro::ui
