/*
 * Translates between a ResourceImage and a text form in both directions. Compiling runs the Lexer
 * over the whole text to get tokens, then CompileResourceText reads the top-level statements and
 * hands the tokens between each pair of braces to EncodeBody as a Body; EncodeBody picks a
 * per-type encoder or the hex form and requires the body to be used up. Printing decodes each
 * resource's bytes with the matching per-type decoder, and keeps that typed form only when
 * GivesBack compiles it again to exactly the same bytes; otherwise it prints hex. The encoders and
 * decoders share the item table, the symbol strings and the pattern offsets, so a change to one
 * side must be matched on the other.
 */
#include "resfile/ResourceText.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "toolbox/Text.h"

namespace resfile {

namespace {

// --- Tokens ---------------------------------------------------------------------

enum class TokenKind { word, number, type, string, open, close, end };

// One lexical unit; `line` is the 1-based line on which the token starts, counted after skipping
// space and comments.
struct Token {
  TokenKind kind = TokenKind::end;
  std::string text;  // word, or the bytes of a type or string (Mac OS Roman)
  // Set only for number tokens; the lexer allows magnitudes a little above 32 bits, and each
  // caller checks its own range.
  long long number = 0;
  int line = 0;
};

// Works through the text once; mPos and mLine are shared by every scanning helper below.
class Lexer {
 public:
  explicit Lexer(std::string_view text) : mText(text) {}

  // On success `tokens` always ends with one end token, which later code relies on to stop its
  // loops without bounds checks. On failure `error` names the line and `tokens` is left partly
  // filled.
  bool Run(std::vector<Token>& tokens, std::string& error) {
    while (true) {
      SkipSpace();
      Token token;
      token.line = mLine;
      if (mPos >= mText.size()) {
        tokens.push_back(token);
        return true;
      }
      const char c = mText[mPos];
      if (c == '{' || c == '}') {
        token.kind = c == '{' ? TokenKind::open : TokenKind::close;
        ++mPos;
      } else if (c == '"' || c == '\'') {
        token.kind = c == '"' ? TokenKind::string : TokenKind::type;
        if (!Quoted(c, token.text, error)) return false;
      } else if (std::isdigit(UInt8(c)) || c == '-') {
        token.kind = TokenKind::number;
        if (!Number(token.number)) return Fail(error, "bad number");
      } else if (std::isalpha(UInt8(c)) || c == '_') {
        token.kind = TokenKind::word;
        while (mPos < mText.size() && (std::isalnum(UInt8(mText[mPos])) || mText[mPos] == '_'))
          token.text += mText[mPos++];
      } else {
        return Fail(error, std::string("unexpected character '") + c + "'");
      }
      tokens.push_back(std::move(token));
    }
  }

 private:
  // Uses the current line, so a fault inside a quote names the quote's own line; a quote can never
  // span lines.
  bool Fail(std::string& error, const std::string& message) {
    error = "line " + std::to_string(mLine) + ": " + message;
    return false;
  }

  // A '#' comment runs to the end of the line, but the newline itself is left in place so the next
  // pass counts the line.
  void SkipSpace() {
    while (mPos < mText.size()) {
      const char c = mText[mPos];
      if (c == '\n') {
        ++mLine;
        ++mPos;
      } else if (c == '#') {
        while (mPos < mText.size() && mText[mPos] != '\n') ++mPos;
      } else if (std::isspace(UInt8(c))) {
        ++mPos;
      } else {
        return;
      }
    }
  }

