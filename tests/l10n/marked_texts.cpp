/*
 * Finds the literals marked with _tr in C++ source by walking it character by character, without a
 * full parser. One scanner is made per source; it steps over comments, numbers and character
 * literals so that quotes inside them are not taken for strings, and gathers neighbouring literals
 * until a suffix or another token ends the run. Readable marked texts are returned, while the rest
 * become lines in a list of problems that the caller owns and that keeps growing across files. The
 * folder walk feeds each file through the same path.
 */
#include "l10n/marked_texts.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>

namespace kelvaro::test {
namespace {

using namespace Qt::StringLiterals;

// Compares ASCII ranges directly, so the answer does not depend on the locale and bytes of a UTF-8
// sequence are not part of a name.
bool isIdentifierCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

void appendUtf8(std::string& text, char32_t c) {
  text += QString::fromUcs4(&c, 1).toStdString();
}

/// The bytes a literal's body stands for; none when an escape is not one this scanner knows.
std::optional<std::string> unescaped(std::string_view body) {
  std::string text;
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (body[i] != '\\') {
      text += body[i];
      continue;
    }
    // A backslash with nothing after it has no meaning to return.
    if (++i == body.size()) return std::nullopt;
    const char c = body[i];
    // Reads up to maxDigits digits after position i and leaves i on the last one, so that the
    // loop's own step moves past them. For \x41, i starts on the x, the digits are "41" and the
    // value is 65.
    const auto number = [&](int base, std::size_t maxDigits) {
      std::size_t end = i + 1;
      while (end < body.size() && end - i - 1 < maxDigits && std::isxdigit(static_cast<unsigned char>(body[end])) &&
             (base == 16 || (body[end] >= '0' && body[end] <= '7')))
        ++end;
      const auto digits = std::string(body.substr(i + 1, end - i - 1));
      i = end - 1;
      return digits.empty() ? std::nullopt : std::optional(std::stoul(digits, nullptr, base));
    };
    switch (c) {
      case 'n':
        text += '\n';
        break;
      case 't':
        text += '\t';
        break;
      case 'r':
        text += '\r';
        break;
      case '"':
      case '\'':
      case '\\':
      case '?':
        text += c;
        break;
      case 'x': {
        const auto value = number(16, 2);
        if (!value) return std::nullopt;
        text += char(*value);
        break;
      }
      case 'u':
      case 'U': {
        const auto value = number(16, c == 'u' ? 4 : 8);
        if (!value) return std::nullopt;
        appendUtf8(text, char32_t(*value));
        break;
      }
      default: {
        if (c < '0' || c > '7') return std::nullopt;
        // An octal escape has no letter before its digits, so i goes back to the backslash to let
        // the first digit be read too: \101 gives "101", which is 65.
        --i;
        const auto value = number(8, 3);
        text += char(*value);
      }
    }
  }
  return text;
}

// Holds a position in the source and the run of literals still open. Each step consumes one token,
// and every token except blanks and comments either extends that run or ends it.
class Scanner {
public:
  Scanner(std::string_view source, const QString& file, QStringList& problems)
      : source_(source), file_(file), problems_(problems) {}

  std::vector<MarkedText> scan() {
    while (at_ < source_.size()) step();
    return std::move(found_);
  }

private:
  // Gives a zero character beyond the end, so looking ahead needs no bounds check of its own.
  char peek(std::size_t ahead = 0) const { return at_ + ahead < source_.size() ? source_[at_ + ahead] : '\0'; }

  // All movement goes through here, because this is where newlines are counted for the reported
  // line.
  void advance(std::size_t count = 1) {
    for (; count > 0 && at_ < source_.size(); --count) line_ += source_[at_++] == '\n' ? 1 : 0;
  }

  // Goes past the end marker, or to the end of the source when there is none, so an unclosed
  // comment swallows the rest.
  void skipUntil(std::string_view end) {
    const auto found = source_.find(end, at_);
    advance((found == std::string_view::npos ? source_.size() : found + end.size()) - at_);
  }

  QString where() const { return u"%1:%2"_s.arg(file_).arg(line_); }

  // Comments and blanks return without touching the open run, which is what lets literals on
  // separate lines join. Digits are tested before names because a digit also counts as a name
  // character.
  void step() {
    const char c = peek();
    if (c == '/' && peek(1) == '/') return skipUntil("\n");
    if (c == '/' && peek(1) == '*') return skipUntil("*/");
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') return advance();
    if (isDigit(c) || (c == '.' && isDigit(peek(1)))) return number();
    if (isIdentifierCharacter(c)) return identifier();
    if (c == '"') return stringLiteral(false, false);
    if (c == '\'') return characterLiteral();
    joined_.reset();
    advance();
  }

