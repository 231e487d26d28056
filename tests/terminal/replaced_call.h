// SPDX-License-Identifier: MIT
#pragma once
// One entry of the host's system-call table replaced for a scope by a function of the
// test's own, which may capture, and put back at the scope's end. The real call stays
// at hand as `sys::calls.<entry>.real`. One replacement of an entry at a time.
// The function is in place before the entry points at it, and the entry is put back
// before the function goes, so a signal handler that reads the entry in between (the
// signal pipe's, calling `write`) finds one or the other whole. Such a handler runs the
// test's function: a test replacing `write` while handlers are installed raises its
// signals itself, synchronously, or gives a function that is safe in a handler.

#include <cassert>
#include <functional>
#include <type_traits>
#include <utility>

#include "host/terminal/system_calls.h"

namespace polity::testing {

namespace detail {

template <auto Member, typename Pointer>
class Replacing;

template <auto Member, typename Result, typename... Arguments>
class Replacing<Member, Result (*)(Arguments...)> {
 public:
  using Function = std::function<Result(Arguments...)>;
  explicit Replacing(Function with) {
    assert(!slot_ && "one replacement of an entry at a time");
    slot_ = std::move(with);
    previous_ = (terminal::sys::calls.*Member).replace(&call);
  }
  Replacing(const Replacing&) = delete;
  Replacing& operator=(const Replacing&) = delete;
  ~Replacing() {
    (terminal::sys::calls.*Member).replace(previous_);
    slot_ = nullptr;
  }

 private:
  static Result call(Arguments... arguments) { return slot_(arguments...); }
  static inline Function slot_;
  Result (*previous_)(Arguments...) = nullptr;
};

template <auto Member>
using EntryPointer = typename std::remove_reference_t<decltype(terminal::sys::calls.*Member)>::Function;

}  // namespace detail

// Replaced<&sys::Table::write> write([&](int fd, const void* data, std::size_t size) -> ssize_t { ... });
template <auto Member>
class Replaced : public detail::Replacing<Member, detail::EntryPointer<Member>> {
  using detail::Replacing<Member, detail::EntryPointer<Member>>::Replacing;
};

}  // namespace polity::testing
