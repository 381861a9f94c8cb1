/*
 * Drives the catalogue page with mouse and key events and checks the result in three places: the
 * phoneModels box, the figures and rows of the page, and the toasts that the recording prompts
 * keep. A test seeds the box with entry(), then calls open(); until then the page pointer is null,
 * and the input helpers and listed() all go through it. Widgets are found by the text a user
 * reads, so a changed label or button text breaks the lookup. The editor is looked for among the
 * top-level windows, not inside the page.
 */
#include "desktop/khata/models_page.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "core/services/store_boxes.h"
#include "modules/books/shop_books.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"
#include "support/widget_search.h"
#include "ui/expenses/expense_categories.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/kit/button.h"
#include "ui/kit/chip.h"
#include "ui/kit/controls.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/field.h"
#include "ui/kit/shell_scope.h"
#include "ui/kit/table.h"
#include "ui/products/catalog_list_panel.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using test::buttonOf;
using test::widgetsOf;

// Built with designated initialisers, which must keep the order of these fields. A rate left out
// stays nullopt, which is kept apart from a rate of 0, and bought becomes the entry's timesUsed.
struct EntrySpec {
  QString brand;
  QString model;
  qint64 bought = 0;
  std::optional<Rupees> rate;
  QString shop = u"shop1"_s;
};

class ModelsPage : public testing::Test {
protected:
  // The shell is marked before open() can build a page in it; open(false) hands the page no shell
  // at all.
  ModelsPage() { ui::DesktopShellScope::mark(shell); }

  // The clientId is the two names run together, "SamsungGalaxy A15", while the box key comes from
  // keyFor(): "samsung|galaxy a15". The tests look entries up by that key, so two specs with the
  // same brand and model share one place in the box.
  void entry(const EntrySpec& spec) {
    PhoneModelEntry made;
    made.clientId = spec.brand + spec.model;
    made.shopId = spec.shop;
    made.brand = spec.brand;
    made.model = spec.model;
    made.timesUsed = spec.bought;
    made.defaultRate = spec.rate;
    models().put(PhoneModelEntry::keyFor(spec.brand, spec.model), made);
  }
  void open(bool inShell = true) {
    page =
        std::make_unique<DesktopModelsPage>(shop.dovra, shopId, books, shop.prompts, sync, inShell ? &shell : nullptr);
    page->resize(1360, 900);
    if (inShell) shell.show();
    page->show();
    // Runs the pending show and layout events, so that later clicks at computed points meet
    // widgets in their final places.
    QCoreApplication::processEvents();
  }
  Box<PhoneModelEntry>& models() const { return shop.box(boxes::phoneModels); }

  // The line edit of the labelled field, on the page or in a dialog.
  QLineEdit* field(const QString& label, const QWidget* in = nullptr) const {
    // Compares the text of each label inside an input with the wanted one, asterisk included.
    // Gives null when none matches; type() does not check for that, so a wrong label there crashes
    // the test instead of failing it.
    for (auto* input : widgetsOf<ui::TextInput>(in ? in : page.get())) {
      for (auto* child : input->findChildren<QLabel*>()) {
        if (child->text() == label) return input->edit();
      }
    }
    return nullptr;
  }
  void chooseBrand(const QString& name) const {
    // Takes the first dropdown of the page. findText() gives -1 for a name that is not listed, and
    // setting that index clears the choice without an error.
    QComboBox* combo = widgetsOf<ui::DropdownInput>(page.get()).front()->combo();
    combo->setCurrentIndex(combo->findText(name));
  }
  void type(const QString& label, const QString& text) const {
    QLineEdit* edit = field(label);
    // Empties the field by code and then types key by key. Spaces in the text reach the field as
    // they are, which the trimming checks rely on.
    edit->clear();
    QTest::keyClicks(edit, text);
  }
  // Removes the old text with a Backspace over the selection, so the edit sees the removal as
  // typing too. That makes an empty text useful here: it clears a search the way a user would.
  static void retype(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
  }
  void press(const QString& label) const { QTest::mouseClick(buttonOf(page.get(), label), Qt::LeftButton); }
  QStringList listed() const {
    QStringList names;
    for (int row = 0; row < page->rows().rowCount(); ++row)
      names << page->rows().entryAt(row).brand + u' ' + page->rows().entryAt(row).model;
    return names;
  }
  // Aims 60 pixels in from the left and at the middle of the row: for row 1 that is the header's
  // height plus one and a half row heights. This holds only while the table is not scrolled. Gives
  // null if the click opened no dialog.
  ui::DialogFrame* clickRow(int row) const {
    ui::TableView* table = widgetsOf<ui::TableView>(page.get()).front();
    QTest::mouseClick(table, Qt::LeftButton, {},
                      QPoint(60, ui::TableView::headerHeight + row * table->rowHeight() + table->rowHeight() / 2));
    return shownEditor();
  }
  static ui::DialogFrame* shownEditor() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* dialog = dynamic_cast<ui::DialogFrame*>(widget); dialog && dialog->isVisible()) return dialog;
    }
    return nullptr;
  }

  test::ShopFixture shop;
  Observable<QString> shopId{u"shop1"_s};
  test::RecordingSync sync;
  Observable<BranchState> branches;
  ShopBooks books{shop.dovra, nullptr, branches, shop.prompts, sync};
  QWidget shell;
  // Declared last and so destroyed first, before the shell, the books, the sync and the shop it
  // was built with.
  std::unique_ptr<DesktopModelsPage> page;
};