  /// A number may hold digit separators ("100'000"), which are no character literal.
  void number() {
    joined_.reset();
    // A sign belongs to the number only straight after an exponent letter: 1e+5 is one token,
    // while 1+5 is three.
    while (isIdentifierCharacter(peek()) || peek() == '.' || (peek() == '\'' && isIdentifierCharacter(peek(1))) ||
           ((peek() == '+' || peek() == '-') && std::string_view("eEpP").contains(source_[at_ - 1])))
      advance();
  }

  void identifier() {
    const std::size_t start = at_;
    while (isIdentifierCharacter(peek())) advance();
    const auto name = source_.substr(start, at_ - start);
    const bool prefix = name == "u8" || name == "u" || name == "U" || name == "L";
    const bool raw = name == "R" || name == "u8R" || name == "uR" || name == "UR" || name == "LR";
    // The last argument says whether the encoding prefix makes the text unsuitable for marking; R
    // alone does not, but uR does.
    if (peek() == '"' && (prefix || raw)) return stringLiteral(raw, !raw || name != "R");
    if (peek() == '\'' && prefix) return characterLiteral();
    joined_.reset();
  }

  void characterLiteral() {
    joined_.reset();
    advance();
    while (peek() != '\'' && peek() != '\n' && at_ < source_.size()) advance(peek() == '\\' ? 2 : 1);
    advance();
  }

  /// Whether the source just before `at_`, blanks aside, is the word "operator": `operator""_tr` marks nothing.
  bool followsOperator() const {
    const auto before = source_.substr(0, at_);
    const auto end = before.find_last_not_of(" \t\n");
    return end != std::string_view::npos && before.substr(0, end + 1).ends_with("operator");
  }

  void stringLiteral(bool raw, bool wide) {
    // Asked while the position is still on the opening quote, since it looks at what stands before
    // it.
    const bool declaration = followsOperator();
    advance();
    std::optional<std::string> text;
    if (raw) {
      const std::size_t open = source_.find('(', at_);
      // A raw literal ends at its own delimiter: one opened with R"x( closes only at )x", so
      // quotes inside it do not end it.
      const std::string close = ")" + std::string(source_.substr(at_, open - at_)) + "\"";
      const std::size_t end = source_.find(close, open);
      text = std::string(source_.substr(open + 1, end - open - 1));
      advance(end + close.size() - at_);
    } else {
      const std::size_t start = at_;
      while (peek() != '"' && peek() != '\n' && at_ < source_.size()) advance(peek() == '\\' ? 2 : 1);
      text = unescaped(source_.substr(start, at_ - start));
      advance();
    }

    const std::size_t suffixStart = at_;
    while (isIdentifierCharacter(peek())) advance();
    const auto suffix = source_.substr(suffixStart, at_ - suffixStart);

    // Adjacent literals are one literal, and a suffix on any of them applies to all.
    if (!joined_) joined_ = Joined{};
    // One prefixed or unreadable literal spoils the whole run, as the run is a single text.
    joined_->wide = joined_->wide || wide;
    joined_->readable = joined_->readable && text.has_value();
    joined_->text += text.value_or(std::string());
    if (suffix == "_tr" && !declaration) {
      if (!joined_->readable)
        problems_ += where() + u": cannot read the escapes of a marked text"_s;
      else if (joined_->wide)
        problems_ += where() + u": a marked text is a plain literal, not u8, u, U or L"_s;
      else
        found_.push_back({QString::fromStdString(joined_->text), where()});
      // The marked text is complete, so a literal that follows starts a new run.
      joined_.reset();
    }
  }

  struct Joined {
    std::string text;
    bool readable = true;
    bool wide = false;
  };

  // Not a copy: the source must outlive the scanner. The texts found are copies and may outlive
  // both.
  std::string_view source_;
  QString file_;
  QStringList& problems_;
  std::size_t at_ = 0;
  int line_ = 1;
  // Empty while no run of literals is open.
  std::optional<Joined> joined_;
  std::vector<MarkedText> found_;
};

}  // namespace

std::vector<MarkedText> markedTextsOf(QByteArrayView source, const QString& file, QStringList& problems) {
  return Scanner(std::string_view(source.data(), std::size_t(source.size())), file, problems).scan();
}

std::vector<MarkedText> markedTextsBelow(const QString& folder, QStringList& problems) {
  QStringList files;
  for (QDirIterator entry(folder, {u"*.h"_s, u"*.cpp"_s}, QDir::Files, QDirIterator::Subdirectories); entry.hasNext();)
    files += entry.next();
  // The directory walk promises no order; sorting keeps the results and problems the same from run
  // to run.
  files.sort();

  std::vector<MarkedText> found;
  for (const auto& path : files) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
      problems += path + u": cannot be read"_s;
      // One unreadable file is reported and the others are still scanned.
      continue;
    }
    std::ranges::move(markedTextsOf(file.readAll(), QDir(folder).relativeFilePath(path), problems),
                      std::back_inserter(found));
  }
  return found;
}

}  // namespace kelvaro::test