  // Worked cases: "0x1F" gives 31; "-12" gives -12; "12a" fails because 'a' passes isxdigit but
  // its digit 10 is not below base 10; "12z" fails the trailing check; "0x" alone fails because no
  // digit follows.
  bool Number(long long& value) {
    const bool negative = mText[mPos] == '-';
    if (negative) ++mPos;
    int base = 10;
    if (mText.substr(mPos, 2) == "0x" || mText.substr(mPos, 2) == "0X") {
      base = 16;
      mPos += 2;
    }
    const size_t start = mPos;
    value = 0;
    while (mPos < mText.size() && std::isxdigit(UInt8(mText[mPos]))) {
      const char c = mText[mPos];
      const int digit = std::isdigit(UInt8(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
      // The bound is tested before multiplying, so value never exceeds 0xFFFFFFFF * 16 + 15 and
      // cannot overflow a long long.
      if (digit >= base || value > 0xFFFFFFFFLL) return false;
      value = value * base + digit;
      ++mPos;
    }
    if (negative) value = -value;
    // At least one digit, and no letter or digit may follow directly, so text like "12z" is an
    // error rather than a number followed by a word.
    return mPos > start && (mPos >= mText.size() || !std::isalnum(UInt8(mText[mPos])));
  }

  // A quoted run of UTF-8 with escapes, turned into Mac OS Roman bytes.
  bool Quoted(char quote, std::string& bytes, std::string& error) {
    ++mPos;
    // Plain text is collected as UTF-8 and converted in runs; each \x escape flushes the run first
    // and then adds its byte directly, so escaped bytes keep their place in the order and skip the
    // conversion.
    std::string utf8Run;
    // Fails when UTF8ToMacRoman rejects the run, for example a character with no Mac OS Roman
    // form.
    auto flush = [&]() {
      std::string roman;
      if (!UTF8ToMacRoman(utf8Run, roman)) return false;
      bytes += roman;
      utf8Run.clear();
      return true;
    };
    while (true) {
      // A newline inside the quotes ends the token with an error; line breaks inside a string are
      // written as \n or \r.
      if (mPos >= mText.size() || mText[mPos] == '\n') return Fail(error, "unterminated quote");
      const char c = mText[mPos++];
      if (c == quote) break;
      if (c != '\\') {
        utf8Run += c;
        continue;
      }
      if (mPos >= mText.size()) return Fail(error, "unterminated quote");
      const char e = mText[mPos++];
      switch (e) {
        case 'n':
          utf8Run += '\n';
          break;
        case 'r':
          utf8Run += '\r';
          break;
        case 't':
          utf8Run += '\t';
          break;
        case '\\':
        case '"':
        case '\'':
          utf8Run += e;
          break;
        case 'x': {
          if (mPos + 2 > mText.size() || !std::isxdigit(UInt8(mText[mPos])) ||
              !std::isxdigit(UInt8(mText[mPos + 1])))
            return Fail(error, "\\x needs two hex digits");
          if (!flush()) return Fail(error, "text with no Mac OS Roman form");
          // Two hex digits give 0 to 255, so the byte fits in one char; for example \x0D adds a
          // single carriage-return byte.
          bytes += char(std::stoi(std::string(mText.substr(mPos, 2)), nullptr, 16));
          mPos += 2;
          break;
        }
        default:
          return Fail(error, std::string("unknown escape \\") + e);
      }
    }
    // Converts whatever plain text followed the last escape.
    if (!flush()) return Fail(error, "text with no Mac OS Roman form");
    return true;
  }

  std::string_view mText;
  size_t mPos = 0;
  int mLine = 1;
};

// --- Reading a body ------------------------------------------------------------

// The tokens of one body, with checked reads that remember the first error.
class Body {
 public:
  // Covers the tokens from `begin` up to but not including `end`; mTokens[mEnd], the closing brace
  // or the end token, must exist, because Fail reports its line once the body is used up.
  Body(const std::vector<Token>& tokens, size_t begin, size_t end)
      : mTokens(tokens), mPos(begin), mEnd(end) {}

  bool AtEnd() const { return mPos >= mEnd; }
  const Token& Peek() const { return mTokens[mPos]; }
  bool PeekWord(std::string_view word) const {
    return !AtEnd() && Peek().kind == TokenKind::word && Peek().text == word;
  }

  // Reports a fault at the token about to be read.
  bool Fail(const std::string& message) {
    // At the end of the body the fault is placed on the line of the token that closes it.
    return FailAt(AtEnd() ? mTokens[mEnd].line : Peek().line, message);
  }
  // Reports a fault in the token just read.
  bool FailRead(const std::string& message) {
    // A fault found after consuming a token, such as a string of the wrong length, is reported on
    // that token's line.
    return FailAt(mPos > 0 ? mTokens[mPos - 1].line : 1, message);
  }
  bool FailAt(int line, const std::string& message) {
    // Only the first fault is kept, so later failures in the same attempt cannot hide the one that
    // started it.
    if (mError.empty()) mError = "line " + std::to_string(line) + ": " + message;
    return false;
  }

  bool Word(std::string_view word) {
    if (!PeekWord(word)) return Fail("expected " + std::string(word));
    ++mPos;
    return true;
  }
  // The range is checked before the token is consumed, so the message points at the number itself.
  bool Number(long long low, long long high, long long& value) {
    if (AtEnd() || Peek().kind != TokenKind::number) return Fail("expected a number");
    value = Peek().number;
    if (value < low || value > high) return Fail("number out of range");
    ++mPos;
    return true;
  }
  bool String(std::string& value) {
    if (AtEnd() || Peek().kind != TokenKind::string) return Fail("expected a string");
    value = Peek().text;
    ++mPos;
    return true;
  }
  bool PeekString() const { return !AtEnd() && Peek().kind == TokenKind::string; }

  const std::string& Error() const { return mError; }

 private:
  const std::vector<Token>& mTokens;
  size_t mPos;
  size_t mEnd;
  std::string mError;
};

// Writes the low `width` bytes of `value`, most significant first; negatives wrap in two's
// complement, so Put(-1, 2) gives FF FF and Put(0x8008, 2) gives 80 08.
void Put(std::vector<UInt8>& out, long long value, int width) {
  for (int i = width - 1; i >= 0; --i) out.push_back(UInt8(UInt64(value) >> (8 * i)));
}

// Big-endian read of 1 to 4 bytes; nothing is bounds-checked here, so callers must make sure that
// offset + width is within `in`.
UInt32 Get(std::span<const UInt8> in, size_t offset, int width) {
  UInt32 value = 0;
  for (int i = 0; i < width; ++i) value = (value << 8) | in[offset + size_t(i)];
  return value;
}

// A length byte followed by the bytes; the length limit follows from the one-byte prefix.
bool PutPascal(Body& body, std::vector<UInt8>& out, const std::string& text) {
  if (text.size() > 255) return body.FailRead("string longer than 255 bytes");
  out.push_back(UInt8(text.size()));
  out.insert(out.end(), text.begin(), text.end());
  return true;
}

// Accepts both signed and unsigned 16-bit spellings, so -1 and 65535 both give FF FF; decoders
// print the signed form.
bool Int16(Body& body, std::vector<UInt8>& out) {
  long long value;
  if (!body.Number(-32768, 65535, value)) return false;
  Put(out, value, 2);
  return true;
}

bool Rect(Body& body, std::vector<UInt8>& out) {
  for (int i = 0; i < 4; ++i)
    if (!Int16(body, out)) return false;
  return true;
}

// A keyword followed by one 16-bit number, for example "items 3".
bool Keyed16(Body& body, std::string_view word, std::vector<UInt8>& out) {
  return body.Word(word) && Int16(body, out);
}

// Rows of a picture: `rows` strings of `width` characters each, every
// character one of `symbols`; gives the index of each character's symbol.
bool Picture(Body& body, int rows, int width, std::string_view symbols, std::vector<int>& cells) {
  for (int row = 0; row < rows; ++row) {
    std::string line;
    if (!body.String(line)) return false;
    if (int(line.size()) != width)
      return body.FailRead("a row needs " + std::to_string(width) + " characters");
    for (char c : line) {
      size_t symbol = symbols.find(c);
      if (symbol == std::string_view::npos)
        return body.FailRead(std::string("no meaning for '") + c + "' in a row");
      cells.push_back(int(symbol));
    }
  }
  return true;
}

// Packs one bit per cell, most significant bit first; `bit` picks the bit
// from a cell's symbol index.
void PackBits(const std::vector<int>& cells, int bit, std::vector<UInt8>& out) {
  for (size_t i = 0; i < cells.size(); i += 8) {
    UInt8 byte = 0;
    for (size_t j = 0; j < 8; ++j) byte = UInt8(byte << 1 | ((cells[i + j] >> bit) & 1));
    out.push_back(byte);
  }
}

// A cursor's pixels by symbol index: bit 0 the data bit, bit 1 the mask bit,
// so '.' is neither, 'x' data only, 'o' mask only and '#' both.
constexpr std::string_view kCursorSymbols = ".xo#";
constexpr std::string_view kBitSymbols = ".#";

// The result is 68 bytes: a 32-byte data plane, a 32-byte mask plane, then the hot spot's two
// 16-bit values. The hot spot is written first in the text but last in the bytes, so it is held in
// its own buffer.
bool EncodeCursor(Body& body, std::vector<UInt8>& out) {
  std::vector<UInt8> hotSpot;
  if (!body.Word("hotspot") || !Int16(body, hotSpot) || !Int16(body, hotSpot)) return false;
  std::vector<int> cells;
  if (!Picture(body, 16, 16, kCursorSymbols, cells)) return false;
  PackBits(cells, 0, out);
  PackBits(cells, 1, out);
  out.insert(out.end(), hotSpot.begin(), hotSpot.end());
  return true;
}

// Gives side * side / 8 bytes: 128 for a 32-pixel icon, 8 for an 8-pixel pattern.
bool EncodeBits(Body& body, int side, std::vector<UInt8>& out) {
  std::vector<int> cells;
  if (!Picture(body, side, side, kBitSymbols, cells)) return false;
  PackBits(cells, 0, out);
  return true;
}

// A 16-bit count followed by Pascal strings. The strings are gathered first because the count is
// known only at the end; no strings at all gives just 00 00. The String call cannot fail, since
// PeekString has already checked the token.
bool EncodeStringList(Body& body, std::vector<UInt8>& out) {
  std::vector<UInt8> strings;
  long long count = 0;
  std::string text;
  while (body.PeekString()) {
    body.String(text);
    if (!PutPascal(body, strings, text)) return false;
    ++count;
  }
  if (count > 32767) return body.Fail("too many strings");
  Put(out, count, 2);
  out.insert(out.end(), strings.begin(), strings.end());
  return true;
}

bool EncodeString(Body& body, std::vector<UInt8>& out) {
  std::string text;
  return body.String(text) && PutPascal(body, out, text);
}

// The strings are joined with no length or separator, so the split into strings in the text does
// not affect the bytes; an empty body gives empty data.
bool EncodeText(Body& body, std::vector<UInt8>& out) {
  std::string text;
  while (body.PeekString()) {
    body.String(text);
    out.insert(out.end(), text.begin(), text.end());
  }
  return true;
}

// A 16-bit count, then eight bytes for each rectangle.
bool EncodeRectList(Body& body, std::vector<UInt8>& out) {
  std::vector<UInt8> rects;
  long long count = 0;
  while (body.PeekWord("rect")) {
    if (!body.Word("rect") || !Rect(body, rects)) return false;
    ++count;
  }
  if (count > 32767) return body.Fail("too many rectangles");
  Put(out, count, 2);
  out.insert(out.end(), rects.begin(), rects.end());
  return true;
}

// Bounds (8 bytes), items (2) and stages (2) make 12 bytes; the optional position makes 14.
// DecodeAlert prints a position only when bytes remain after stages.
bool EncodeAlert(Body& body, std::vector<UInt8>& out) {
  if (!body.Word("bounds") || !Rect(body, out) || !Keyed16(body, "items", out) ||
      !Keyed16(body, "stages", out))
    return false;
  return !body.PeekWord("position") || Keyed16(body, "position", out);
}

// The layout after the proc number is a visible byte, a zero byte, a go-away byte, a zero byte, a
// 4-byte refCon, the items number and the title as a Pascal string. The refCon accepts both signed
// and unsigned 32-bit values.
bool EncodeDialog(Body& body, std::vector<UInt8>& out) {
  long long visible, goAway, refCon;
  std::string title;
  if (!body.Word("bounds") || !Rect(body, out) || !Keyed16(body, "proc", out) ||
      !body.Word("visible") || !body.Number(0, 255, visible) || !body.Word("goaway") ||
      !body.Number(0, 255, goAway) || !body.Word("refcon") ||
      !body.Number(-0x80000000LL, 0xFFFFFFFFLL, refCon))
    return false;
  Put(out, visible, 1);
  Put(out, 0, 1);
  Put(out, goAway, 1);
  Put(out, 0, 1);
  Put(out, refCon, 4);
  if (!Keyed16(body, "items", out) || !body.Word("title") || !body.String(title) ||
      !PutPascal(body, out, title))
    return false;
  if (!body.PeekWord("position")) return true;
  // `out` holds this resource from offset 0, so an odd size means an odd offset. Example: title
  // "Hi" brings the size to 23, so one zero byte puts the position at 24; DecodeDialog skips that
  // byte with Align.
  if (out.size() % 2) out.push_back(0);
  return Keyed16(body, "position", out);
}

// Dialog item kinds and the type byte each is stored with.
struct ItemKind {
  std::string_view word;
  UInt8 type;
  enum { text, number, none } argument;
};
constexpr ItemKind kItemKinds[] = {
    {"button", 4, ItemKind::text},  {"checkbox", 5, ItemKind::text},
    {"radio", 6, ItemKind::text},   {"control", 7, ItemKind::number},
    {"static", 8, ItemKind::text},  {"edit", 16, ItemKind::text},
    {"icon", 32, ItemKind::number}, {"picture", 64, ItemKind::number},
    {"user", 0, ItemKind::none},
};
// Set in the stored type byte on top of the kind's own value.
constexpr UInt8 kItemDisabled = 0x80;

// Each item is four zero bytes, its rectangle, the type byte and then the kind's data. The count
// is stored minus one, which is why an empty list is refused and 32768 is the largest allowed.
bool EncodeItemList(Body& body, std::vector<UInt8>& out) {
  std::vector<UInt8> items;
  long long count = 0;
  while (!body.AtEnd()) {
    const ItemKind* kind = nullptr;
    for (const ItemKind& candidate : kItemKinds)
      if (body.PeekWord(candidate.word)) kind = &candidate;
    if (!kind) return body.Fail("expected a dialog item");
    body.Word(kind->word);
    UInt8 type = kind->type;
    if (body.PeekWord("disabled")) {
      body.Word("disabled");
      type |= kItemDisabled;
    }
    Put(items, 0, 4);
    if (!Rect(body, items)) return false;
    items.push_back(type);
    if (kind->argument == ItemKind::text) {
      std::string text;
      if (!body.String(text) || !PutPascal(body, items, text)) return false;
      // `items` begins two bytes into the resource, after the count, so an even size here is also
      // an even offset. Example: button "OK" takes 4+8+1+1+2 = 16 bytes and needs no pad; "Yes"
      // takes 17 and gets one.
      if (items.size() % 2) items.push_back(0);
    } else if (kind->argument == ItemKind::number) {
      items.push_back(2);
      if (!Int16(body, items)) return false;
    } else {
      items.push_back(0);
    }
    ++count;
  }
  if (count == 0 || count > 32768) return body.Fail("an item list needs 1 to 32768 items");
  Put(out, count - 1, 2);
  out.insert(out.end(), items.begin(), items.end());
  return true;
}

// A full-colour pattern of 8 by 8 pixels: the pattern record, its pixel map,
// 8 bits per pixel, then the colour table.
constexpr UInt32 kPixPatSize = 28;
// The pixel map follows the 28-byte pattern record.
constexpr UInt32 kPixMapSize = 50;
// The 64 one-byte pixels begin at 78.
constexpr UInt32 kPixelsOffset = kPixPatSize + kPixMapSize;
// The colour table begins at 142, right after the 8-by-8 pixels.
constexpr UInt32 kTableOffset = kPixelsOffset + 64;
// Each colour takes one of these 52 letters, which limits a pattern to 52 colours.
constexpr std::string_view kColorLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The 8-byte one-bit pattern is read first and later placed at offset 20 of the pattern record.
// The finished resource is 142 bytes, then the 8-byte table header, then 8 bytes per colour;
// DecodePixPat expects exactly this size.
bool EncodePixPat(Body& body, std::vector<UInt8>& out) {
  std::vector<UInt8> oneBit;
  if (!body.Word("pattern") || !EncodeBits(body, 8, oneBit)) return false;
  std::string letters;
  std::vector<UInt8> colors;
  while (body.PeekWord("color")) {
    std::string letter;
    body.Word("color");
    if (!body.String(letter) || letter.size() != 1 ||
        kColorLetters.find(letter[0]) == std::string_view::npos ||
        letters.find(letter[0]) != std::string::npos)
      return body.FailRead("a colour needs a letter of its own");
    // A colour's table value is its position in the order given, so the first colour has value 0,
    // the second 1, and so on.
    Put(colors, SInt16(letters.size()), 2);
    letters += letter;
    for (int i = 0; i < 3; ++i) {
      long long component;
      if (!body.Number(0, 65535, component)) return false;
      Put(colors, component, 2);
    }
  }
  if (letters.empty()) return body.Fail("a pattern needs at least one colour");
  std::vector<int> cells;
  // The letters serve as symbols in the order given, so each cell index equals that colour's table
  // value and can be stored as the pixel byte unchanged.
  if (!Picture(body, 8, 8, letters, cells)) return false;

  Put(out, 1, 2);              // patType: full colour
  Put(out, kPixPatSize, 4);    // patMap
  Put(out, kPixelsOffset, 4);  // patData
  Put(out, 0, 4);              // patXData
  Put(out, -1, 2);             // patXValid
  Put(out, 0, 4);              // patXMap
  out.insert(out.end(), oneBit.begin(), oneBit.end());
  Put(out, 0, 4);             // baseAddr
  // Eight bytes per row, one per pixel, with the top bit set.
  Put(out, 0x8008, 2);        // rowBytes
  Put(out, 0, 4);             // bounds top, left
  Put(out, 8, 2);             // bottom
  Put(out, 8, 2);             // right
  Put(out, 0, 2);             // pmVersion
  Put(out, 0, 2);             // packType
  Put(out, 0, 4);             // packSize
  Put(out, 0x00480000, 4);    // hRes
  Put(out, 0x00480000, 4);    // vRes
  Put(out, 0, 2);             // pixelType
  Put(out, 8, 2);             // pixelSize
  Put(out, 1, 2);             // cmpCount
  Put(out, 8, 2);             // cmpSize
  Put(out, 0, 4);             // planeBytes
  Put(out, kTableOffset, 4);  // pmTable
  Put(out, 0, 4);             // pmReserved
  for (int cell : cells) out.push_back(UInt8(cell));
  Put(out, 0, 4);                           // ctSeed
  Put(out, 0, 2);                           // ctFlags
  Put(out, SInt16(letters.size() - 1), 2);  // ctSize
  out.insert(out.end(), colors.begin(), colors.end());
  return true;
}

// Any number of hex lines, including none, which gives empty data. Spaces are skipped, and each
// string must contain complete byte pairs, so one pair cannot be split across two strings.
bool EncodeHex(Body& body, std::vector<UInt8>& out) {
  while (body.PeekWord("hex")) {
    body.Word("hex");
    std::string digits;
    if (!body.String(digits)) return false;
    std::string pending;
    for (char c : digits) {
      if (c == ' ') continue;
      if (!std::isxdigit(UInt8(c))) return body.FailRead("hex needs hex digits");
      pending += c;
      if (pending.size() == 2) {
        out.push_back(UInt8(std::stoi(pending, nullptr, 16)));
        pending.clear();
      }
    }
    if (!pending.empty()) return body.FailRead("hex needs an even number of digits");
  }
  return true;
}

using Encoder = bool (*)(Body&, std::vector<UInt8>&);

// Null for types with no typed form. The lambdas capture nothing, so they convert to plain
// function pointers.
Encoder EncoderFor(ResType type) {
  switch (type) {
    case 'STR#':
      return EncodeStringList;
    case 'STR ':
      return EncodeString;
    case 'TEXT':
      return EncodeText;
    case 'CURS':
      return EncodeCursor;
    case 'ICON':
      return [](Body& body, std::vector<UInt8>& out) { return EncodeBits(body, 32, out); };
    case 'PAT ':
      return [](Body& body, std::vector<UInt8>& out) { return EncodeBits(body, 8, out); };
    case 'RCT#':
      return EncodeRectList;
    case 'ALRT':
      return EncodeAlert;
    case 'DLOG':
      return EncodeDialog;
    case 'DITL':
      return EncodeItemList;
    case 'ppat':
      return EncodePixPat;
    default:
      return nullptr;
  }
}

// Encodes a body with the typed form, or as hex when it starts with `hex`.
bool EncodeBody(ResType type, Body& body, std::vector<UInt8>& out) {
  Encoder encoder = body.PeekWord("hex") ? EncodeHex : EncoderFor(type);
  if (!encoder) encoder = EncodeHex;
  if (!encoder(body, out)) return false;
  // The encoder must use up the whole body. For example, a 'STR ' body holding two strings encodes
  // the first one and then fails here on the second.
  return body.AtEnd() || body.Fail("unexpected text in the body");
}

// --- Printing -----------------------------------------------------------------

std::string Hex(UInt32 value, int digits) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%0*X", digits, value);
  return buffer;
}

// Mac OS Roman bytes as the inside of a quoted string.
std::string Escape(std::string_view bytes, char quote) {
  // The quote and backslash are escaped; control bytes become \xNN; in type literals bytes from
  // 0x80 up also become \xNN, while in strings they are converted to UTF-8, which Lexer::Quoted
  // turns back through UTF8ToMacRoman.
  std::string out;
  for (char c : bytes) {
    const UInt8 byte = UInt8(c);
    if (c == quote || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\r' || c == '\n' || c == '\t') {
      out += c == '\r' ? "\\r" : c == '\n' ? "\\n" : "\\t";
    } else if (byte < 0x20 || byte == 0x7F || (quote == '\'' && byte >= 0x80)) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\x%02X", byte);
      out += buffer;
    } else {
      out += MacRomanToUTF8(std::string_view(&c, 1));
    }
  }
  return out;
}

std::string Quote(std::string_view bytes) {
  return "\"" + Escape(bytes, '"') + "\"";
}

std::string TypeText(ResType type) {
  // The type's four bytes, most significant first, so 'STR#' prints as 'STR#' and a byte such as
  // 0x01 prints as \x01.
  const char bytes[4] = {char(type >> 24), char(type >> 16), char(type >> 8), char(type)};
  return "'" + Escape(std::string_view(bytes, 4), '\'') + "'";
}

using Lines = std::vector<std::string>;

// Reads a resource's bytes in order; a read past the end leaves `ok` false.
class ByteCursor {
 public:
  // `ok` stays false after the first read past the end; later reads then return 0 or an empty
  // string, so a decoder can read a whole record and check `ok` once at the end.
  explicit ByteCursor(std::span<const UInt8> bytes) : mBytes(bytes) {}
  long long Unsigned(int width) {
    // The first test covers a position already beyond the end, which Align can cause.
    if (mPos > mBytes.size() || mBytes.size() - mPos < size_t(width)) {
      ok = false;
      return 0;
    }
    UInt32 value = Get(mBytes, mPos, width);
    mPos += size_t(width);
    return value;
  }
  // Reinterprets two bytes as signed, so FF FF gives -1.
  long long Signed16() { return SInt16(UInt16(Unsigned(2))); }
  std::string Pascal() {
    const size_t length = size_t(Unsigned(1));
    if (!ok || mPos > mBytes.size() || mBytes.size() - mPos < length) {
      ok = false;
      return {};
    }
    std::string text(reinterpret_cast<const char*>(mBytes.data() + mPos), length);
    mPos += length;
    return text;
  }
  // Four signed values joined by spaces, in the order the Rect encoder reads them, for example "10
  // 20 110 220".
  std::string Rect() {
    std::string text;
    for (int i = 0; i < 4; ++i) text += (i ? " " : "") + std::to_string(Signed16());
    return text;
  }
  void Align() { mPos += mPos % 2; }  // may step past the end; reads then fail
  bool AtEnd() const { return mPos >= mBytes.size(); }
  size_t Position() const { return mPos; }
  bool ok = true;