TEST_F(ModelsPage, AnEmptyCatalogueSaysSo) {
  open();
  EXPECT_EQ(page->figureOf(u"Models"_s), u"0");
  EXPECT_EQ(page->figureOf(u"Most bought"_s), u"—");
  EXPECT_EQ(page->figureOf(u"With a usual rate"_s), u"0");
  EXPECT_TRUE(std::ranges::any_of(page->findChildren<QLabel*>(), [](const QLabel* label) {
    return label->isVisible() && label->text() == u"No models yet";
  }));
}

TEST_F(ModelsPage, AddingTakesTheTypedModelOnceAndEmptiesTheForm) {
  open();
  type(u"MODEL *"_s, u"Galaxy A15"_s);
  press(u"Add Model"_s);
  // Neither a record nor a toast may come of this press, so the toast count further down starts
  // from zero.
  EXPECT_TRUE(models().records().empty()) << "no brand chosen: nothing happens";
  EXPECT_TRUE(shop.prompts.toasts.empty());

  chooseBrand(u"Samsung"_s);
  type(u"MODEL *"_s, u"  Galaxy A15  "_s);
  type(u"USUAL RATE"_s, u"Rs. 45,000/-"_s);
  type(u"RAM"_s, u" 8GB "_s);
  press(u"Add Model"_s);
  // The typed spaces are trimmed and the key is in lower case, while the stored model keeps its
  // capitals.
  const auto stored = models().get(u"samsung|galaxy a15"_s);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->model, u"Galaxy A15");
  // The currency prefix, the comma and the "/-" ending are all dropped from "Rs. 45,000/-".
  EXPECT_EQ(stored->defaultRate, 45'000);
  EXPECT_EQ(stored->ram, u"8GB");
  // A field that was not filled in is stored as no value, not as empty text.
  EXPECT_EQ(stored->storage, std::nullopt);
  EXPECT_EQ(stored->shopId, u"shop1");
  EXPECT_TRUE(stored->isActive);
  EXPECT_FALSE(stored->isSynced);
  EXPECT_TRUE(field(u"MODEL *"_s)->text().isEmpty());
  EXPECT_TRUE(shop.prompts.toasts.empty()) << "no toast follows an add";
  EXPECT_EQ(page->figureOf(u"Models"_s), u"1");
  EXPECT_EQ(page->figureOf(u"With a usual rate"_s), u"1");

  chooseBrand(u"Samsung"_s);
  // Trimmed and in lower case this is "galaxy a15" again, so it meets the key already in the box
  // and is refused.
  type(u"MODEL *"_s, u"GALAXY a15 "_s);
  press(u"Add Model"_s);
  EXPECT_EQ(models().records().size(), 1u);
  ASSERT_EQ(shop.prompts.toasts.size(), 1u);
  EXPECT_EQ(shop.prompts.toasts[0].title, u"Already exists");
  EXPECT_EQ(shop.prompts.toasts[0].message, u"Samsung GALAXY a15 is already in your catalogue.");
  EXPECT_EQ(field(u"MODEL *"_s)->text(), u"GALAXY a15 ") << "the form keeps what was typed";
}

