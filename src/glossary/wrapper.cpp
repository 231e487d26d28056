// SPDX-License-Identifier: MIT
#include "glossary/wrapper.h"

#include <algorithm>

#include "display/display.h"
#include "utf8/utf8.h"

namespace polity::glossary {

namespace {

// The English table is UTF-8 throughout (a test reads it all); a stray byte counts one.
constexpr auto narrow = display::AmbiguousWidth::narrow;

}  // namespace

void Wrapper::paragraph(int indent, std::string_view text) {
  if (columns_ <= 0) {
    out_.append(static_cast<std::size_t>(indent), ' ').append(text).push_back('\n');
    return;
  }
  const int first = std::min(indent, columns_ / 2);
  const int rest = std::min(indent + 2, columns_ / 2);
  startLine(first);
  bool lineHasWord = false;
  for (std::size_t from = 0; from < text.size();) {
    // A word keeps the spaces before it (a name spaced as the screen spaces it) unless
    // it starts a line.
    const std::size_t start = std::min(text.find_first_not_of(' ', from), text.size());
    const std::size_t end = std::min(text.find(' ', start), text.size());
    const int gap = static_cast<int>(start - from);
    const std::string_view word = text.substr(start, end - start);
    from = end;
    if (word.empty()) break;
    const int width = display::textColumns(word, narrow);
    if (lineHasWord && used_ + gap + width > columns_) {
      endLine();
      startLine(rest);
      lineHasWord = false;
    }
    if (lineHasWord) {
      out_.append(static_cast<std::size_t>(gap), ' ');
      used_ += gap;
    }
    putWord(word, rest);
    lineHasWord = true;
  }
  endLine();
}

void Wrapper::putWord(std::string_view word, int indent) {
  for (std::size_t at = 0; at < word.size();) {
    const std::size_t start = at;
    const int width = display::terminalColumns(utf8::nextCharacter(word, at), narrow);
    if (used_ + width > columns_ && used_ > indent) {
      endLine();
      startLine(indent);
    }
    out_.append(word.substr(start, at - start));
    used_ += width;
  }
}

}  // namespace polity::glossary
