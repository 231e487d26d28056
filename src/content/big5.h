#pragma once
// Content texts are kept as UTF-8 and written to the screen as Big5.

#include <string>
#include <string_view>

namespace polity::content {

// Big5 bytes of a UTF-8 text; the conversion of each distinct literal is done once.
const std::string& big5(std::string_view utf8);

// The conversion itself, uncached.
std::string toBig5(std::string_view utf8);

}  // namespace polity::content
