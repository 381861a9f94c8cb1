/*
 * Types into a SuggestInput and follows the text both ways between the input and the form's
 * Observable. Typed text runs through the suggestions function, whose results appear in offered()
 * and in the completer's popup. A pick, made by pick(), the keys or the mouse, writes the chosen
 * text to the input and the model and calls onPick with the row's index.
 */
#include "ui/kit/suggest_field.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "ui/kit/field.h"

namespace kelvaro::ui {
namespace {

// The options keep the address of model and a reference to picked, so both must outlive the field
// built from them.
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
  // All three names hold an n in either case; after the o, only Tecno holds "no".
  ASSERT_EQ(field.offered().size(), 3u);
  QTest::keyClicks(field.edit(), "o");
  ASSERT_EQ(field.offered().size(), 1u);
  EXPECT_EQ(field.offered()[0].text, "Tecno");
  EXPECT_GE(field.edit()->completer()->popup()->sizeHintForRow(0), 40) << "rows in the kit's two-line look";
  const QWidget* box = field.edit()->parentWidget();
  // The popup is a window of its own, placed in screen coordinates, so the box is mapped to them
  // before the two are compared.
  const QRect under(box->mapToGlobal(QPoint(0, 0)), box->size());
  EXPECT_GE(field.edit()->completer()->popup()->width(), under.width()) << "the list is as wide as the field";
  EXPECT_GT(field.edit()->completer()->popup()->y(), under.bottom()) << "and opens under it";

  field.pick(0);
  EXPECT_EQ(brand.value(), "Tecno");
  EXPECT_EQ(field.edit()->text(), "Tecno");
  // The index counts the offered rows: Tecno is second in the source list but was the only row on
  // offer.
  EXPECT_EQ(picked, std::vector<int>{0});

  QTest::keyClicks(field.edit(), "zz");
  EXPECT_TRUE(field.offered().empty());
  // The completer's model has one row here, the notice, while offered() is empty, so pick(0) below
  // finds nothing to take.
  const QModelIndex only = field.edit()->completer()->model()->index(0, 0);
  EXPECT_EQ(only.data().toString(), "No matches");
  EXPECT_FALSE(only.flags().testFlag(Qt::ItemIsEnabled)) << "the notice cannot be picked";
  field.pick(0);
  EXPECT_EQ(picked, std::vector<int>{0});

  brand.set("Samsung");
  EXPECT_EQ(field.edit()->text(), "Samsung") << "the field follows the form";
}

// Two people of one name and a third: the row chosen, by the keys or by a click, is the one that reaches the form,
// and the keyboard's highlight alone writes nothing into the input.
TEST(SuggestInput, TheRowChosenIsTheOneThatReachesTheForm) {
  const std::vector<Suggestion> people = {
      {"Bilal Malik", "0300 1111111"}, {"Bilal Malik", "0321 2222222"}, {"Bilal Mir", "0333 3333333"}};
  Observable<QString> name;
  std::vector<QString> picked;
  SuggestInput* self = nullptr;
  SuggestInput field({.label = "NAME",
                      .model = &name,
                      .suggestions =
                          [&](const QString& typed) {
                            std::vector<Suggestion> found;
                            for (const Suggestion& person : people)
                              if (person.text.contains(typed, Qt::CaseInsensitive)) found.push_back(person);
                            return found;
                          },
                      .onPick = [&](int index) { picked.push_back(self->offered()[size_t(index)].detail); },
                      .noMatches = "No matches"});
  // onPick reads offered() through self, so self must be set before a pick can happen. Two people
  // share a name, and only the detail tells which row was taken.
  self = &field;
  field.show();
  QApplication::setActiveWindow(&field);
  field.edit()->setFocus();
  QTest::keyClicks(field.edit(), "Bilal M");
  QAbstractItemView* list = field.edit()->completer()->popup();
  ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, 1000));
  QTest::keyClick(list, Qt::Key_Down);
  QTest::keyClick(list, Qt::Key_Escape);
  EXPECT_EQ(field.edit()->text(), "Bilal M") << "a highlight is not a choice";
  EXPECT_EQ(name.value(), "Bilal M");
  EXPECT_TRUE(picked.empty());

  QTest::keyClicks(field.edit(), "a");
  ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, 1000));
  // "Bilal Ma" leaves the two Maliks; the second step down reaches the second of them.
  QTest::keyClick(list, Qt::Key_Down);
  QTest::keyClick(list, Qt::Key_Down);
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_EQ(name.value(), "Bilal Malik");
  EXPECT_EQ(picked, std::vector<QString>{"0321 2222222"});

  // Selected so that the new text replaces the picked name. "Bil" offers all three people again,
  // and row 1 is the second Malik.
  field.edit()->selectAll();
  QTest::keyClicks(field.edit(), "Bil");
  ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, 1000));
  // visualRect() answers in viewport coordinates, so the mouse events go to the viewport and not
  // to the list.
  const QRect second = list->visualRect(list->model()->index(1, 0));
  QTest::mouseMove(list->viewport(), second.center());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
  EXPECT_EQ(name.value(), "Bilal Malik");
  EXPECT_EQ(picked, (std::vector<QString>{"0321 2222222", "0321 2222222"}));
  EXPECT_EQ(field.edit()->text(), name.value());
}

}  // namespace
}  // namespace kelvaro::ui
