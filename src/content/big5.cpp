#include "big5.h"

#include <iconv.h>

#include <cerrno>
#include <functional>
#include <stdexcept>
#include <unordered_map>

namespace polity::content {

namespace {

std::string convertRun(iconv_t cd, std::string_view utf8) {
  std::string out(utf8.size() * 2 + 4, '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  char* outp = out.data();
  std::size_t outLeft = out.size();
  if (iconv(cd, &in, &inLeft, &outp, &outLeft) == static_cast<std::size_t>(-1)) {
    throw std::runtime_error("content text has no Big5 form: " + std::string(utf8));
  }
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace

std::string toBig5(std::string_view utf8) {
  iconv_t cd = iconv_open("BIG5", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv has no BIG5 converter");
  std::string result;
  for (;;) {
    const auto special = utf8.find(userDefinedFA42);
    result += convertRun(cd, utf8.substr(0, special));
    if (special == std::string_view::npos) break;
    result += "\xFA\x42";
    utf8.remove_prefix(special + userDefinedFA42.size());
  }
  iconv_close(cd);
  return result;
}

// Looked up by the text itself, without building a key string on every write.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

const std::string& big5(std::string_view utf8) {
  static std::unordered_map<std::string, std::string, TextHash, std::equal_to<>> converted;
  if (const auto found = converted.find(utf8); found != converted.end()) return found->second;
  return converted.emplace(std::string(utf8), toBig5(utf8)).first->second;
}

}  // namespace polity::content
