/*
 * Builds a small window with an email field, a password field, a visible and a hidden label and a
 * chip, and checks the text report made of it. The report has one line for each widget listed,
 * with its kind first and tabs between the columns, and linesOf() picks out the lines of one kind
 * for the checks.
 */
#include "desktop/app/screen_report.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include "ui/kit/chip.h"
#include "ui/theme/theme.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

// The lines of the report whose kind is `kind`, without the kind.
QStringList linesOf(const QString& report, const QString& kind) {
  QStringList found;
  for (const QString& line : report.split(u'\n', Qt::SkipEmptyParts)) {
    // The tab is part of the match, so a longer kind that merely begins with the same letters is
    // not taken. For "field" the line "field\tabc" gives "abc", as the extra 1 skips the tab.
    if (line.startsWith(kind + u'\t')) found.push_back(line.mid(kind.size() + 1));
  }
  return found;
}

TEST(ScreenReport, ListsWhatShowsWithItsFacesAndNeverAPassword) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* email = new QLineEdit;
  email->setPlaceholderText(u"Email address"_s);
  email->setFont(ui::textFont(14));
  auto* password = new QLineEdit;
  password->setEchoMode(QLineEdit::Password);
  password->setText(u"windows-secret"_s);
  auto* hidden = new QLabel(u"Not shown"_s);
  layout->addWidget(email);
  layout->addWidget(password);
  layout->addWidget(new QLabel(u"Welcome back"_s));
  layout->addWidget(hidden);
  layout->addWidget(ui::Chip::filter(u"Sold"_s, 3, false, [] {}).build());
  // Hidden before the window shows, since showing a parent leaves a child that was hidden on
  // purpose out of sight.
  hidden->hide();
  window.show();

  const QString report = ScreenReport::describe(window);
  EXPECT_FALSE(report.contains(u"windows-secret"_s)) << report.toStdString();
  EXPECT_FALSE(report.contains(u"Not shown"_s)) << "a hidden widget is not listed";

  const QStringList fields = linesOf(report, u"field"_s);
  ASSERT_EQ(fields.size(), 2) << report.toStdString();
  const QStringList first = fields[0].split(u'\t');
  // The columns left after the kind are the place, the face and the text.
  ASSERT_EQ(first.size(), 3);
  EXPECT_EQ(first[2], u"Email address"_s) << "an empty field shows its placeholder";
  // The name of the face can be checked only where the text face is available.
  if (ui::hasTextFace()) EXPECT_EQ(first[1], u"Poppins Regular"_s);
  const QStringList place = first[0].split(u',');
  ASSERT_EQ(place.size(), 4);
  // The place is x, y, width and height, with the corner in screen coordinates, hence the mapping
  // to global.
  EXPECT_EQ(QRect(place[0].toInt(), place[1].toInt(), place[2].toInt(), place[3].toInt()),
            QRect(email->mapToGlobal(QPoint(0, 0)), email->size()));
  // The text is the last column, so a line that ends in a tab has an empty one.
  EXPECT_TRUE(fields[1].endsWith(u'\t')) << "the password field is listed without its text";

  // Only "Welcome back" counts: the other label is hidden, and the chip has a kind of its own.
  EXPECT_EQ(linesOf(report, u"label"_s).size(), 1);
  const QStringList chips = linesOf(report, u"chip"_s);
  ASSERT_EQ(chips.size(), 1);
  // The chip's count of 3 is not part of its text.
  EXPECT_TRUE(chips[0].endsWith(u"\tSold"_s)) << chips[0].toStdString();
}

}  // namespace
}  // namespace kelvaro
