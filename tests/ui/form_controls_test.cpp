/*
 * Exercises the kit's form controls, from date, time and number fields to drop-downs, steppers,
 * text areas and rows of marks, mostly by sending real key, mouse and wheel events to the widgets.
 * Each control is built with a callback or an observable model, and the tests compare what it
 * shows with what it reports. Several need a shown window with the focus settled first, since
 * focus decides whether a field follows its model or takes the wheel.
 */
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTest>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "platform/clock.h"
#include "ui/kit/controls.h"
#include "ui/kit/date_field.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/field.h"
#include "ui/kit/number_input.h"
#include "ui/kit/style_tiles.h"
#include "ui/kit/swatches.h"
#include "ui/kit/text.h"
#include "ui/kit/time_field.h"

namespace kelvaro::ui {
namespace {

TEST(DateField, ShowsDaysAsDdMmYyyyAndCannotBeTyped) {
  std::unique_ptr<DateInput> field(DateField{.label = "Date", .date = QDate(2025, 12, 1)}.build());
  EXPECT_EQ(field->edit()->text(), "01/12/2025");
  EXPECT_TRUE(field->edit()->isReadOnly());
  // Days and months are padded to two digits, so 5 March gives 05/03.
  EXPECT_EQ(DateInput::format(QDate(2024, 3, 5)), "05/03/2024");
  // The page's own change is shown too, without a call back.
  field->setDate(std::nullopt);
  EXPECT_TRUE(field->edit()->text().isEmpty());
}

TEST(DateField, TheCalendarStartsInsideItsBounds) {
  const DateBounds bounds{.first = QDate(2020, 1, 1), .last = QDate(2026, 6, 30)};
  // A day outside the bounds moves to the nearer one: 1 May 2019 to the first day, 1 January 2027
  // to the last. A day within them, here a leap day, stays as it is.
  for (const auto& [shown, start] : {std::pair{std::optional(QDate(2019, 5, 1)), QDate(2020, 1, 1)},
                                     {std::optional(QDate(2027, 1, 1)), QDate(2026, 6, 30)},
                                     {std::optional(QDate(2024, 2, 29)), QDate(2024, 2, 29)},
                                     {std::optional<QDate>(), QDate(2026, 6, 30)}}) {
    std::unique_ptr<DateInput> field(DateField{.date = shown, .bounds = bounds}.build());
    EXPECT_EQ(field->initialDay(), start);
  }
}

TEST(DateField, AnEmptyDateOpensOnTodayAndChooseStoresToday) {
  // Must be in place before the field asks for today. The last bound lies five years further on,
  // so 28 December 2026 can only come from this clock.
  const ManualClock clock(DateTime::local(2026, 12, 28, 15));
  // A due date, a reminder or a join date may lie years ahead; none of them starts there.
  const DateBounds ahead{.first = QDate(2020, 1, 1), .last = QDate(2031, 12, 30)};
  QWidget window;
  window.resize(800, 600);
  std::vector<QDate> picked;
  auto* field =
      DateField{.label = "Due date", .onChange = [&](QDate day) { picked.push_back(day); }, .bounds = ahead}.build();
  field->setParent(&window);
  window.show();
  EXPECT_EQ(field->initialDay(), QDate(2026, 12, 28));
  field->pick();
  QDialog* dialog = nullptr;
  // The dialog is polled for until it is on screen; the condition also stores the pointer used
  // below.
  ASSERT_TRUE(QTest::qWaitFor([&] { return (dialog = window.findChild<QDialog*>()) && dialog->isVisible(); }));
  QAbstractButton* choose = nullptr;
  for (auto* button : dialog->findChildren<QAbstractButton*>()) {
    if (button->text() == u"Choose") choose = button;
  }
  ASSERT_NE(choose, nullptr);
  choose->click();
  // No day was clicked in the calendar, so Choose takes the day it opened on.
  EXPECT_EQ(picked, std::vector<QDate>{QDate(2026, 12, 28)});
  EXPECT_EQ(field->edit()->text(), "28/12/2026");
}

TEST(DateField, APeriodNeverEndsBeforeItStarts) {
  const DateBounds bounds{.last = QDate(2026, 12, 31)};
  std::vector<std::pair<QDate, QDate>> reported;
  DateRangeInput range("From", "To", QDate(2026, 3, 10), QDate(2026, 3, 1), bounds,
                       [&](QDate from, QDate to) { reported.emplace_back(from, to); });
  // The end was given as 1 March, before the start on the 10th, and is raised to the start.
  EXPECT_EQ(range.to(), QDate(2026, 3, 10));
}

TEST(TimeField, ReadsHourFirstInAnUrduWindowToo) {
  // The direction belongs to the whole application. It is set before the field is built and put
  // back before the first check, so a failed assertion cannot leave later tests running right to
  // left.
  QApplication::setLayoutDirection(Qt::RightToLeft);
  std::unique_ptr<TimeInput> field(TimeField{.label = QStringLiteral("Time"), .hour = 23, .minute = 0}.build());
  QApplication::setLayoutDirection(Qt::LeftToRight);
  auto* edit = field->findChild<QTimeEdit*>();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text(), QStringLiteral("11:00 PM"));
}

TEST(Text, AnUrduLineCutInsideAnEnglishNameKeepsTheEllipsisAfterTheName) {
  const QFontMetrics metrics(textFont(13.5));
  for (const auto& [line, marked] : {std::pair{QStringLiteral("فروخت کنندہ: Muhammad Ali Khan"), true},
                                     std::pair{QStringLiteral("فروخت کنندہ: محمد علی خان صاحب"), false},
                                     std::pair{QStringLiteral("Sold by: Muhammad Ali Khan"), false}}) {
    // Two thirds of the line's own width forces a cut, whatever the font's measurements.
    const QString cut = elidedAtEnd(metrics, line, metrics.horizontalAdvance(line) * 2 / 3);
    EXPECT_TRUE(cut.contains(QChar(0x2026))) << line.toStdString();
    // U+200E is the left-to-right mark. An ellipsis has no direction of its own and in a
    // right-to-left line would jump to the far side of an English name; the mark after it holds it
    // in place. A line cut inside Urdu, or English throughout, needs none.
    EXPECT_EQ(cut.endsWith(QChar(0x200E)), marked) << line.toStdString();
    // With room to spare the line comes back unchanged, with neither ellipsis nor mark.
    EXPECT_EQ(elidedAtEnd(metrics, line, metrics.horizontalAdvance(line) + 10), line);
  }
}

TEST(NumberInput, FollowsItsModelUnlessItHasTheFocus) {
  QWidget window;
  Observable<QString> price(QStringLiteral("1200"));
  auto* input = new NumberInput("Price", price, {.digits = 6, .check = [](const QString& t) { return t != "0"; }});
  auto* other = new QLineEdit;
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(input);
  layout->addWidget(other);
  window.show();
  // Keyboard focus only takes effect in the active window, and the steps below turn on it.
  QApplication::setActiveWindow(&window);
  EXPECT_EQ(input->edit()->text(), "1200");

  input->edit()->setFocus();
  input->edit()->selectAll();
  // The first key replaces the selected 1200. The letter is dropped, and so is the 7, which would
  // be a seventh digit.
  QTest::keyClicks(input->edit(), "12a34567");
  EXPECT_EQ(input->edit()->text(), "123456");
  EXPECT_EQ(price.value(), "123456");

  // A change to the model must not overwrite what the user is typing; the field catches up with 99
  // once the focus leaves it.
  price.set(QStringLiteral("99"));
  EXPECT_EQ(input->edit()->text(), "123456");
  other->setFocus();
  EXPECT_EQ(input->edit()->text(), "99");
  price.set(QStringLiteral("0"));
  EXPECT_EQ(input->edit()->text(), "0");
  // The check refuses "0", yet the field shows it: a value that fails is marked wrong, not held
  // back.
  EXPECT_TRUE(input->isWrong());
}

TEST(NumberInput, DecimalsTakeOnePointAndTheirPlaces) {
  Observable<QString> weight;
  NumberInput input("Weight", weight, {.decimal = true, .digits = 3, .decimals = 2});
  // The 5 is a third decimal, the second point is one too many and the 6 is again past the places,
  // which leaves 12.34.
  QTest::keyClicks(input.edit(), "12.345.6");
  EXPECT_EQ(weight.value(), "12.34");
  input.edit()->setText("12.");
  // setText() does not emit textEdited, so the edit is announced by hand. A point with no digit
  // after it counts as wrong.
  Q_EMIT input.edit()->textEdited(input.edit()->text());
  EXPECT_TRUE(input.isWrong());
}

// What a number field keeps of what is typed key by key, or pasted (inserted whole) over what it held.
TEST(NumberInput, KeepsTheDigitsOfWhatIsTypedOrPastedAndNothingElse) {
  const NumberFormat money{.digits = 12};
  const NumberFormat pieces{.digits = 6};
  const NumberFormat adjustment{.decimal = true, .digits = 12};
  struct Case {
    // A reference, so the formats above must outlive the cases.
    const NumberFormat& format;
    QString held;
    QString typed;
    QString pasted;
    QString kept;
  };
  // Typing and pasting differ for whole numbers. Typed key by key, the point in 1500.50 is simply
  // refused and the digits run on to 150050; pasted, the text is read as an amount and its
  // fraction is cut, giving 1500. The point in "Rs." is not taken for a decimal one, and Urdu
  // digits come out as 123. Past the limit, further digits are dropped.
  const std::vector<Case> cases = {
      {money, {}, "1500.50", {}, "150050"},    {pieces, {}, "1.5", {}, "15"},
      {money, {}, "12a3 4", {}, "1234"},       {money, {}, "1234567890123", {}, "123456789012"},
      {pieces, {}, "12345678", {}, "123456"},  {money, {}, {}, "PKR 1,500.50", "1500"},
      {money, {}, {}, "Rs. 2,000/-", "2000"},  {money, {}, {}, "\u06F1\u06F2\u06F3", "123"},
      {money, "1", {}, "0,000", "10000"},      {adjustment, {}, "12.5.5", {}, "12.55"},
      {adjustment, {}, "1x0.25", {}, "10.25"}, {adjustment, {}, {}, "7.5%", "7.5"},
  };
  for (const Case& c : cases) {
    QLineEdit edit;
    takeNumbers(&edit, c.format);
    edit.setText(c.held);
    QString edited;
    // Connected after the held text is set, so only the typing or pasting is recorded.
    QObject::connect(&edit, &QLineEdit::textEdited, [&](const QString& text) { edited = text; });
    if (!c.typed.isEmpty()) QTest::keyClicks(&edit, c.typed);
    // Goes in at the cursor, which setText() left at the end: "1" followed by "0,000" gives 10000.
    if (!c.pasted.isEmpty()) edit.insert(c.pasted);
    EXPECT_EQ(edit.text(), c.kept) << (c.typed + c.pasted).toStdString();
    EXPECT_EQ(edited, c.kept) << "what the form is told is what the field shows";
  }
}

TEST(Dropdown, ReportsTheChosenValueAndShowsAValueItHasNotAsNothing) {
  QVariant chosen;
  std::unique_ptr<DropdownInput> dropdown(Dropdown{
      .label = "Pay by",
      .hint = "Choose",
      .entries = {{"Cash", "cash"}, {"Bank", "bank"}},
      .current = "bank",
      .onChange = [&](const QVariant& v) {
        chosen = v;
      }}.build());
  EXPECT_EQ(dropdown->value(), "bank");
  // The value it was built with is not reported, only a later change.
  EXPECT_FALSE(chosen.isValid());
  dropdown->combo()->setCurrentIndex(0);
  EXPECT_EQ(chosen, "cash");
  // No entry has this value, so the drop-down falls back to an invalid QVariant and does not keep
  // Bank or Cash.
  dropdown->setValue("easypaisa");
  EXPECT_FALSE(dropdown->value().isValid());
}

TEST(Dropdown, AWheelPassingOverItOnTheWayDownTheFormLeavesTheChoice) {
  QScrollArea form;
  auto* content = new QWidget;
  auto* layout = new QVBoxLayout(content);
  // What the user is typing in; the drop-down below it was never chosen.
  auto* typing = new QLineEdit;
  layout->addWidget(typing);
  layout->addSpacing(300);
  DropdownInput* grade = Dropdown{.entries = {{"Grade A", "a"}, {"Grade C", "c"}}, .current = "a"}.build();
  layout->addWidget(grade);
  layout->addSpacing(900);
  form.setWidget(content);
  form.setWidgetResizable(true);
  form.resize(320, 400);
  form.show();
  typing->setFocus();
  QApplication::processEvents();
  QComboBox* combo = grade->combo();
  const QPointF at = combo->rect().center();
  // An angle of -120 is one notch towards the user, which on a focused combo box would step from
  // Grade A to Grade C.
  QWheelEvent wheel(at, combo->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(combo, &wheel);
  EXPECT_EQ(grade->value(), "a");
  EXPECT_FALSE(combo->hasFocus());
}

// Every page alike: a drop-down or a spin field takes the wheel only while it has the focus, and the wheel gives it
// none; otherwise the wheel goes on to the page, which scrolls past it.
TEST(Dropdown, NoFieldTakesTheWheelWithoutTheFocusAndThePageScrollsPastIt) {
  QScrollArea form;
  auto* content = new QWidget;
  auto* layout = new QVBoxLayout(content);
  auto* typing = new QLineEdit;
  layout->addWidget(typing);
  auto* plain = new QComboBox;
  plain->addItems({"Cash in hand", "Bank"});
  layout->addWidget(plain);
  TimeInput* time = TimeField{.label = "Time", .hour = 9, .minute = 30}.build();
  layout->addWidget(time);
  layout->addSpacing(1200);
  form.setWidget(content);
  form.setWidgetResizable(true);
  form.resize(320, 400);
  form.show();
  typing->setFocus();
  QApplication::processEvents();
  QAbstractSpinBox* spin = time->edit();
  ASSERT_NE(spin, nullptr);
  // Under Qt::WheelFocus the wheel itself would give the spin box the focus, and the field would
  // then turn.
  EXPECT_NE(spin->focusPolicy(), Qt::WheelFocus);
  const QTime before = time->edit()->time();
  for (QWidget* under : {static_cast<QWidget*>(plain), static_cast<QWidget*>(spin)}) {
    const QPointF at = under->rect().center();
    QWheelEvent wheel(at, under->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(under, &wheel);
    // Left to the parents, which scroll the page.
    EXPECT_FALSE(wheel.isAccepted());
  }
  EXPECT_EQ(plain->currentIndex(), 0);
  EXPECT_EQ(time->edit()->time(), before);

  // With the focus, the field is the user's to turn.
  plain->setFocus();
  const QPointF at = plain->rect().center();
  QWheelEvent wheel(at, plain->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  // The same notch now moves the choice from the first entry to the second.
  QApplication::sendEvent(plain, &wheel);
  EXPECT_EQ(plain->currentIndex(), 1);
}

TEST(Dropdown, ALongListCanBeTypedInto) {
  // Declared before the drop-down, so the model outlives the widget that reads it.
  QStandardItemModel suppliers;
  for (int i = 0; i < 2'000; ++i) suppliers.appendRow(new QStandardItem(QStringLiteral("Supplier %1").arg(i)));
  suppliers.appendRow(new QStandardItem("City Mobiles"));
  QVariant chosen;
  std::unique_ptr<DropdownInput> dropdown(
      Dropdown{.model = &suppliers, .onChange = [&](const QVariant& v) { chosen = v; }, .typeable = true}.build());
  dropdown->show();
  auto* completer = dropdown->combo()->completer();
  ASSERT_NE(completer, nullptr);
  // Lower case and from the middle of the name: the match ignores case and looks anywhere in the
  // text. Matching from the start would find nothing.
  completer->setCompletionPrefix("mobiles");
  ASSERT_EQ(completer->completionCount(), 1);
  // The index is row 0 of the matches but row 2000 of the suppliers. The drop-down has to map it
  // back, or it would report Supplier 0.
  Q_EMIT completer->activated(completer->completionModel()->index(0, 0));
  EXPECT_EQ(chosen, "City Mobiles");
}

/// Where `popup` stands against the box of the field that opened it.
void expectUnderItsBox(const QWidget* popup, const QWidget* inside) {
  // Climbs from the inner widget to the nearest FieldBox around it. The assertions below leave
  // only this helper, so the calling test carries on after a failure.
  const QWidget* box = inside;
  while (box && !dynamic_cast<const FieldBox*>(box)) box = box->parentWidget();
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(popup->isVisible());
  const QRect field(box->mapToGlobal(QPoint(0, 0)), box->size());
  // A popup is a window of its own, so its geometry is already in screen coordinates like the
  // rectangle above.
  const QRect list = popup->geometry();
  EXPECT_GE(list.width(), field.width()) << "no narrower than its field";
  EXPECT_EQ(list.left(), field.left());
  // QRect::bottom() is the last row of pixels inside the box, so a list directly beneath it
  // passes.
  EXPECT_GT(list.top(), field.bottom()) << "under the field, leaving its label and its value in sight";
}

TEST(Dropdown, ItsListsOpenUnderTheFieldsBoxAndAsWideAsIt) {
  QWidget form;
  auto* layout = new QVBoxLayout(&form);
  QStandardItemModel suppliers;
  for (const char* name : {"City Mobiles", "Hafeez Centre", "Mall Road Traders"})
    suppliers.appendRow(new QStandardItem(name));
  // The second entry is current on purpose: some styles shift the list so that the current row
  // covers the field.
  DropdownInput* plain =
      Dropdown{.label = "Condition", .entries = {{"New", "new"}, {"Used", "used"}}, .current = "used"}.build();
  DropdownInput* typeable = Dropdown{.label = "Supplier", .model = &suppliers, .typeable = true}.build();
  layout->addWidget(plain);
  layout->addWidget(typeable);
  layout->addStretch();
  form.setGeometry(20, 20, 360, 400);
  form.show();
  // Screen positions are only worth comparing once the window is really up.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

  plain->combo()->showPopup();
  // The view sits inside a container, and that container is the popup window.
  expectUnderItsBox(plain->combo()->view()->window(), plain->combo());
  plain->combo()->hidePopup();

  typeable->combo()->lineEdit()->setFocus();
  // Two suppliers contain an "a", Hafeez Centre and Mall Road Traders, so the completer has
  // something to show.
  QTest::keyClicks(typeable->combo()->lineEdit(), "a");
  expectUnderItsBox(typeable->combo()->completer()->popup(), typeable->combo());
}

TEST(Controls, StepperAndSegmentsStayInTheirRange) {
  std::vector<qint64> steps;
  // Starts at 1 in a range of 1 to 3. Down at the bottom and the third Up at the top change
  // nothing and are not reported, which leaves 2 and 3.
  Stepper stepper(1, 1, 3, [&](qint64 v) { steps.push_back(v); });
  QTest::keyClick(&stepper, Qt::Key_Down);
  QTest::keyClick(&stepper, Qt::Key_Up);
  QTest::keyClick(&stepper, Qt::Key_Up);
  QTest::keyClick(&stepper, Qt::Key_Up);
  EXPECT_EQ(steps, (std::vector<qint64>{2, 3}));

  std::vector<int> picked;
  SegmentedChoice choice({"Day", "Week", "Month"}, 0, [&](int i) { picked.push_back(i); });
  // At its natural size the centre falls on the middle of the three segments, Week.
  choice.resize(choice.sizeHint());
  QTest::keyClick(&choice, Qt::Key_Left);
  QTest::mouseClick(&choice, Qt::LeftButton, {}, choice.rect().center());
  QTest::keyClick(&choice, Qt::Key_Right);
  QTest::keyClick(&choice, Qt::Key_Right);
  // Unlike the stepper, the segments report at their ends too: Left on Day gives 0 again, and the
  // second Right repeats 2.
  EXPECT_EQ(picked, (std::vector{0, 1, 2, 2}));
}

TEST(TextArea, GrowsWithItsTextUpToItsMostLines) {
  QString last;
  std::unique_ptr<QWidget> area(
      TextArea{.label = "Note", .onChange = [&](const QString& t) { last = t; }, .minLines = 2, .maxLines = 4}.build());
  auto* edit = area->findChild<QPlainTextEdit*>();
  ASSERT_NE(edit, nullptr);
  auto* box = edit->parentWidget();
  const int empty = box->height();
  edit->setPlainText("one\ntwo\nthree");
  const int three = box->height();
  edit->setPlainText("1\n2\n3\n4\n5\n6\n7");
  EXPECT_GT(three, empty);
  EXPECT_GT(box->height(), three);
  // From two lines to three the box grew by one line. Seven lines may add just one more, as the
  // box stops at four.
  EXPECT_EQ(box->height(), three + (three - empty));
  EXPECT_EQ(last, "1\n2\n3\n4\n5\n6\n7");
}

TEST(SearchField, ClearingReportsTheEmptyText) {
  QStringList seen;
  std::unique_ptr<FieldBox> box(
      SearchField{.hint = "Search", .onChange = [&](const QString& t) { seen += t; }}.build());
  // isVisible() is false for any child of a box not shown, so the checks on the clear button need
  // this.
  box->show();
  auto* edit = static_cast<QLineEdit*>(box->input());
  QTest::keyClicks(edit, "ab");
  auto* clear = box->findChild<QAbstractButton*>();
  ASSERT_NE(clear, nullptr);
  EXPECT_TRUE(clear->isVisible());
  QTest::mouseClick(clear, Qt::LeftButton);
  // Clearing goes through the same callback as typing, so the page learns of the empty text.
  EXPECT_EQ(seen, (QStringList{"a", "ab", ""}));
  EXPECT_FALSE(clear->isVisible());
}

// Left and Right walk the marks the way the row reads and stop at its ends; Space or Enter picks the one reached.
TEST(MarkRows, ArrowsWalkTheRowAsItReadsAndSpaceOrEnterPicks) {
  const std::vector<QRgb> colours{0xFF111111, 0xFF222222, 0xFF333333};
  for (const auto direction : {Qt::LeftToRight, Qt::RightToLeft}) {
    // In a right-to-left row the next mark lies to the left, so the keys swap.
    const Qt::Key onward = direction == Qt::LeftToRight ? Qt::Key_Right : Qt::Key_Left;
    const Qt::Key back = direction == Qt::LeftToRight ? Qt::Key_Left : Qt::Key_Right;
    QRgb picked = 0;
    ColourSwatches swatches(colours, colours[0], [&](QRgb colour) { picked = colour; });
    swatches.setLayoutDirection(direction);
    // Four steps in a row of three stop at the last mark and do not wrap; one step back is then
    // the second. With wrapping they would end on another colour.
    for (int i = 0; i < 4; ++i) QTest::keyClick(&swatches, onward);
    QTest::keyClick(&swatches, back);
    QTest::keyClick(&swatches, Qt::Key_Space);
    EXPECT_EQ(picked, colours[1]) << direction;
    EXPECT_EQ(swatches.chosen(), colours[1]);

    std::optional<PageLook> look;
    StyleTiles tiles({"Classic", "Modern", "Bold", "Minimal"}, PageLook::classic, 0xFF1565C0,
                     [&](PageLook chosen) { look = chosen; });
    tiles.setLayoutDirection(direction);
    // Already at the first tile, so this step goes nowhere and the two onward reach the third,
    // Bold.
    QTest::keyClick(&tiles, back);
    QTest::keyClick(&tiles, onward);
    QTest::keyClick(&tiles, onward);
    QTest::keyClick(&tiles, Qt::Key_Return);
    EXPECT_EQ(look, PageLook::bold) << direction;
  }
}

}  // namespace
}  // namespace kelvaro::ui
