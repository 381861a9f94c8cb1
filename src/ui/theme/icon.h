#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>

class QPainter;

namespace kelvaro::ui {

/// The icons of the program, as code points of the icon face.
enum class Icon : char16_t {
  none = 0,
  add = 0xe145,
  arrowDown = 0xe5db,
  arrowDropDown = 0xe5c5,
  arrowUp = 0xe5d8,
  arrowForward = 0xe5c8,
  arrowBack = 0xe5c4,
  bank = 0xe84f,
  bell = 0xe7f4,
  build = 0xe869,
  calendar = 0xe935,
  category = 0xe574,
  cart = 0xe8cc,
  cancel = 0xe5c9,
  chat = 0xe0b7,
  check = 0xe5ca,
  checkCircle = 0xe86c,
  circleOutline = 0xe836,
  chevronLeft = 0xe5cb,
  chevronRight = 0xe5cc,
  expandMore = 0xe5cf,
  close = 0xe5cd,
  contacts = 0xe0ba,
  dashboard = 0xe871,
  document = 0xe873,
  download = 0xe2c4,
  edit = 0xe3c9,
  event = 0xe878,
  error = 0xe000,
  filter = 0xe152,
  flash = 0xe3e7,
  grid = 0xe5c3,
  headphones = 0xe310,
  inbox = 0xe156,
  help = 0xe887,
  hourglass = 0xe88b,
  hourglassTop = 0xea5b,
  hourglassBottom = 0xea5c,
  insights = 0xf092,
  schedule = 0xe8b5,
  verified = 0xef76,
  info = 0xe88e,
  layers = 0xe53b,
  libraryAdd = 0xe02e,
  lock = 0xe897,
  mail = 0xe158,
  money = 0xe227,
  notifications = 0xe7f4,
  moreVertical = 0xe5d4,
  people = 0xe7fb,
  person = 0xe7fd,
  phone = 0xe324,
  print = 0xe8ad,
  quote = 0xe244,
  receipt = 0xe8b0,
  refresh = 0xe5d5,
  repeat = 0xe040,
  returnItems = 0xe860,
  remove = 0xe15b,
  scan = 0xe3c2,
  scanner = 0xe329,
  search = 0xe8b6,
  settings = 0xe8b8,
  share = 0xe80d,
  shield = 0xe32a,
  shipping = 0xe558,
  sort = 0xe164,
  store = 0xe8d1,
  sun = 0xe430,
  swapVertical = 0xe8d5,
  table = 0xe265,
  unfoldMore = 0xe5d7,
  undo = 0xe166,
  trash = 0xe872,
  tag = 0xe54e,
  trendingDown = 0xe8e3,
  trendingUp = 0xe8e5,
  tune = 0xe429,
  upload = 0xe2c6,
  visibility = 0xe8f4,
  visibilityOff = 0xe8f5,
  wallet = 0xe850,
  warning = 0xe002,
};

/// The icon that points the other way for an icon that points along a line (forward, back), as a page mirrored in
/// Urdu shows it; any other icon as it is.
Icon facing(Icon icon, Qt::LayoutDirection direction);

/// Paints `icon` centred in `box` at `pixelSize` in `colour`. Nothing for `Icon::none`.
void paintIcon(QPainter& painter, const QRectF& box, Icon icon, const QColor& colour, qreal pixelSize);

/// `icon` as a QIcon, for menus and the like.
QIcon toQIcon(Icon icon, const QColor& colour, int pixelSize = 18);

}  // namespace kelvaro::ui
