#include "core/util/whatsapp.h"

#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "core/interaction/system_actions.h"
#include "core/util/platform_helper.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

TEST(WhatsApp, GivesEveryWayOfWritingANumberInInternationalDigits) {
  struct Case {
    OptionalText typed;
    OptionalText normalised;
  };
  const std::vector<Case> cases = {
      {u"03001234567"_s, u"923001234567"_s},
      {u"0300-1234567"_s, u"923001234567"_s},
      {u"+92 300 1234567"_s, u"923001234567"_s},
      {u"92-300-123 4567"_s, u"923001234567"_s},
      {u"0092 300 1234567"_s, u"923001234567"_s},
      {u"3001234567"_s, u"923001234567"_s},
      {u" (0300) 12-34-567 "_s, u"923001234567"_s},
      {u"+44 7911 123456"_s, u"447911123456"_s},  // a foreign number of 11 or more digits stays as it is
      {u"12345"_s, std::nullopt},                 // 92 in front still leaves it too short
      {u"0300"_s, std::nullopt},
      {u"none yet"_s, std::nullopt},
      {u""_s, std::nullopt},
      {std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(WhatsApp::normalise(c.typed), c.normalised) << orEmpty(c.typed).toStdString();
}

TEST(WhatsApp, PutsTheMessageInTheLinkAsAUriComponent) {
  const auto link = WhatsApp::link(u"0300-1234567"_s, u"Salam Ali & co! Qist #3: PKR 5,000 = 50%? (ok)\nشکریہ"_s);
  ASSERT_TRUE(link);
  EXPECT_EQ(
      link->toString(QUrl::FullyEncoded),
      u"https://wa.me/923001234567?text=Salam%20Ali%20%26%20co!%20Qist%20%233%3A%20PKR%205%2C000%20%3D%2050%25%3F%20"
      u"(ok)%0A%D8%B4%DA%A9%D8%B1%DB%8C%DB%81"_s);
  EXPECT_FALSE(WhatsApp::link(u"123"_s, u"Salam"_s));
}

/// Opens links as told, and remembers them.
class LinkOpener final : public SystemActions {
public:
  enum class Answer { opened, refused, throws } answer = Answer::opened;
  std::vector<QUrl> links;

  bool openLink(const QUrl& link) override {
    links.push_back(link);
    if (answer == Answer::throws) throw std::runtime_error("no program for the link");
    return answer == Answer::opened;
  }
  bool openFile(const QString&) override { return false; }
  bool startDetached(const QString&, const QStringList&) override { return false; }
};

TEST(WhatsApp, SendAnswersWhetherTheChatOpenedAndNeverThrows) {
  LinkOpener system;
  EXPECT_TRUE(WhatsApp::send(system, u"03001234567"_s, u"Salam"_s));
  ASSERT_EQ(system.links.size(), 1u);
  EXPECT_EQ(system.links[0].toString(), u"https://wa.me/923001234567?text=Salam"_s);

  EXPECT_FALSE(WhatsApp::send(system, u"12"_s, u"Salam"_s));
  EXPECT_EQ(system.links.size(), 1u);  // an unusable number opens nothing

  system.answer = LinkOpener::Answer::refused;
  EXPECT_FALSE(WhatsApp::send(system, u"03001234567"_s, u"Salam"_s));
  system.answer = LinkOpener::Answer::throws;
  EXPECT_FALSE(WhatsApp::send(system, u"03001234567"_s, u"Salam"_s));
}

TEST(PlatformHelper, DescribesTheMachineByItsHostName) {
  EXPECT_EQ(PlatformHelper::deviceNameFor(u"SHOP-PC"_s), u"Windows PC (SHOP-PC)"_s);
  EXPECT_EQ(PlatformHelper::deviceNameFor(u"  "_s), u"Windows PC"_s);
  EXPECT_EQ(PlatformHelper::deviceNameFor(std::nullopt), u"Windows PC"_s);

  const Json fields = PlatformHelper::deviceFields();
  EXPECT_EQ(fields["platform"], "desktop");
  EXPECT_EQ(QString::fromStdString(fields["device_name"].get<std::string>()), PlatformHelper::deviceName());
  EXPECT_TRUE(PlatformHelper::deviceName().startsWith(u"Windows PC"));
}

}  // namespace
}  // namespace kelvaro
