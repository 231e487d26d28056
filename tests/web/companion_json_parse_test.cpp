// SPDX-License-Identifier: MIT
// The companion's JSON read by a strict reader, as the page's JSON.parse will read it:
// a missing comma or a renamed part shows here rather than in the browser tests.
#include <gtest/gtest.h>

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/english.h"
#include "host/web/companion_json.h"

namespace polity::web {
namespace {

// One struct serves every kind of value: `type` tells which of the other fields is meaningful, and
// the rest keep their defaults. Members stay in document order.
struct Json {
  enum class Type { null, boolean, number, string, array, object };
  Type type = Type::null;
  bool boolean = false;
  double number = 0;
  std::string string;
  std::vector<Json> items;
  std::vector<std::pair<std::string, Json>> members;

  // Gives nullptr for a missing name, and for a value that is not an object, as its members are
  // empty. The pointer goes into this value's own vector, so it lasts only while that is alive and
  // unchanged.
  const Json* member(std::string_view name) const {
    for (const auto& [key, value] : members) {
      if (key == name) return &value;
    }
    return nullptr;
  }
};

// RFC 8259's grammar, no extension: no trailing commas, no raw control characters in a
// string, nothing after the value; a name twice in one object is refused too (JSON.parse
// would quietly keep the last).
class JsonReader {
 public:
  // Keeps a view, not a copy: the text must outlive the reader.
  explicit JsonReader(std::string_view text) : text_(text) {}

  // Call once per reader, since the position is never reset. Trailing white space is skipped
  // before the end is checked, so only other text after the value is refused.
  std::optional<Json> document() {
    auto v = value();
    space();
    if (v && at_ != text_.size()) return fail("text after the value");
    return v;
  }
  const std::string& error() const { return error_; }

 private:
  // Keeps the first error only, with the position reached by then. The nullopt it returns converts
  // to any optional, so each parsing method can return the call directly.
  std::nullopt_t fail(std::string_view what) {
    if (error_.empty()) error_ = std::string(what) + " at byte " + std::to_string(at_);
    return std::nullopt;
  }
  void space() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) ++at_;
  }
  // White space before the character is consumed even when the character is not there; the
  // character itself only on a match.
  bool take(char c) {
    space();
    if (at_ < text_.size() && text_[at_] == c) return ++at_, true;
    return false;
  }
  // Does not look at what follows the word: in "truex" the x is left for the caller, which finds
  // no separator or end there.
  bool literal(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  // Chooses the method by the first character, without consuming it. Arrays and objects call back
  // here for their items, so nesting is followed by recursion.
  std::optional<Json> value() {
    space();
    if (at_ >= text_.size()) return fail("end of text where a value belongs");
    Json v;
    const char c = text_[at_];
    if (c == '{') return object();
    if (c == '[') return array();
    if (c == '"') {
      auto s = string();
      if (!s) return std::nullopt;
      v.type = Json::Type::string;
      v.string = std::move(*s);
      return v;
    }
    if (literal("true") || literal("false")) {
      v.type = Json::Type::boolean;
      // Both words end in e, so the letter before it tells them apart: u in true, s in false.
      v.boolean = text_[at_ - 2] == 'u';  // the u of true
      return v;
    }
    // A JSON null is a present Json of type null, not the nullopt that means failure.
    if (literal("null")) return v;
    // Whatever is left must be a number; a stray word such as "tru" is refused there as not a
    // value.
    return number();
  }

  std::optional<Json> number() {
    const std::size_t start = at_;
    auto digits = [&] {
      const std::size_t from = at_;
      while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
      return at_ - from;
    };
    if (at_ < text_.size() && text_[at_] == '-') ++at_;
    // A leading zero stands alone: of "01" only the 0 is taken, and the 1 then fails as a missing
    // separator.
    if (at_ < text_.size() && text_[at_] == '0') {
      ++at_;
    } else if (digits() == 0) {
      return fail("not a value");
    }
    // The comma steps past the point before digits() counts, and runs only if there was a point.
    if (at_ < text_.size() && text_[at_] == '.' && (++at_, digits() == 0)) return fail("no digit after the point");
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      ++at_;
      if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
      if (digits() == 0) return fail("no digit in the exponent");
    }
    Json v;
    v.type = Json::Type::number;
    // The span was checked against the grammar above, so this only converts it: "-2.5e3" gives
    // -2500.
    std::from_chars(text_.data() + start, text_.data() + at_, v.number);
    return v;
  }

