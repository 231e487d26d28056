#include "big5.h"

#include <iconv.h>

#include <cerrno>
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

const std::string& big5(std::string_view utf8) {
  static std::unordered_map<std::string, std::string> converted;
  auto [it, inserted] = converted.try_emplace(std::string(utf8));
  if (inserted) it->second = toBig5(utf8);
  return it->second;
}

}  // namespace polity::content
