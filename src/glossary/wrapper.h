// SPDX-License-Identifier: MIT
#pragma once
// Paragraphs of UTF-8 text wrapped to a width in terminal columns, as the glossary and the
// printed charts lay out their English.

#include <string>
#include <string_view>

namespace polity::glossary {

// Lines of a paragraph that starts `indent` columns in; continuation lines start two
// further in. Breaks at spaces, and inside a word only when the word alone is too wide.
// Columns as most terminals count them: an ambiguous character (─ ← ...) is one, a
// Chinese character two. `columns` 0 leaves each paragraph on one line.
class Wrapper {
 public:
  Wrapper(std::string& out, int columns) : out_(out), columns_(columns) {}

  void paragraph(int indent, std::string_view text);
  void blank() { out_ += '\n'; }

 private:
  void startLine(int indent) {
    out_.append(static_cast<std::size_t>(indent), ' ');
    used_ = indent;
  }
  void endLine() { out_ += '\n'; }
  // A word wider than what is left of the line is split between characters.
  void putWord(std::string_view word, int indent);

  std::string& out_;
  int columns_;
  int used_ = 0;
};

}  // namespace polity::glossary