  // Expects at_ on the opening quote, which both callers have checked, and leaves it just past the
  // closing one.
  std::optional<std::string> string() {
    ++at_;  // the opening quote
    std::string out;
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return out;
      // Without the cast, the bytes of UTF-8 Chinese would be negative where char is signed, and
      // be taken for control characters.
      if (static_cast<unsigned char>(c) < 0x20) return fail("a control character inside a string");
      if (c != '\\') {
        out += c;
        continue;
      }
      // A backslash as the last byte leaves the loop and is reported as a missing closing quote.
      if (at_ >= text_.size()) break;
      const char e = text_[at_++];
      switch (e) {
        case '"': case '\\': case '/': out += e; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          unsigned code = 0;
          const auto hex = text_.substr(at_, 4);
          if (hex.size() != 4 || std::from_chars(hex.data(), hex.data() + 4, code, 16).ptr != hex.data() + 4) {
            return fail("a \\u escape without four hex digits");
          }
          at_ += 4;
          out += "\\u" + std::string(hex);  // kept as written: the tests compare no escaped text
          break;
        }
        default:
          return fail("an unknown escape");
      }
    }
    return fail("a string without its closing quote");
  }

  std::optional<Json> array() {
    ++at_;
    Json v;
    v.type = Json::Type::array;
    // The empty array is settled here, because after this a value is required. That is also what
    // refuses "[1,2,]": the bracket after the comma is not a value.
    if (take(']')) return v;
    do {
      auto item = value();
      if (!item) return std::nullopt;
      v.items.push_back(std::move(*item));
    } while (take(','));
    if (!take(']')) return fail("no ',' or ']' after an array's item");
    return v;
  }

  std::optional<Json> object() {
    ++at_;
    Json v;
    v.type = Json::Type::object;
    if (take('}')) return v;
    do {
      space();
      // string() skips its first character unchecked, so the quote is confirmed here. A trailing
      // comma fails here too, finding '}' where a name belongs.
      if (at_ >= text_.size() || text_[at_] != '"') return fail("no name where a member begins");
      auto name = string();
      if (!name) return std::nullopt;
      if (v.member(*name)) return fail("the name " + *name + " twice in one object");
      if (!take(':')) return fail("no ':' after a member's name");
      auto item = value();
      if (!item) return std::nullopt;
      v.members.emplace_back(std::move(*name), std::move(*item));
    } while (take(','));
    if (!take('}')) return fail("no ',' or '}' after an object's member");
    return v;
  }

  std::string_view text_;
  // Shared by all the parsing methods; it only moves forward and never passes the end of text_.
  std::size_t at_ = 0;
  std::string error_;
};

// The reader refuses what JSON.parse refuses: without this, "well formed" below could
// pass anything.
TEST(CompanionJsonReader, RefusesWhatJsonParseRefuses) {
  // The texts are raw literals, so the one with a line break inside a string joins in an ordinary
  // "\n" to get a real control character.
  for (std::string_view bad : {R"({"a":1 "b":2})", R"({"a":1,})", R"([1,2,])", R"({"a":"x)" "\n" R"("})",
                               R"({"a":1}x)", R"({"a":1,"a":2})", R"({a:1})", R"({"a":01})", R"({"a":1.})",
                               R"({"a":"\x"})", R"({"a":"\u12"})", R"({"a":[1,{"b":2]})", R"({"a":tru})", ""}) {
    JsonReader reader(bad);
    EXPECT_FALSE(reader.document()) << bad;
  }
  JsonReader good(R"( {"a":[1,-2.5e3,true,false,null,{}],"b":"\"\\\n\u00e9","c":[]} )");
  const auto doc = good.document();
  ASSERT_TRUE(doc) << good.error();
  EXPECT_EQ(doc->member("a")->items.size(), 6u);
  EXPECT_EQ(doc->member("a")->items[1].number, -2500);
  EXPECT_TRUE(doc->member("a")->items[2].boolean);
  EXPECT_FALSE(doc->member("a")->items[3].boolean);
  EXPECT_EQ(doc->member("b")->string, "\"\\\n\\u00e9");
}

// Every screen of the English table in every part the game reports, as the page reads
// them: one well-formed object whose key and part are the names the page goes by.
TEST(CompanionJson, WellFormedForEveryScreenAndPartWithThePartsNamesThePageReads) {
  using Part = game::ContentShown::Part;
  // The names are spelled out here, so a change in what companionJson writes fails the test. A
  // part is covered only if it has a row.
  const std::pair<Part, std::string_view> parts[] = {{Part::screen, "screen"},
                                                     {Part::questionChart, "question"},
                                                     {Part::answered, "answered"},
                                                     {Part::answerChart, "answer"},
                                                     {Part::report, "report"}};
  int documents = 0;
  for (const auto& screen : english::screens()) {
    for (const auto& [part, name] : parts) {
      for (const bool right : {false, true}) {
        // The half point makes the score a number with a fraction, which the reader must also
        // accept.
        const game::ContentShown content{.key = screen.key, .part = part, .right = right, .score = 12.5};
        const std::string json = companionJson(content);
        SCOPED_TRACE(std::string(screen.key) + " " + std::string(name) + "\n" + json);
        JsonReader reader(json);
        const auto doc = reader.document();
        ASSERT_TRUE(doc) << reader.error();
        ASSERT_EQ(doc->type, Json::Type::object);
        const Json* key = doc->member("key");
        const Json* shownPart = doc->member("part");
        ASSERT_TRUE(key && shownPart);
        EXPECT_EQ(key->string, screen.key);
        EXPECT_EQ(shownPart->string, name);
        const Json* texts = doc->member("texts");
        ASSERT_TRUE(texts && texts->type == Json::Type::array);
        // The texts the companion lists (those on the screen at its wait, each once), in order.
        const auto listed = companionTexts(content);
        // Must stop the test on a mismatch, since the loop indexes both lists by the same i.
        ASSERT_EQ(texts->items.size(), listed.size());
        for (std::size_t i = 0; i < listed.size(); ++i) {
          const Json* zh = texts->items[i].member("zh");
          const Json* en = texts->items[i].member("en");
          ASSERT_TRUE(zh && en) << "a text without zh or en";
          // Equality holds only because the reader has undone the escapes, such as the \n between
          // a text's pieces.
          EXPECT_EQ(zh->string, listed[i].chinese);
          EXPECT_EQ(en->string, listed[i].english);
        }
        ++documents;
      }
    }
  }
  // Guards against a nearly empty table passing unnoticed: each screen gives 5 parts times 2
  // values of right, 10 documents, so at least 11 screens are needed.
  EXPECT_GT(documents, 100);
}

}  // namespace
}  // namespace polity::web
