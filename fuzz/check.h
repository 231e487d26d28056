// SPDX-License-Identifier: MIT
#pragma once
// A broken rule stops the fuzz target with a message; libFuzzer keeps the input.

#include <cstdio>
#include <cstdlib>

#define POLITY_CHECK(condition, ...)                                              \
  do {                                                                            \
    if (!(condition)) {                                                           \
      std::fprintf(stderr, "%s:%d: rule broken: %s\n", __FILE__, __LINE__, #condition); \
      std::fprintf(stderr, __VA_ARGS__);                                          \
      std::fputc('\n', stderr);                                                   \
      std::abort();                                                               \
    }                                                                             \
  } while (false)
