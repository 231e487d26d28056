/*
 * Converts UTF-8 texts to Big5 and keeps the results in a map that lives as long as the program. A
 * text without a Big5 form throws before anything is stored, so the map holds finished conversions
 * only.
 */
#include "content/big5.h"

#include <functional>
#include <stdexcept>
#include <unordered_map>

#include "big5/encode_big5.h"

namespace polity::content {

std::string toBig5(std::string_view utf8) {
  std::optional<std::string> bytes = big5::encodeBig5(utf8);
  if (!bytes) throw std::runtime_error("content text has no Big5 form: " + std::string(utf8));
  return *std::move(bytes);
}

// Looked up by the text itself, without building a key string on every write.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

const std::string& big5(std::string_view utf8) {
  static std::unordered_map<std::string, std::string, TextHash, std::equal_to<>> converted;
  if (const auto found = converted.find(utf8); found != converted.end()) return found->second;
  // The reference stays valid as the map grows, because rehashing an unordered_map does not move
  // its elements and nothing here erases one.
  return converted.emplace(std::string(utf8), toBig5(utf8)).first->second;
}

}  // namespace polity::content