 private:
  std::span<const UInt8> mBytes;
  size_t mPos = 0;
};

// Rows of a picture from bit planes: the symbol of each pixel is
// symbols[bit of plane 0 | bit of plane 1 << 1].
Lines PictureRows(std::span<const UInt8> plane0, std::span<const UInt8> plane1, int side,
                  std::string_view symbols) {
  Lines lines;
  const int rowBytes = side / 8;
  for (int row = 0; row < side; ++row) {
    std::string line;
    for (int column = 0; column < side; ++column) {
      const size_t byte = size_t(row * rowBytes + column / 8);
      const int shift = 7 - column % 8;
      int symbol = (plane0[byte] >> shift) & 1;
      if (!plane1.empty()) symbol |= ((plane1[byte] >> shift) & 1) << 1;
      line += symbols[size_t(symbol)];
    }
    lines.push_back(Quote(line));
  }
  return lines;
}

// Bytes left after the counted strings are not checked here; GivesBack catches them, since the
// re-encoded bytes come out shorter and the resource is printed as hex.
std::optional<Lines> DecodeStringList(std::span<const UInt8> data) {
  ByteCursor in(data);
  const long long count = in.Unsigned(2);
  Lines lines;
  for (long long i = 0; i < count && in.ok; ++i) lines.push_back(Quote(in.Pascal()));
  if (!in.ok) return std::nullopt;
  return lines;
}

std::optional<Lines> DecodeString(std::span<const UInt8> data) {
  ByteCursor in(data);
  std::string text = in.Pascal();
  if (!in.ok) return std::nullopt;
  return Lines{Quote(text)};
}

// A line is split after each \r or \n and keeps that character, so "a\rb" gives "a\r" and "b";
// empty data gives no lines, which EncodeText turns back into empty data.
std::optional<Lines> DecodeText(std::span<const UInt8> data) {
  // One line of source per line of text, each ending with its return.
  Lines lines;
  std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
  while (!text.empty()) {
    size_t end = text.find_first_of("\r\n");
    end = end == std::string_view::npos ? text.size() : end + 1;
    lines.push_back(Quote(text.substr(0, end)));
    text.remove_prefix(end);
  }
  return lines;
}

// The hot spot sits in the last four bytes, at 64 and 66, after the two 32-byte planes.
std::optional<Lines> DecodeCursor(std::span<const UInt8> data) {
  if (data.size() != 68) return std::nullopt;
  Lines lines{"hotspot " + std::to_string(SInt16(Get(data, 64, 2))) + " " +
              std::to_string(SInt16(Get(data, 66, 2)))};
  Lines rows = PictureRows(data.subspan(0, 32), data.subspan(32, 32), 16, kCursorSymbols);
  lines.insert(lines.end(), rows.begin(), rows.end());
  return lines;
}

std::optional<Lines> DecodeBits(std::span<const UInt8> data, int side) {
  // Only an exact size is accepted, for example 128 bytes for side 32.
  if (data.size() != size_t(side * side / 8)) return std::nullopt;
  return PictureRows(data, {}, side, kBitSymbols);
}

std::optional<Lines> DecodeRectList(std::span<const UInt8> data) {
  ByteCursor in(data);
  const long long count = in.Unsigned(2);
  Lines lines;
  for (long long i = 0; i < count && in.ok; ++i) lines.push_back("rect " + in.Rect());
  if (!in.ok) return std::nullopt;
  return lines;
}

// Stages and position are printed in hex; the position line appears only when bytes remain after
// stages.
std::optional<Lines> DecodeAlert(std::span<const UInt8> data) {
  ByteCursor in(data);
  Lines lines{"bounds " + in.Rect(), "items " + std::to_string(in.Signed16()),
              "stages " + Hex(UInt32(in.Unsigned(2)), 4)};
  if (!in.AtEnd()) lines.push_back("position " + Hex(UInt32(in.Unsigned(2)), 4));
  if (!in.ok) return std::nullopt;
  return lines;
}

std::optional<Lines> DecodeDialog(std::span<const UInt8> data) {
  ByteCursor in(data);
  Lines lines{"bounds " + in.Rect(), "proc " + std::to_string(in.Signed16())};
  const long long visible = in.Unsigned(1);
  // The padding bytes are read and dropped; if they are nonzero, re-encoding writes zeros,
  // GivesBack fails and the dialog prints as hex.
  in.Unsigned(1);
  const long long goAway = in.Unsigned(1);
  in.Unsigned(1);
  lines.push_back("visible " + std::to_string(visible));
  lines.push_back("goaway " + std::to_string(goAway));
  lines.push_back("refcon " + std::to_string(SInt32(UInt32(in.Unsigned(4)))));
  lines.push_back("items " + std::to_string(in.Signed16()));
  lines.push_back("title " + Quote(in.Pascal()));
  if (!in.AtEnd()) {
    // Skips the pad byte that EncodeDialog inserts before the position when the title leaves an
    // odd offset.
    in.Align();
    lines.push_back("position " + Hex(UInt32(in.Unsigned(2)), 4));
  }
  if (!in.ok) return std::nullopt;
  return lines;
}

std::optional<Lines> DecodeItemList(std::span<const UInt8> data) {
  ByteCursor in(data);
  // The stored count is one less than the number of items, so 0 means one item and FFFF means
  // 65536, which the encoder refuses, so such a list falls back to hex.
  const long long count = in.Unsigned(2) + 1;
  Lines lines;
  for (long long i = 0; i < count && in.ok; ++i) {
    // These four bytes are discarded; nonzero values make the round trip differ, since the encoder
    // always writes zeros.
    in.Unsigned(4);
    const std::string rect = in.Rect();
    const UInt8 type = UInt8(in.Unsigned(1));
    const ItemKind* kind = nullptr;
    for (const ItemKind& candidate : kItemKinds)
      if (candidate.type == (type & ~kItemDisabled)) kind = &candidate;
    if (!kind) return std::nullopt;
    std::string line = std::string(kind->word) + (type & kItemDisabled ? " disabled " : " ") + rect;
    if (kind->argument == ItemKind::text) {
      line += " " + Quote(in.Pascal());
      in.Align();
    } else if (kind->argument == ItemKind::number) {
      // The length byte is skipped; any value other than 2 makes GivesBack fail, since the encoder
      // always writes 2.
      in.Unsigned(1);
      line += " " + std::to_string(in.Signed16());
    } else {
      in.Unsigned(1);
    }
    lines.push_back(line);
  }
  if (!in.ok) return std::nullopt;
  return lines;
}

// Skips to ctSize at offset 148 and takes that size plus one as the colour count. The total must
// then be exactly 142 + 8 + 8 per colour, which also makes every later Get and pixel index fall
// within `data`. Colours take letters by table position, and pixel bytes are mapped through the
// table values; any other mismatch in the header shows up in GivesBack.
std::optional<Lines> DecodePixPat(std::span<const UInt8> data) {
  ByteCursor in(data);
  in.Unsigned(int(kTableOffset) + 6);
  const long long colorCount = in.Unsigned(2) + 1;
  if (!in.ok || colorCount > static_cast<long long>(kColorLetters.size()) ||
      data.size() != kTableOffset + 8 + size_t(colorCount) * 8)
    return std::nullopt;
  Lines lines{"pattern"};
  // The one-bit pattern is the 8 bytes at offset 20 of the pattern record, where EncodePixPat
  // places it.
  Lines rows = PictureRows(data.subspan(20, 8), {}, 8, kBitSymbols);
  lines.insert(lines.end(), rows.begin(), rows.end());
  std::map<UInt8, char> letterOfValue;
  for (long long i = 0; i < colorCount; ++i) {
    const size_t entry = kTableOffset + 8 + size_t(i) * 8;
    letterOfValue[UInt8(Get(data, entry, 2))] = kColorLetters[size_t(i)];
    lines.push_back("color " + Quote(std::string(1, kColorLetters[size_t(i)])) + " " +
                    std::to_string(Get(data, entry + 2, 2)) + " " +
                    std::to_string(Get(data, entry + 4, 2)) + " " +
                    std::to_string(Get(data, entry + 6, 2)));
  }
  for (int row = 0; row < 8; ++row) {
    std::string line;
    for (int column = 0; column < 8; ++column) {
      auto letter = letterOfValue.find(data[kPixelsOffset + size_t(row * 8 + column)]);
      // A pixel value that no table entry uses has no letter, so the typed form is dropped.
      if (letter == letterOfValue.end()) return std::nullopt;
      line += letter->second;
    }
    lines.push_back(Quote(line));
  }
  return lines;
}

// Sixteen bytes per line, with a space after every four bytes, for example "00010203 04050607
// 08090A0B 0C0D0E0F".
Lines DecodeHex(std::span<const UInt8> data) {
  // Empty data still says hex: an empty body means the type's own empty form.
  if (data.empty()) return Lines{"hex \"\""};
  Lines lines;
  for (size_t i = 0; i < data.size(); i += 16) {
    std::string digits;
    for (size_t j = i; j < std::min(data.size(), i + 16); ++j) {
      char buffer[4];
      std::snprintf(buffer, sizeof buffer, "%02X", data[j]);
      if (j > i && (j - i) % 4 == 0) digits += ' ';
      digits += buffer;
    }
    lines.push_back("hex \"" + digits + "\"");
  }
  return lines;
}

std::optional<Lines> DecodeTyped(ResType type, std::span<const UInt8> data) {
  switch (type) {
    case 'STR#':
      return DecodeStringList(data);
    case 'STR ':
      return DecodeString(data);
    case 'TEXT':
      return DecodeText(data);
    case 'CURS':
      return DecodeCursor(data);
    case 'ICON':
      return DecodeBits(data, 32);
    case 'PAT ':
      return DecodeBits(data, 8);
    case 'RCT#':
      return DecodeRectList(data);
    case 'ALRT':
      return DecodeAlert(data);
    case 'DLOG':
      return DecodeDialog(data);
    case 'DITL':
      return DecodeItemList(data);
    case 'ppat':
      return DecodePixPat(data);
    default:
      return std::nullopt;
  }
}

// Used both by CompileResourceText and by GivesBack, so printed text is always checked against the
// same lexer it will later be read with.
bool Tokenize(std::string_view text, std::vector<Token>& tokens, std::string& error) {
  return Lexer(text).Run(tokens, error);
}

// Compiles body lines back, to see whether they give exactly `data`.
bool GivesBack(ResType type, const Lines& lines, std::span<const UInt8> data) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  std::vector<Token> tokens;
  std::string error;
  if (!Tokenize(text, tokens, error)) return false;
  Body body(tokens, 0, tokens.size() - 1);
  std::vector<UInt8> out;
  return EncodeBody(type, body, out) &&
         std::equal(out.begin(), out.end(), data.begin(), data.end());
}

struct AttributeName {
  std::string_view word;
  UInt8 bit;
};
constexpr AttributeName kAttributeNames[] = {
    {"sysheap", kResSysHeap},     {"purgeable", kResPurgeable}, {"locked", kResLocked},
    {"protected", kResProtected}, {"preload", kResPreload},
};

// Names are used only when every set bit has one; otherwise the whole byte is printed in hex.
// Example: 0x30 gives " purgeable locked", but 0x22 (purgeable and changed) gives " attributes
// 0x22". Zero gives an empty string.
std::string AttributeText(UInt8 attributes) {
  UInt8 named = 0;
  for (const AttributeName& name : kAttributeNames) named |= name.bit;
  if (attributes & ~named) return " attributes " + Hex(attributes, 2);
  std::string text;
  for (const AttributeName& name : kAttributeNames)
    if (attributes & name.bit) text += " " + std::string(name.word);
  return text;
}

}  // namespace

