#include "modules/products/form_fields.h"

#include <gtest/gtest.h>

#include "support/recording_sync.h"
#include "support/signed_in.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

class FieldVisibility : public testing::Test {
protected:
  test::ShopFixture shop;
  test::RecordingSync sync;

  void storeText(const QString& shopId, const QString& form, const QString& text) {
    ShopExtra row;
    row.clientId = FormFields::rowId(shopId, form);
    row.shopId = shopId;
    row.kind = shop_extra_kind::formFields;
    row.key = form;
    row.text = text;
    shop.box(boxes::shopExtras).put(row.clientId, row);
  }
};

TEST_F(FieldVisibility, TheStoredKeysAreTrimmedAndNeverHideAFieldThatIsAlwaysShown) {
  storeText(u"shop1"_s, FormFields::phoneForm, u" imei , ,brand,imei,nosuch"_s);
  EXPECT_EQ(FormFields::hidden(shop.dovra, u"shop1"_s, FormFields::phoneForm), (QStringList{u"imei"_s, u"nosuch"_s}));
  storeText(u"shop1"_s, u"kiosk"_s, u"name,notes"_s);
  EXPECT_EQ(FormFields::hidden(shop.dovra, u"shop1"_s, u"kiosk"_s), QStringList{u"notes"_s})
      << "any other form is the product form";
}

TEST_F(FieldVisibility, WhatAFormShowsFollowsTheSignedInShop) {
  EXPECT_TRUE(FormFields::shows(FormFields::productForm, u"notes"_s));
  FormFields::setHidden(shop.dovra, sync, u"shop1"_s, FormFields::productForm, {u"notes"_s, u"name"_s});
  FormFields::setHidden(shop.dovra, sync, u"shop2"_s, FormFields::productForm, {u"cost"_s});

  test::signIn(shop, test::userOf(u"u1"_s, u"owner"_s));
  EXPECT_FALSE(FormFields::shows(FormFields::productForm, u"notes"_s));
  EXPECT_TRUE(FormFields::shows(FormFields::productForm, u"name"_s));
  EXPECT_TRUE(FormFields::shows(FormFields::productForm, u"cost"_s));
  EXPECT_TRUE(FormFields::shows(FormFields::phoneForm, u"notes"_s));
  EXPECT_EQ(sync.requests, 2);
}

TEST_F(FieldVisibility, TheSettingsWorkOnACopyAndShowingEverythingMarksTheRowDeleted) {
  FormFieldSettings settings(shop.dovra, sync, u"shop1"_s, FormFields::phoneForm);
  EXPECT_EQ(settings.title(), u"Fields on the phone form"_s);
  settings.setOn(u"imei"_s, false);
  settings.setOn(u"brand"_s, false);
  EXPECT_FALSE(settings.isOn(u"imei"_s));
  EXPECT_TRUE(settings.isOn(u"brand"_s));
  EXPECT_TRUE(FormFields::hidden(shop.dovra, u"shop1"_s, FormFields::phoneForm).isEmpty()) << "until saved";
  settings.save();
  EXPECT_EQ(FormFields::hidden(shop.dovra, u"shop1"_s, FormFields::phoneForm), QStringList{u"imei"_s});

  settings.showEverything();
  settings.save();
  const auto row = shop.box(boxes::shopExtras).get(FormFields::rowId(u"shop1"_s, FormFields::phoneForm));
  EXPECT_TRUE(row->isDeleted);
  EXPECT_TRUE(FormFields::hidden(shop.dovra, u"shop1"_s, FormFields::phoneForm).isEmpty());
  EXPECT_EQ(FormFieldSettings(shop.dovra, sync, u"shop1"_s, u"product"_s).title(), u"Fields on the accessory form"_s);
}

}  // namespace
}  // namespace kelvaro
