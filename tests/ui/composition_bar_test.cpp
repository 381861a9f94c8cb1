/*
 * Builds composition bars from labelled amounts and checks which parts are kept, what share each
 * gets and how much height the view asks for.
 */
#include "ui/kit/composition_bar.h"

#include <gtest/gtest.h>

namespace kelvaro::ui {
namespace {

using namespace Qt::StringLiterals;

TEST(CompositionBar, SplitsTheWholeAmongThePartsAboveZeroInTheirOrder) {
  const std::unique_ptr<CompositionBarView> bar(CompositionBar{
      {{u"Cash"_s, 300, colour::success},
       {u"Bank"_s, -50, colour::secondary},
       {u"Accessories"_s, 0, colour::amber},
       {u"New mobile"_s, 100, colour::primary}}}.build());
  ASSERT_EQ(bar->parts().size(), 2U) << "an overdrawn account and an empty line take no part";
  EXPECT_EQ(bar->parts()[1].label, u"New mobile"_s);
  // The kept parts sum to 300 + 100 = 400, giving 300/400 and 100/400; the -50 must not lower the
  // whole. Both shares are exact in binary, so they can be compared for equality.
  EXPECT_EQ(bar->shares(), (std::vector<double>{0.75, 0.25}));
  EXPECT_GT(bar->heightForWidth(400), CompositionBarView::barHeight) << "the legend under the bar";
  EXPECT_GE(bar->heightForWidth(60), bar->heightForWidth(400)) << "a narrow legend wraps";
}

TEST(CompositionBar, WithNothingAboveZeroItTakesNoRoom) {
  const std::unique_ptr<CompositionBarView> bar(CompositionBar{{{u"Cash"_s, 0, colour::success}}}.build());
  EXPECT_TRUE(bar->parts().empty());
  EXPECT_EQ(bar->heightForWidth(400), 0);
}

}  // namespace
}  // namespace kelvaro::ui