// The image is cleared first; on failure it may still hold the resources compiled before the
// fault. Each step reads tokens[pos] only after the token before it was checked not to be the end
// token, which is also what stops every loop.
bool CompileResourceText(std::string_view text, ResourceImage& image, std::string& error) {
  image = ResourceImage();
  std::vector<Token> tokens;
  if (!Tokenize(text, tokens, error)) return false;
  size_t pos = 0;
  auto fail = [&](const std::string& message) {
    error = "line " + std::to_string(tokens[pos].line) + ": " + message;
    return false;
  };
  auto isWord = [&](std::string_view word) {
    return tokens[pos].kind == TokenKind::word && tokens[pos].text == word;
  };
  while (tokens[pos].kind != TokenKind::end) {
    if (isWord("mapattributes")) {
      ++pos;
      if (tokens[pos].kind != TokenKind::number || tokens[pos].number < 0 ||
          tokens[pos].number > 0xFFFF)
        return fail("expected map attributes 0 to 65535");
      image.mapAttributes = UInt16(tokens[pos++].number);
      continue;
    }
    if (!isWord("resource")) return fail("expected resource");
    ++pos;
    if (tokens[pos].kind != TokenKind::type || tokens[pos].text.size() != 4)
      return fail("expected a four-character type in single quotes");
    const std::string& typeBytes = tokens[pos++].text;
    ResType type = 0;
    for (char c : typeBytes) type = (type << 8) | UInt8(c);
    if (tokens[pos].kind != TokenKind::number || tokens[pos].number < -32768 ||
        tokens[pos].number > 32767)
      return fail("expected a resource number from -32768 to 32767");
    Resource resource;
    resource.id = SInt16(tokens[pos++].number);
    // A type and number already present in the image is refused; Find looks through every type
    // compiled so far.
    if (image.Find(type, resource.id))
      return fail("resource " + TypeText(type) + " " + std::to_string(resource.id) +
                  " given twice");
    if (tokens[pos].kind == TokenKind::string) {
      if (tokens[pos].text.size() > 255) return fail("name longer than 255 bytes");
      resource.hasName = true;
      resource.name = tokens[pos++].text;
    }
    while (tokens[pos].kind == TokenKind::word) {
      if (isWord("attributes")) {
        ++pos;
        if (tokens[pos].kind != TokenKind::number || tokens[pos].number < 0 ||
            tokens[pos].number > 255)
          return fail("expected attributes 0 to 255");
        // Numeric attributes and named ones are ORed together and may be repeated, so "purgeable
        // attributes 32" sets the purgeable bit once.
        resource.attributes |= UInt8(tokens[pos++].number);
        continue;
      }
      const AttributeName* attribute = nullptr;
      for (const AttributeName& name : kAttributeNames)
        if (isWord(name.word)) attribute = &name;
      if (!attribute) return fail("unknown attribute " + tokens[pos].text);
      resource.attributes |= attribute->bit;
      ++pos;
    }
    if (tokens[pos].kind != TokenKind::open) return fail("expected {");
    // The body is every token up to the matching '}'; an end token or another '{' before it is an
    // error, so bodies cannot nest.
    const size_t begin = ++pos;
    while (tokens[pos].kind != TokenKind::close) {
      if (tokens[pos].kind == TokenKind::end || tokens[pos].kind == TokenKind::open)
        return fail("expected }");
      ++pos;
    }
    Body body(tokens, begin, pos);
    if (!EncodeBody(type, body, resource.data)) {
      // The body's own message already carries its line number.
      error = body.Error();
      return false;
    }
    ++pos;
    // A type is appended when first seen, so types keep the order of their first resource, and
    // resources keep their order within each type.
    image.FindType(type, /*create=*/true)->resources.push_back(std::move(resource));
  }
  return true;
}

// Map attributes are printed only when nonzero, because compiling leaves them zero when the
// statement is absent. A blank line separates resources.
std::string PrintResourceText(const ResourceImage& image) {
  std::string text;
  if (image.mapAttributes) text += "mapattributes " + Hex(image.mapAttributes, 4) + "\n\n";
  bool first = true;
  for (const ResourceType& list : image.types) {
    for (const Resource& resource : list.resources) {
      if (!first) text += "\n";
      first = false;
      text += "resource " + TypeText(list.type) + " " + std::to_string(resource.id);
      if (resource.hasName) text += " " + Quote(resource.name);
      text += AttributeText(resource.attributes) + " {\n";
      std::optional<Lines> lines = DecodeTyped(list.type, resource.data);
      // The typed form is kept only when it decodes and compiles back to exactly these bytes;
      // otherwise, including for types with no decoder, the data is printed as hex.
      if (!lines || !GivesBack(list.type, *lines, resource.data)) lines = DecodeHex(resource.data);
      for (const std::string& line : *lines) text += "  " + line + "\n";
      text += "}\n";
    }
  }
  return text;
}

}  // namespace resfile
