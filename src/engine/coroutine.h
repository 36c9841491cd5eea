// coroutine.h - the coroutine library types the sequences use, under one name.
//
// <coroutine> where the standard library has it; emscripten 3.1's libc++ has only the draft's
// <experimental/coroutine>, whose types the compiler takes the same way (the web build
// silences its notice that the draft's names are going).
#pragma once
#if __has_include(<coroutine>)
#include <coroutine>
namespace eng::co {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
}  // namespace eng::co
#else
#include <experimental/coroutine>
namespace eng::co {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
}  // namespace eng::co
#endif
