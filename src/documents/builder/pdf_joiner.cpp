/*
 * Input bytes are read in place: a reader turns tokens into small value trees, and each part uses
 * it to load its cross-reference table, trailer and page tree when it is constructed. Joining then
 * takes two passes over the parts. The first gives each kept object a new number, and the second
 * parses each object again and writes it with its references mapped through those numbers. The
 * mapping must be complete before writing starts, because an object may refer to one that is
 * written later. Failures at any stage are thrown as exceptions, and the output is a local buffer
 * until it is returned.
 */
#include "documents/builder/pdf_joiner.h"

#include <QByteArrayView>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <optional>
#include <string>

namespace kelvaro::documents {
namespace {

// Being `[[noreturn]]`, this can end a function that returns a value, and code after a failed
// check may rely on what was checked.
[[noreturn]] void refuse(const std::string& why) {
  throw UnreadablePdf("A part of the PDF cannot be joined: " + why);
}

bool isSpace(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

bool isDelimiter(char c) {
  return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' || c == '/' ||
         c == '%';
}

// The whole text must be the number: "12" gives 12, while "12a", "1.5", "+3", an empty text and a
// number too large for 64 bits give nothing. A leading minus is accepted.
std::optional<qint64> integerIn(QByteArrayView text) {
  qint64 value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

/// A value of an object, seen as deep as joining needs: the references in it, and the keys of its dictionaries.
struct Value {
  enum class Kind { dictionary, array, reference, plain };
  Kind kind = Kind::plain;
  QByteArray text;               ///< A plain value as written: a number, a name, a string or a keyword.
  int object = 0;                ///< The object a reference points at.
  std::vector<QByteArray> keys;  ///< A dictionary's keys, with their slash, one for each of `items`.
  std::vector<Value> items;      ///< A dictionary's values or an array's items.

  // The result points into this value, so it lasts only as long as the value does. When a key
  // occurs twice, the first one wins.
  const Value* find(QByteArrayView key) const {
    if (kind != Kind::dictionary) return nullptr;
    for (std::size_t i = 0; i < keys.size(); ++i)
      if (keys[i] == key) return &items[i];
    return nullptr;
  }
  // `name` includes its slash and is compared as written, so a string such as "(/Page)" does not
  // match "/Page".
  bool isName(QByteArrayView name) const { return kind == Kind::plain && text == name; }
};

/// Reads the tokens of a PDF from a position on, refusing what it does not know.
class Reader {
public:
  // A position equal to the size is allowed and means the end of the input; slicing there gives an
  // empty view.
  Reader(QByteArrayView bytes, qsizetype at) : bytes_(bytes), at_(at) {
    if (at < 0 || at > bytes.size()) refuse("an offset outside the file");
  }

  qsizetype at() const { return at_; }
  // Unlike the constructor, this does not check the position, so the caller must know that it lies
  // within the bytes.
  void moveTo(qsizetype at) { at_ = at; }

  void skipSpace() {
    while (at_ < bytes_.size() && isSpace(bytes_[at_])) ++at_;
  }

  /// Takes `word` when it comes next as a whole token.
  bool take(QByteArrayView word) {
    // Space is skipped even when the word then does not match, so a failed `take` can still move
    // the position, but never past a token.
    skipSpace();
    if (!bytes_.sliced(at_).startsWith(word)) return false;
    const qsizetype end = at_ + word.size();
    // "R" is taken from "R/Next" or "R ]" but not from "RG", since only a space, a delimiter or
    // the end of the input finishes a token.
    if (end < bytes_.size() && !isSpace(bytes_[end]) && !isDelimiter(bytes_[end])) return false;
    at_ = end;
    return true;
  }
  void expect(QByteArrayView word) {
    if (!take(word)) refuse("no " + word.toByteArray().toStdString() + " where one must be");
  }

  qint64 integer() {
    skipSpace();
    const qsizetype start = at_;
    while (at_ < bytes_.size() && bytes_[at_] >= '0' && bytes_[at_] <= '9') ++at_;
    // With no digit at the position the slice is empty, which gives no value and is refused, as is
    // a number that overflows. Signs are not accepted here.
    const auto value = integerIn(bytes_.sliced(start, at_ - start));
    if (!value) refuse("no number where one must be");
    return *value;
  }

  Value value(int depth = 0) {
    // Dictionaries and arrays call back into `value` with the depth raised by one, so this bounds
    // the recursion and with it the use of the stack.
    if (depth > 32) refuse("values nested too deep");
    skipSpace();
    if (at_ >= bytes_.size()) refuse("a value cut off");
    const char c = bytes_[at_];
    // This must come before the test for a single '<', or a dictionary would be read as a
    // hexadecimal string.
    if (c == '<' && next() == '<') return dictionary(depth);
    if (c == '[') return array(depth);
    if (c == '(') return plain(stringEnd());
    if (c == '<') return plain(hexStringEnd());
    if (c == '/') return plain(regularEnd(at_ + 1));
    if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.') return number();
    const qsizetype end = regularEnd(at_);
    const QByteArrayView word = bytes_.sliced(at_, end - at_);
    // A stray delimiter such as ')' or '>' gives an empty word here and is refused too, so a loop
    // over values cannot stand still on it.
    if (word != "true" && word != "false" && word != "null") refuse("an unknown keyword");
    return plain(end);
  }

  QByteArrayView bytes(qsizetype length) {
    // The length is compared with what is left rather than added to the position, so a huge length
    // cannot overflow the sum.
    if (length < 0 || length > bytes_.size() - at_) refuse("a stream longer than the file");
    const QByteArrayView taken = bytes_.sliced(at_, length);
    at_ += length;
    return taken;
  }

  /// Steps over the end of line that must follow the keyword `stream`.
  void endOfLine() {
    // Both CR LF and a lone LF are accepted, but a lone CR is not. Just one line end is passed,
    // because any further bytes already belong to the data.
    if (at_ < bytes_.size() && bytes_[at_] == '\r') ++at_;
    if (at_ >= bytes_.size() || bytes_[at_] != '\n') refuse("a stream not on a line of its own");
    ++at_;
  }

private:
  char next() const { return at_ + 1 < bytes_.size() ? bytes_[at_ + 1] : '\0'; }

  Value plain(qsizetype end) {
    Value result;
    result.text = bytes_.sliced(at_, end - at_).toByteArray();
    at_ = end;
    return result;
  }

  qsizetype regularEnd(qsizetype from) const {
    while (from < bytes_.size() && !isSpace(bytes_[from]) && !isDelimiter(bytes_[from])) ++from;
    return from;
  }

  qsizetype stringEnd() const {
    // Parentheses may nest inside a string: for "(a(b)c)" the count goes 1, 2, 1, 0, and the
    // string ends at the last one.
    int open = 0;
    for (qsizetype i = at_; i < bytes_.size(); ++i) {
      const char c = bytes_[i];
      if (c == '\\') {
        // The character after a backslash is stepped over, so that "\)" and "\(" do not change the
        // count.
        ++i;
      } else if (c == '(') {
        ++open;
      } else if (c == ')' && --open == 0) {
        return i + 1;
      }
    }
    refuse("a string cut off");
  }

  qsizetype hexStringEnd() const {
    for (qsizetype i = at_ + 1; i < bytes_.size(); ++i) {
      const char c = bytes_[i];
      if (c == '>') return i + 1;
      // The cast is needed because `std::isxdigit` is undefined for negative values, which a plain
      // `char` above 127 may have.
      if (!isSpace(c) && !std::isxdigit(static_cast<unsigned char>(c))) refuse("a hexadecimal string with other signs");
    }
    refuse("a hexadecimal string cut off");
  }

  Value number() {
    const qsizetype start = at_;
    const qsizetype end = regularEnd(at_);
    for (qsizetype i = start; i < end; ++i) {
      const char c = bytes_[i];
      if ((c < '0' || c > '9') && c != '-' && c != '+' && c != '.') refuse("a malformed number");
    }
    // A reference is two whole numbers and R.
    if (const auto object = integerIn(bytes_.sliced(start, end - start)); object && bytes_[start] != '+') {
      at_ = end;
      skipSpace();
      const qsizetype generationStart = at_;
      while (at_ < bytes_.size() && bytes_[at_] >= '0' && bytes_[at_] <= '9') ++at_;
      const QByteArrayView generation = bytes_.sliced(generationStart, at_ - generationStart);
      // In "12 0 R" the object is 12 and the generation "0", and R completes the reference. In "[0
      // 0 595 842]" the first 0 is also followed by digits, but no R comes next, so it stays a
      // number.
      if (!generation.isEmpty() && take("R")) {
        // A generation too large to parse gives an empty optional, which also differs from 0 and
        // is refused.
        if (integerIn(generation) != 0) refuse("a reference to an object of a later generation");
        if (*object <= 0 || *object > std::numeric_limits<int>::max()) refuse("a reference to no object");
        Value reference;
        reference.kind = Value::Kind::reference;
        reference.object = static_cast<int>(*object);
        return reference;
      }
    }
    // The search for a generation and R has moved the position, so it goes back to take just the
    // first number.
    at_ = start;
    return plain(end);
  }

  Value dictionary(int depth) {
    Value result;
    result.kind = Value::Kind::dictionary;
    at_ += 2;
    for (;;) {
      skipSpace();
      // At the end of the input the slice is empty and does not match, and the next check then
      // refuses the cut-off dictionary.
      if (bytes_.sliced(at_).startsWith(">>")) {
        at_ += 2;
        return result;
      }
      if (at_ >= bytes_.size() || bytes_[at_] != '/') refuse("a dictionary key that is not a name");
      const qsizetype end = regularEnd(at_ + 1);
      // The key and its value are added as a pair, which keeps `keys` and `items` of equal length
      // and in the order written.
      result.keys.push_back(bytes_.sliced(at_, end - at_).toByteArray());
      at_ = end;
      result.items.push_back(value(depth + 1));
    }
  }

  Value array(int depth) {
    Value result;
    result.kind = Value::Kind::array;
    ++at_;
    for (;;) {
      skipSpace();
      if (at_ < bytes_.size() && bytes_[at_] == ']') {
        ++at_;
        return result;
      }
      // An array that is cut off ends here, because `value` refuses at the end of the input.
      result.items.push_back(value(depth + 1));
    }
  }

  QByteArrayView bytes_;
  qsizetype at_;
};

/// An object of a part: its value and, for a stream, its data as written.
struct Object {
  Value value;
  // Empty when the object has no stream, which differs from a stream of length zero. The view
  // points into the part's bytes and copies nothing.
  std::optional<QByteArrayView> stream;
};

/// One PDF to be joined, read as far as its cross-reference table and its trailer.
class Part {
public:
  // Only a view of `bytes` is kept, so the array must outlive the part and every stream view taken
  // from it.
  explicit Part(const QByteArray& bytes) : bytes_(bytes) {
    if (!bytes_.startsWith("%PDF-")) refuse("no header");
    const qsizetype startXref = bytes_.lastIndexOf("startxref");
    if (startXref < 0) refuse("no cross-reference table");
    // The 9 steps over the word "startxref" to the offset after it. The constructor of the next
    // reader refuses an offset beyond the end of the file.
    Reader tail(bytes_, startXref + 9);
    Reader table(bytes_, tail.integer());
    table.expect("xref");
    if (table.integer() != 0) refuse("a cross-reference table that does not start at 0");
    const qint64 count = table.integer();
    table.skipSpace();
    constexpr qsizetype entrySize = 20;
    // Dividing the space left avoids an overflow in count times 20, and it bounds the allocation
    // below by the size of the file.
    if (count < 1 || count > (bytes_.size() - table.at()) / entrySize) refuse("a cross-reference table cut off");
    // Entries that are not in use keep -1, which `has` takes as no object.
    offsets_.resize(static_cast<std::size_t>(count), -1);
    for (qint64 i = 0; i < count; ++i) {
      // An entry is ten digits of offset, a space, five digits of generation, a space, the letter
      // n or f and two bytes of line end, as in "0000000015 00000 n ".
      const QByteArrayView entry = bytes_.sliced(table.at() + i * entrySize, entrySize);
      const auto offset = integerIn(entry.first(10));
      const auto generation = integerIn(entry.sliced(11, 5));
      if (!offset || !generation || entry[10] != ' ' || entry[16] != ' ') refuse("a malformed cross-reference");
      if (entry[17] == 'n') {
        if (*generation != 0) refuse("an object of a later generation");
        offsets_[static_cast<std::size_t>(i)] = *offset;
      } else if (entry[17] != 'f') {
        refuse("a malformed cross-reference");
      }
    }
    table.moveTo(table.at() + count * entrySize);
    table.expect("trailer");
    const Value trailer = table.value();
    if (trailer.kind != Value::Kind::dictionary) refuse("a trailer that is not a dictionary");
    // Only these three keys are let through. A key such as /Prev or /Encrypt would mean more
    // tables or encrypted data, which is not handled here.
    for (std::size_t i = 0; i < trailer.keys.size(); ++i) {
      const QByteArray& key = trailer.keys[i];
      const Value& item = trailer.items[i];
      if (key == "/Size") {
        if (item.kind != Value::Kind::plain || integerIn(item.text) != count) refuse("a trailer of another size");
      } else if ((key == "/Root" || key == "/Info") && item.kind == Value::Kind::reference && has(item.object)) {
        (key == "/Root" ? root : info) = item.object;
      } else {
        refuse("an unknown entry in the trailer");
      }
    }
    if (root == 0 || info == 0) refuse("a trailer without its catalog or information");
    // This looks up objects, so the offsets and `root` must already be filled in.
    readPageTree();
  }

  int size() const { return static_cast<int>(offsets_.size()); }
  bool has(int number) const {
    return number > 0 && number < size() && offsets_[static_cast<std::size_t>(number)] >= 0;
  }

  /// The bytes before the first object: the header and its line of binary marks.
  QByteArrayView header() const {
    qsizetype first = bytes_.size();
    for (const qsizetype offset : offsets_)
      if (offset >= 0) first = std::min(first, offset);
    return bytes_.first(first);
  }

  // Nothing is cached: each call parses the object anew at its offset.
  Object object(int number) const {
    if (!has(number)) refuse("a reference to an object that is not there");
    Reader reader(bytes_, offsets_[static_cast<std::size_t>(number)]);
    // The two calls read the object number and then the generation, in that order, which `||`
    // guarantees.
    if (reader.integer() != number || reader.integer() != 0) refuse("an object not where its table says");
    reader.expect("obj");
    Object result{reader.value(), std::nullopt};
    if (reader.take("stream")) {
      reader.endOfLine();
      // The length may be held in another object, which is read with a reader of its own, so this
      // reader stays at the start of the data.
      result.stream = reader.bytes(streamLength(result.value));
      // This also checks the length: if it is wrong, the keyword is normally not found where the
      // data ends.
      reader.expect("endstream");
    }
    reader.expect("endobj");
    return result;
  }

  // Zero means not found, since object 0 is never a usable object.
  int root = 0;
  int info = 0;
  int pageTree = 0;
  // These are the part's own object numbers, in the order of /Kids, and must be mapped before they
  // are written.
  std::vector<int> pages;
  Value pageTreeValue;

private:
  qsizetype streamLength(const Value& dictionary) const {
    const Value* length = dictionary.find("/Length");
    if (!length) refuse("a stream without its length");
    if (length->kind == Value::Kind::reference) {
      const Object held = object(length->object);
      if (held.stream) refuse("a stream's length in a stream");
      // `length` now points into `held`, which ends with this block, so the number must be
      // returned from inside it.
      length = &held.value;
      if (length->kind == Value::Kind::plain)
        if (const auto value = integerIn(length->text)) return *value;
      refuse("a stream's length that is not a number");
    }
    if (length->kind == Value::Kind::plain)
      if (const auto value = integerIn(length->text)) return *value;
    refuse("a stream's length that is not a number");
  }

  void readPageTree() {
    const Object catalog = object(root);
    const Value* type = catalog.value.find("/Type");
    const Value* tree = catalog.value.find("/Pages");
    if (!type || !type->isName("/Catalog") || !tree || tree->kind != Value::Kind::reference)
      refuse("a catalog without its pages");
    pageTree = tree->object;
    Object treeObject = object(pageTree);
    // The value is moved into the member before `/Kids` and `/Count` are looked up, so that those
    // pointers stay valid through the rest of the function.
    pageTreeValue = std::move(treeObject.value);
    const Value* kids = pageTreeValue.find("/Kids");
    const Value* count = pageTreeValue.find("/Count");
    type = pageTreeValue.find("/Type");
    if (!type || !type->isName("/Pages") || !kids || kids->kind != Value::Kind::array || !count ||
        count->kind != Value::Kind::plain || treeObject.stream)
      refuse("a page tree of another shape");
    for (const Value& kid : kids->items) {
      if (kid.kind != Value::Kind::reference) refuse("a page tree of another shape");
      const Object page = object(kid.object);
      const Value* kind = page.value.find("/Type");
      const Value* parent = page.value.find("/Parent");
      // A tree of several levels would need its inherited entries carried over; the writer makes one level.
      if (!kind || !kind->isName("/Page") || !parent || parent->kind != Value::Kind::reference ||
          parent->object != pageTree)
        refuse("a page tree of more than one level");
      pages.push_back(kid.object);
    }
    if (integerIn(count->text) != static_cast<qint64>(pages.size())) refuse("a page tree that miscounts its pages");
  }

  QByteArrayView bytes_;
  std::vector<qsizetype> offsets_;
};

/// Whether `name` is the name of a font subset: a tag of six capitals, a plus, and the font's own name.
bool isSubsetName(QByteArrayView name) {
  // Nine is the shortest possible size: a slash, six capitals, the plus and one character of the
  // name, as in "/ABCDEF+X".
  if (name.size() < 9 || name[0] != '/' || name[7] != '+') return false;
  return std::all_of(name.begin() + 1, name.begin() + 7, [](char c) { return c >= 'A' && c <= 'Z'; });
}

/// Writes values with the references of one part renumbered.
class Writer {
public:
  explicit Writer(QByteArray& out) : out_(out) {}

  /// The object being written, whose number gives a subset it describes a tag of its own: each part tags its
  /// subsets by its own numbering, so two parts may give one tag to subsets of different glyphs.
  void setObject(int number) { object_ = number; }

  void write(const Value& value, const std::vector<int>& numbers) {
    switch (value.kind) {
      case Value::Kind::plain:
        out_ += value.text;
        break;
      case Value::Kind::reference:
        reference(renumbered(value.object, numbers));
        break;
      case Value::Kind::array:
        out_ += '[';
        for (std::size_t i = 0; i < value.items.size(); ++i) {
          // Without the space, neighbouring numbers such as 0 and 595 would run together as one.
          if (i > 0) out_ += ' ';
          write(value.items[i], numbers);
        }
        out_ += ']';
        break;
      case Value::Kind::dictionary:
        out_ += "<<";
        for (std::size_t i = 0; i < value.items.size(); ++i) {
          out_ += '\n';
          out_ += value.keys[i];
          out_ += ' ';
          const Value& item = value.items[i];
          if (value.keys[i] == "/FontName" && item.kind == Value::Kind::plain && isSubsetName(item.text)) {
            // Slicing at 7 keeps the plus and the font's name: in object 28, "/ABCDEF+Name"
            // becomes "/AAAABC+Name".
            out_ += '/' + tagOf(object_) + item.text.sliced(7);
          } else {
            write(item, numbers);
          }
        }
        out_ += "\n>>";
        break;
    }
  }

  void reference(int number) {
    out_ += QByteArray::number(number);
    out_ += " 0 R";
  }

private:
  static QByteArray tagOf(int number) {
    QByteArray tag(6, 'A');
    // The number is written in base 26 with A as zero, from the last letter back: 28 is 1 times 26
    // plus 2, which gives "AAAABC".
    for (qsizetype i = 5; i >= 0 && number > 0; --i, number /= 26) tag[i] = static_cast<char>('A' + number % 26);
    return tag;
  }

  static int renumbered(int object, const std::vector<int>& numbers) {
    // Zero stands for an object that gets no number in the output. A number outside the part's
    // table is treated the same way, so no dangling reference is written.
    const int number = object > 0 && object < static_cast<int>(numbers.size()) ? numbers[std::size_t(object)] : 0;
    if (number == 0) refuse("a reference to an object that is left out");
    return number;
  }

  QByteArray& out_;
  int object_ = 0;
};

}  // namespace

QByteArray joinPdfs(const std::vector<QByteArray>& bytes) {
  if (bytes.empty()) refuse("no parts");
  std::vector<Part> parts;
  parts.reserve(bytes.size());
  // All parts are read here, so a bad table, trailer or page tree in any of them is refused before
  // output starts.
  for (const QByteArray& part : bytes) parts.emplace_back(part);

  // The objects of every part, numbered on from those of the parts before; of the later parts, the catalog, the
  // information and the page tree are left out, and their pages hang in the first part's tree.
  std::vector<std::vector<int>> numbers(parts.size());
  // Numbering starts at 1 because object 0 is the head of the free list.
  int next = 1;
  for (std::size_t p = 0; p < parts.size(); ++p) {
    const Part& part = parts[p];
    numbers[p].assign(static_cast<std::size_t>(part.size()), 0);
    for (int object = 1; object < part.size(); ++object) {
      if (!part.has(object)) continue;
      if (p > 0 && (object == part.root || object == part.info || object == part.pageTree)) continue;
      // If the first part fills 1 to 10, and the second has its catalog, information and page tree
      // at 1, 2 and 3, then object 4 of the second becomes 11.
      numbers[p][static_cast<std::size_t>(object)] = next++;
    }
    if (p > 0) {
      // Pages take entries such as /Resources or /MediaBox from their tree. Those of a later part
      // would be lost with its tree, so they are refused.
      for (const QByteArray& key : part.pageTreeValue.keys)
        if (key != "/Type" && key != "/Kids" && key != "/Count" && key != "/ProcSet")
          refuse("a page tree with entries its pages inherit");
      const Object catalog = part.object(part.root);
      for (const QByteArray& key : catalog.value.keys)
        if (key != "/Type" && key != "/Pages") refuse("a catalog with more than its pages");
      // This makes the /Parent of a later part's page point at the first part's tree through the
      // ordinary renumbering. The first part's numbers are ready by then, because it is handled
      // first.
      numbers[p][static_cast<std::size_t>(part.pageTree)] = numbers[0][static_cast<std::size_t>(parts[0].pageTree)];
    }
  }

  QByteArray out;
  qsizetype total = 0;
  for (const QByteArray& part : bytes) total += part.size();
  out.reserve(total + 4096);
  out += parts[0].header();
  Writer writer(out);
  std::vector<qsizetype> offsets(static_cast<std::size_t>(next), 0);
  for (std::size_t p = 0; p < parts.size(); ++p) {
    const Part& part = parts[p];
    for (int object = 1; object < part.size(); ++object) {
      const int number = numbers[p][static_cast<std::size_t>(object)];
      // A later part's page tree has a number, but only as a target for references. Writing it
      // would define the shared tree twice and overwrite its offset.
      if (number == 0 || (p > 0 && object == part.pageTree)) continue;
      // The offset must be taken before the object's first byte is added, since the table has to
      // point at its number.
      offsets[static_cast<std::size_t>(number)] = out.size();
      out += QByteArray::number(number) + " 0 obj\n";
      writer.setObject(number);
      if (p == 0 && object == part.pageTree) {
        // The one page tree: every page of every part, in order.
        const Value& tree = part.pageTreeValue;
        out += "<<";
        for (std::size_t i = 0; i < tree.keys.size(); ++i) {
          out += '\n';
          out += tree.keys[i];
          out += ' ';
          if (tree.keys[i] == "/Kids") {
            out += '[';
            for (std::size_t q = 0; q < parts.size(); ++q) {
              for (const int page : parts[q].pages) {
                out += '\n';
                // Each page is mapped with the numbers of its own part `q`, not those of the part
                // being written.
                writer.reference(numbers[q][static_cast<std::size_t>(page)]);
              }
            }
            out += "\n]";
          } else if (tree.keys[i] == "/Count") {
            qsizetype count = 0;
            for (const Part& each : parts) count += static_cast<qsizetype>(each.pages.size());
            out += QByteArray::number(count);
          } else {
            writer.write(tree.items[i], numbers[p]);
          }
        }
        out += "\n>>";
      } else {
        const Object read = part.object(object);
        writer.write(read.value, numbers[p]);
        if (read.stream) {
          out += "\nstream\n";
          // The data is copied unchanged, so the /Length written with the dictionary still holds;
          // the line end after it is not counted.
          out += *read.stream;
          out += "\nendstream";
        }
      }
      out += "\nendobj\n";
    }
  }

  // This is the position of "xref" and goes after "startxref" at the end, so it must be taken
  // before the table is added.
  const qsizetype table = out.size();
  // `next` is one more than the last number used and so equals the number of entries, with object
  // 0 counted.
  out += "xref\n0 " + QByteArray::number(next) + "\n0000000000 65535 f \n";
  // Each line comes to exactly 20 bytes, including the space before the line end, because readers
  // find an entry by multiplying.
  for (int number = 1; number < next; ++number)
    out += QByteArray::number(offsets[static_cast<std::size_t>(number)]).rightJustified(10, '0') + " 00000 n \n";
  out += "trailer\n<<\n/Size " + QByteArray::number(next) + "\n/Info ";
  // The first part leaves out none of its objects, so its information and catalog both have a
  // number here.
  writer.reference(numbers[0][static_cast<std::size_t>(parts[0].info)]);
  out += "\n/Root ";
  writer.reference(numbers[0][static_cast<std::size_t>(parts[0].root)]);
  out += "\n>>\nstartxref\n" + QByteArray::number(table) + "\n%%EOF\n";
  return out;
}

}  // namespace kelvaro::documents