TEST_F(ModelsPage, TheListAndItsFiguresFollowTheSearchAndTheShop) {
  entry({.brand = u"Samsung"_s, .model = u"A15"_s, .bought = 3, .rate = 40'000});
  entry({.brand = u"Tecno"_s, .model = u"Spark 20"_s, .bought = 7});
  entry({.brand = u"Vivo"_s, .model = u"Y27"_s, .bought = 0, .rate = 0});
  entry({.brand = u"Infinix"_s, .model = u"Samba"_s, .bought = 0});
  // With 9 purchases this entry would head the list and the "Most bought" figure if the shop were
  // not checked.
  entry({.brand = u"Oppo"_s, .model = u"A18"_s, .bought = 9, .shop = u"shop2"_s});
  open();
  // Infinix and Vivo both stand at 0 purchases, and the tie is settled by name.
  EXPECT_EQ(listed(), (QStringList{u"Tecno Spark 20"_s, u"Samsung A15"_s, u"Infinix Samba"_s, u"Vivo Y27"_s}))
      << "the most bought first, another shop's left out";
  EXPECT_EQ(page->figureOf(u"Most bought"_s), u"Tecno Spark 20");
  EXPECT_EQ(page->figureOf(u"With a usual rate"_s), u"1") << "a rate of 0 is no rate";

  QLineEdit* search = nullptr;
  for (auto* edit : page->findChildren<QLineEdit*>()) {
    if (edit->placeholderText() == u"Search brand or model") search = edit;
  }
  ASSERT_NE(search, nullptr);
  // Matches in any case and in either name: the brand Samsung and the model Samba.
  QTest::keyClicks(search, u"SAM"_s);
  EXPECT_EQ(listed(), (QStringList{u"Samsung A15"_s, u"Infinix Samba"_s}));
  EXPECT_EQ(page->figureOf(u"Models"_s), u"2");
  EXPECT_EQ(page->figureOf(u"Most bought"_s), u"Samsung A15");

  retype(search, u"samba"_s);
  EXPECT_EQ(page->figureOf(u"Most bought"_s), u"—") << "bought 0 times";
  EXPECT_TRUE(std::ranges::any_of(page->findChildren<QWidget*>(), [](const QWidget* widget) {
    return widget->accessibleName() == u"Most bought: —" && widget->accessibleDescription() == u"Bought 0 times";
  }));

  // A tab away and back keeps the search.
  QTest::mouseClick(buttonOf(page.get(), u"Units"_s), Qt::LeftButton);
  QTest::mouseClick(buttonOf(page.get(), u"Models & Rates"_s), Qt::LeftButton);
  // The pointer was taken before the tabs changed, so this also needs the search field itself to
  // outlive the switch.
  EXPECT_EQ(search->text(), u"samba");
  EXPECT_EQ(listed(), QStringList{u"Infinix Samba"_s});

  shopId.set({});
  QTest::mouseClick(buttonOf(page.get(), u"Search"_s), Qt::LeftButton);
  // The search has to be emptied before counting, as "samba" would still hold the list to one row.
  retype(search, {});
  EXPECT_EQ(listed().size(), 5) << "with no shop every shop's entries are listed";
}

TEST_F(ModelsPage, AnEditedEntryStaysUnderItsFirstKey) {
  entry({.brand = u"Samsung"_s, .model = u"Galaxy A15"_s, .bought = 4});
  open();
  ui::DialogFrame* editor = clickRow(0);
  ASSERT_NE(editor, nullptr);
  auto* model = field(u"MODEL *"_s, editor);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->text(), u"Galaxy A15");
  retype(model, u" Galaxy A16 "_s);
  auto* active = widgetsOf<ui::Switch>(editor).front();
  QTest::mouseClick(active, Qt::LeftButton);
  // A purchase counts the model while the editor is open.
  {
    // Saves a changed copy behind the open editor, which was filled when the count was 4. Saving
    // the editor must therefore change the stored record and not write back what it read on
    // opening.
    PhoneModelEntry counted = *models().get(u"samsung|galaxy a15"_s);
    counted.timesUsed = 5;
    counted.save();
  }
  QTest::mouseClick(editor->confirmButton(), Qt::LeftButton);

  ASSERT_EQ(models().records().size(), 1u);
  // Renaming does not move the record: it now reads Galaxy A16 but is still found under the key of
  // its first name. References by key stay valid that way.
  const auto saved = models().get(u"samsung|galaxy a15"_s);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->model, u"Galaxy A16");
  EXPECT_FALSE(saved->isActive);
  EXPECT_EQ(saved->timesUsed, 5) << "the count raised meanwhile is kept";
  ASSERT_FALSE(shop.prompts.toasts.empty());
  EXPECT_EQ(shop.prompts.toasts.back().title, u"Saved");
  EXPECT_EQ(shop.prompts.toasts.back().message, u"Samsung Galaxy A16 updated.");
  EXPECT_EQ(listed(), QStringList{u"Samsung Galaxy A16"_s}) << "an inactive entry stays listed";

  chooseBrand(u"Samsung"_s);
  type(u"MODEL *"_s, u"Galaxy A15"_s);
  press(u"Add Model"_s);
  EXPECT_EQ(shop.prompts.toasts.back().title, u"Already exists") << "the old name stays taken";
  chooseBrand(u"Samsung"_s);
  // Its key, "samsung|galaxy a16", is held by no record, as the renamed one kept its old key.
  type(u"MODEL *"_s, u"Galaxy A16"_s);
  press(u"Add Model"_s);
  EXPECT_EQ(models().records().size(), 2u) << "the new name is free";
}

TEST_F(ModelsPage, TheOtherTabsHostTheListEditors) {
  open();
  QTest::mouseClick(buttonOf(page.get(), u"Colours"_s), Qt::LeftButton);
  const auto panels = widgetsOf<ui::CatalogListPanel>(page.get());
  ASSERT_EQ(panels.size(), 1u);
  QTest::keyClicks(panels.front()->addField(), u"Sky Blue"_s);
  panels.front()->add();
  // Asked in lower case on purpose: a colour saved as "Sky Blue" counts as taken in any case.
  EXPECT_TRUE(CatalogLists::taken(shop.dovra, u"shop1"_s, CatalogKind::color, u"sky blue"));

  QTest::mouseClick(buttonOf(page.get(), u"Brands"_s), Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(widgetsOf<ui::CatalogListPanel>(page.get()).size(), 1u) << "a fresh panel for every list";
  QTest::mouseClick(buttonOf(page.get(), u"Expense categories"_s), Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(page->tab(), DesktopModelsPage::expenseCategories);
  EXPECT_EQ(widgetsOf<ExpenseCategoriesPanel>(page.get()).size(), 1u);
  EXPECT_TRUE(widgetsOf<ui::CatalogListPanel>(page.get()).empty());
}

TEST_F(ModelsPage, OnItsOwnThePageShowsTheModelAloneAndSavesWithTheNames) {
  entry({.brand = u"Tecno"_s, .model = u"Spark 20"_s, .bought = 2});
  open(false);
  EXPECT_EQ(page->figureOf(u"Most bought"_s), u"Spark 20");
  // Opens the editor by row number, without a click on the table. Confirming it unchanged still
  // saves and shows a toast, here with the bare names and without the "updated." that follows
  // inside the shell.
  page->edit(0);
  ui::DialogFrame* editor = shownEditor();
  ASSERT_NE(editor, nullptr);
  QTest::mouseClick(editor->confirmButton(), Qt::LeftButton);
  EXPECT_EQ(shop.prompts.toasts.back().message, u"Tecno Spark 20");
}

}  // namespace
}  // namespace kelvaro
